# The real game under Xvfb: question answered both ways, window checked, Esc exits with code 0; on the device
# the game picks (the reference device where OpenGL is software) and on OpenGL forced.
# Each takes turns with the other real-time tests and keeps two of ctest's slots: a loaded machine starves
# Xvfb and the boxes.
foreach(answer No Yes)
  foreach(device default gl33)
    set(forced ${device})
    if(device STREQUAL default)
      set(forced "")
    endif()
    add_test(NAME game_under_xvfb_${answer}_${device}
      COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run_game_xvfb.sh ${GAME_DIR} ${answer} "${forced}")
    set_tests_properties(game_under_xvfb_${answer}_${device} PROPERTIES TIMEOUT 90 LABELS platform_sdl ${PELLOX_REALTIME_TEST_PROPERTIES})
  endforeach()
endforeach()

# Started from an empty folder, by its full path and through a symlink on PATH, the game shows its own content.
foreach(start elsewhere symlink)
  add_test(NAME game_started_${start} COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run_game_xvfb.sh ${GAME_DIR} No "" ${start})
  set_tests_properties(game_started_${start} PROPERTIES TIMEOUT 90 LABELS platform_sdl ${PELLOX_REALTIME_TEST_PROPERTIES})
endforeach()

# The error boxes of a missing picture, sound and movie end the game with code 0 on GLX, EGL and the offscreen
# driver, drawing with OpenGL; with no display the game says so and ends at once.
foreach(driver glx egl offscreen)
  foreach(missing picture sound movie)
    add_test(NAME game_error_${missing}_${driver}
      COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run_game_errors.sh ${GAME_DIR} ${driver} ${missing})
    set_tests_properties(game_error_${missing}_${driver} PROPERTIES TIMEOUT 90 LABELS platform_sdl ${PELLOX_REALTIME_TEST_PROPERTIES})
  endforeach()
endforeach()
# With no font found start-up ends cleanly with its reason, with or without an audio device.
foreach(missing font font-no-audio)
  add_test(NAME game_without_${missing} COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run_game_errors.sh ${GAME_DIR} glx ${missing})
  set_tests_properties(game_without_${missing} PROPERTIES TIMEOUT 90 LABELS platform_sdl ${PELLOX_REALTIME_TEST_PROPERTIES})
endforeach()
# SIGTERM, SIGINT and SIGHUP end the game within a second with a box open and while a scene runs.
add_test(NAME game_ends_on_signals COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run_game_signals.sh ${GAME_DIR})
set_tests_properties(game_ends_on_signals PROPERTIES TIMEOUT 170 LABELS platform_sdl ${PELLOX_REALTIME_TEST_PROPERTIES})
add_test(NAME game_without_display COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run_game_errors.sh ${GAME_DIR} none none)
set_tests_properties(game_without_display PROPERTIES TIMEOUT 30 LABELS platform_sdl)
add_test(NAME game_with_broken_gl_driver
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run_game_errors.sh ${GAME_DIR} broken-gl none)
set_tests_properties(game_with_broken_gl_driver PROPERTIES TIMEOUT 90 LABELS platform_sdl ${PELLOX_REALTIME_TEST_PROPERTIES})

# The OpenGL devices against the reference device on the game's own recorded busy frames, under Xvfb.
set(PELLOX_FRAME_SOURCES bench/bench_game.cpp bench/busy_scenes.cpp bench/capture_device.cpp
  tests/platform_soft/busy_frame.cpp)
list(TRANSFORM PELLOX_FRAME_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/)
add_executable(test_gl_game_frames ${CMAKE_CURRENT_LIST_DIR}/game_frames/gl_game_frames_test.cpp
  ${PELLOX_FRAME_SOURCES})
target_include_directories(test_gl_game_frames PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
target_compile_options(test_gl_game_frames PRIVATE ${PELLOX_WARNINGS})
target_compile_definitions(test_gl_game_frames PRIVATE PELLOX_GAME_DIR=${GAME_DIR_C})
target_link_libraries(test_gl_game_frames PRIVATE pellox_game pellox_platform GTest::gtest)
add_test(NAME gl_draws_the_recorded_game_frames
  COMMAND xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" $<TARGET_FILE:test_gl_game_frames>)
set_tests_properties(gl_draws_the_recorded_game_frames PROPERTIES TIMEOUT 120 LABELS platform_sdl
  ENVIRONMENT "SDL_VIDEODRIVER=x11;LIBGL_ALWAYS_SOFTWARE=1")
# A movie with an hour of sound between its first two pictures holds the game up no longer than the game's own
# movie, headless, and the real game still ends within a second of SIGTERM in it.
foreach(mode headless sigterm)
  add_test(NAME game_movie_sound_flood_${mode}
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run_game_movie_flood.sh ${GAME_DIR}
      ${MOVIE_FIXTURE_DIR}/sound_flood_first.mpg ${mode})
  set_tests_properties(game_movie_sound_flood_${mode} PROPERTIES TIMEOUT 150 LABELS platform_sdl
    ${PELLOX_REALTIME_TEST_PROPERTIES})
endforeach()
# The start-up question and the error box show their text and buttons in any locale the session may have.
add_test(NAME game_boxes_in_any_locale COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run_game_locales.sh ${GAME_DIR})
set_tests_properties(game_boxes_in_any_locale PROPERTIES TIMEOUT 420 LABELS platform_sdl ${PELLOX_REALTIME_TEST_PROPERTIES})
