# The logo movie's generator, run twice by a test.
target_compile_definitions(test_logo PRIVATE PELLOX_SOUNDGEN="$<TARGET_FILE:soundgen>")
add_dependencies(test_logo soundgen)
