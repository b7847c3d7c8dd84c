# The content tests run the picture generator itself and read the pictures it put in the game folder.
if(TARGET test_content AND TARGET contentgen)
  target_compile_definitions(test_content PRIVATE PELLOX_CONTENTGEN="$<TARGET_FILE:contentgen>")
  add_dependencies(test_content contentgen game_pictures game_text)
endif()
