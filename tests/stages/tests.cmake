# All thirty replays in one run from stage 1, each clear leading into the next stage and the last into the
# ending, played in-process by the solver on the shipped stage files.
if(TARGET pellox-solver AND TARGET test_stages)
  add_dependencies(test_stages game_text)
  add_test(NAME stages_played_in_order_reach_the_ending
    COMMAND pellox-solver --jobs 1 --cmap ${GAME_DIR}/text/Cmap chain ${CMAKE_SOURCE_DIR}/tests/fixtures/replays)
  set_tests_properties(stages_played_in_order_reach_the_ending PROPERTIES TIMEOUT 300 LABELS stages)
endif()
