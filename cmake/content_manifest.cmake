# The content manifest (src/shell/content_manifest.def) names every file the generators write. A change to
# it configures the build again, so the lists of generated files follow it.
set(PELLOX_CONTENT_MANIFEST ${CMAKE_SOURCE_DIR}/src/shell/content_manifest.def)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PELLOX_CONTENT_MANIFEST})

# Sets out to the game-folder paths of the files that the manifest's rows of one kind (PICTURE, EFFECT,
# TUNE or MOVIE) make: each row's first quoted string.
function(pellox_manifest_files kind out)
  file(STRINGS ${PELLOX_CONTENT_MANIFEST} rows REGEX "^${kind}\\(")
  set(files)
  foreach(row IN LISTS rows)
    if(NOT row MATCHES "\"([^\"]+)\"")
      message(FATAL_ERROR "content manifest: no file in the row ${row}")
    endif()
    list(APPEND files ${GAME_DIR}/${CMAKE_MATCH_1})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()
