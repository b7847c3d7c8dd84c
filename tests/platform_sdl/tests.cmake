# The real game under Xvfb: question answered both ways, window checked, Esc exits with code 0; on the device
# the game picks (the reference device where OpenGL is software) and on OpenGL forced.
foreach(answer No Yes)
  foreach(device default gl33)
    set(forced ${device})
    if(device STREQUAL default)
      set(forced "")
    endif()
    add_test(NAME game_under_xvfb_${answer}_${device}
      COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run_game_xvfb.sh ${GAME_DIR} ${answer} "${forced}")
    set_tests_properties(game_under_xvfb_${answer}_${device} PROPERTIES TIMEOUT 90 LABELS platform_sdl)
  endforeach()
endforeach()

# The error boxes of a missing picture, sound and movie end the game with code 0 on GLX, EGL and the offscreen
# driver, drawing with OpenGL; with no display the game says so and ends at once.
foreach(driver glx egl offscreen)
  foreach(missing picture sound movie)
    add_test(NAME game_error_${missing}_${driver}
      COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run_game_errors.sh ${GAME_DIR} ${driver} ${missing})
    set_tests_properties(game_error_${missing}_${driver} PROPERTIES TIMEOUT 90 LABELS platform_sdl)
  endforeach()
endforeach()
add_test(NAME game_without_display COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run_game_errors.sh ${GAME_DIR} none none)
set_tests_properties(game_without_display PROPERTIES TIMEOUT 30 LABELS platform_sdl)
add_test(NAME game_with_broken_gl_driver
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run_game_errors.sh ${GAME_DIR} broken-gl none)
set_tests_properties(game_with_broken_gl_driver PROPERTIES TIMEOUT 90 LABELS platform_sdl)
