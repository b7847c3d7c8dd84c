# The real game under Xvfb: question answered both ways, window checked, Esc exits with code 0.
foreach(answer No Yes)
  add_test(NAME game_under_xvfb_${answer}
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run_game_xvfb.sh ${GAME_DIR} ${answer})
  set_tests_properties(game_under_xvfb_${answer} PROPERTIES TIMEOUT 90 LABELS platform_sdl)
endforeach()
