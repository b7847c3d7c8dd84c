# Lists the writable data of the game's objects (everything in .data and .bss, read-only relocated tables
# left out), one symbol and its size in hex a line, for the test that the registry knows every global of the game.
# Names are demangled, so a file's own (static) globals are listed under their names too.
# -DOBJDUMP=... -DOUT=... -DOBJECTS=a.o;b.o
set(names "")
foreach(object ${OBJECTS})
  if(object MATCHES "global_registry\\.cpp\\.o$")
    continue()  # the registry's own table
  endif()
  execute_process(COMMAND ${OBJDUMP} -t -C ${object} OUTPUT_VARIABLE table RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${OBJDUMP} -t -C ${object} failed")
  endif()
  string(REPLACE "\n" ";" lines "${table}")
  foreach(line ${lines})
    if(line MATCHES "^[0-9a-f]+ ......O (\\.t?bss|\\.t?data)(\\.[^\t ]*)?[\t ]+([0-9a-f]+) (.+)$")
      set(section "${CMAKE_MATCH_1}${CMAKE_MATCH_2}")
      set(size "${CMAKE_MATCH_3}")
      set(name "${CMAKE_MATCH_4}")
      # Left out too: the registration flags, what a sanitizer adds (its ODR indicators, its tables) and the
      # compiler's references for unwinding (DW.ref.__gxx_personality_v0).
      if(NOT section MATCHES "^\\.data\\.rel\\.ro" AND NOT name MATCHES "^(s_Registered_|__odr_asan|___?asan|__ubsan|\\.hidden DW\\.ref\\.)")
        list(APPEND names "${name} ${size}")
      endif()
    endif()
  endforeach()
endforeach()
list(SORT names)
list(JOIN names "\n" text)
file(WRITE ${OUT} "${text}\n")
