# The robustness tests run the headless game over copies of the game folder.
if(TARGET test_robustness AND TARGET pellox-headless)
  add_dependencies(test_robustness pellox-headless game_pictures game_sounds game_text)
endif()
