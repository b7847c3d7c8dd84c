# The logo movie's generator, run twice by a test.
pellox_program_c_string(SOUNDGEN_C soundgen)
target_compile_definitions(test_logo PRIVATE PELLOX_SOUNDGEN=${SOUNDGEN_C})
add_dependencies(test_logo soundgen)
