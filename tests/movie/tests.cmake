# The movie tests' MPEG files, written at build time by a small writer of their own: no test program links
# FFmpeg, only the movie module and the writers do.
add_executable(movie_writer ${CMAKE_CURRENT_LIST_DIR}/writer/movie_writer.cpp)
target_compile_options(movie_writer PRIVATE ${PELLOX_WARNINGS})
target_link_libraries(movie_writer PRIVATE PkgConfig::FFMPEG m)
set(MOVIE_FIXTURE_DIR ${CMAKE_BINARY_DIR}/movie_fixtures)
add_custom_command(OUTPUT ${MOVIE_FIXTURE_DIR}/written.stamp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${MOVIE_FIXTURE_DIR}
  COMMAND ${PELLOX_RUN_BUILT_TOOL} $<TARGET_FILE:movie_writer> ${MOVIE_FIXTURE_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${MOVIE_FIXTURE_DIR}/written.stamp
  DEPENDS movie_writer
  COMMENT "Writing the movie tests' MPEG files"
  VERBATIM)
add_custom_target(movie_fixtures DEPENDS ${MOVIE_FIXTURE_DIR}/written.stamp)
add_dependencies(test_movie movie_fixtures)
pellox_c_string(MOVIE_FIXTURE_DIR_C "${MOVIE_FIXTURE_DIR}")
target_compile_definitions(test_movie PRIVATE PELLOX_MOVIE_FIXTURES=${MOVIE_FIXTURE_DIR_C})
