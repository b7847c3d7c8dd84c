# make test's lanes and closing table over stand-ins for the builds and checks: a failed phase hides no other.
add_test(NAME make_test_runs_and_names_every_phase
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run_make_test_stubbed.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(make_test_runs_and_names_every_phase PROPERTIES TIMEOUT 60 LABELS make_test)
