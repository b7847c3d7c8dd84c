# The content tests run the picture and sound generators themselves and read what they put in the game folder.
if(TARGET test_content AND TARGET contentgen)
  target_compile_definitions(test_content PRIVATE PELLOX_CONTENTGEN="$<TARGET_FILE:contentgen>")
  add_dependencies(test_content contentgen game_pictures game_text)
endif()
if(TARGET test_content AND TARGET soundgen)
  target_compile_definitions(test_content PRIVATE PELLOX_SOUNDGEN="$<TARGET_FILE:soundgen>")
  add_dependencies(test_content soundgen game_sounds)
endif()
