# The robustness tests run the headless game over copies of the game folder.
if(TARGET test_robustness AND TARGET pellox-headless)
  add_dependencies(test_robustness pellox pellox-headless game_pictures game_sounds game_text)
endif()

# The soak is a program of its own, not a ctest test: it plays half a million frames, so make test runs it
# (scripts/soak.sh), one process per seed.
add_executable(pellox-soak ${CMAKE_CURRENT_LIST_DIR}/soak/soak_test.cpp)
target_include_directories(pellox-soak PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_options(pellox-soak PRIVATE ${PELLOX_WARNINGS} ${PELLOX_SJIS})
target_compile_definitions(pellox-soak PRIVATE PELLOX_GAME_DIR=${GAME_DIR_C})
target_link_libraries(pellox-soak PRIVATE pellox_test_support pellox_game pellox_platform)
add_dependencies(pellox-soak game_pictures game_sounds game_text)
