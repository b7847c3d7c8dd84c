# The writable data of the game's objects, which the registry test holds against the registered globals.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/game_data_symbols.txt
  COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DOUT=${CMAKE_BINARY_DIR}/game_data_symbols.txt
          "-DOBJECTS=$<TARGET_OBJECTS:pellox_game>" -P ${CMAKE_SOURCE_DIR}/cmake/game_data_symbols.cmake
  DEPENDS $<TARGET_OBJECTS:pellox_game> ${CMAKE_SOURCE_DIR}/cmake/game_data_symbols.cmake
  COMMENT "Listing the game's writable data"
  VERBATIM)
add_custom_target(game_data_symbols DEPENDS ${CMAKE_BINARY_DIR}/game_data_symbols.txt)
add_dependencies(test_shell game_data_symbols)
