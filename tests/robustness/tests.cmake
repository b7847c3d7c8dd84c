# The robustness tests run the headless game over copies of the game folder.
if(TARGET test_robustness AND TARGET pellox-headless)
  add_dependencies(test_robustness pellox pellox-headless game_pictures game_sounds game_text)
  # Preloaded into the game where saves must overlap: each sync of the game's files slowed down. Built
  # without the sanitizers, so that it needs nothing loaded before it.
  add_library(pellox_slow_sync MODULE ${CMAKE_CURRENT_LIST_DIR}/slow_sync/slow_sync.cpp)
  set_target_properties(pellox_slow_sync PROPERTIES PREFIX "" OUTPUT_NAME pellox-slow-sync
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/preload)
  target_compile_options(pellox_slow_sync PRIVATE ${PELLOX_WARNINGS} -fno-sanitize=all)
  target_link_options(pellox_slow_sync PRIVATE -fno-sanitize=all)
  pellox_c_string(SLOW_SYNC_DIR_C "${CMAKE_BINARY_DIR}/preload")
  target_compile_definitions(test_robustness PRIVATE PELLOX_SLOW_SYNC_DIR=${SLOW_SYNC_DIR_C})
  add_dependencies(test_robustness pellox_slow_sync)
endif()

# The soak is a program of its own, not a ctest test: it plays half a million frames, so make test runs it
# (scripts/soak.sh), one process per seed.
add_executable(pellox-soak ${CMAKE_CURRENT_LIST_DIR}/soak/soak_test.cpp)
target_include_directories(pellox-soak PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_options(pellox-soak PRIVATE ${PELLOX_WARNINGS} ${PELLOX_SJIS})
target_compile_definitions(pellox-soak PRIVATE PELLOX_GAME_DIR=${GAME_DIR_C})
target_link_libraries(pellox-soak PRIVATE pellox_test_support pellox_game pellox_platform)
add_dependencies(pellox-soak game_pictures game_sounds game_text)
