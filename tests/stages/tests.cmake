# All thirty replays in one run from stage 1, each clear leading into the next stage and the last into the
# ending, played in-process by the solver on the shipped stage files.
if(TARGET pellox-solver AND TARGET test_stages)
  add_dependencies(test_stages game_text)
  add_test(NAME stages_played_in_order_reach_the_ending
    COMMAND pellox-solver --jobs 1 --cmap ${GAME_DIR}/text/Cmap chain ${CMAKE_SOURCE_DIR}/tests/fixtures/replays)
  set_tests_properties(stages_played_in_order_reach_the_ending PROPERTIES TIMEOUT 300 LABELS stages)
endif()

# The solver's aim window on four small fields (tests/fixtures/window): a target just above the launcher is
# wide open (the figure is capped at 10 degrees), a target walled in on every side cannot be cleared, a
# round of two shots at two open targets is wide open, and a target behind a one-cell slit 200 pixels
# up forgives what the slit's geometry lets through, about 3.6 degrees either way.
if(TARGET pellox-solver)
  add_test(NAME stage_window_of_small_fields
    COMMAND pellox-solver --jobs 2 --cmap ${CMAKE_SOURCE_DIR}/tests/fixtures/window window 1 2 3 4)
  set_tests_properties(stage_window_of_small_fields PROPERTIES TIMEOUT 120 LABELS stages
    PASS_REGULAR_EXPRESSION
    "stage  1: \\+-10\\.0 .*stage  2: no way through .*stage  3: \\+-10\\.0 .*stage  4: \\+-3\\.[3-7] ")
endif()
