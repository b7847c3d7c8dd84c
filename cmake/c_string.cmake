# pellox_c_string(VAR TEXT): VAR becomes TEXT as a C string literal, quotes included, with every byte outside
# printable ASCII (and ", \ and ?) written as an octal escape. A folder name with spaces or non-ASCII letters
# then reaches the program byte for byte, even where the execution character set is Shift-JIS (-fexec-charset
# would convert the letters of a plain literal).
function(pellox_c_string var text)
  string(HEX "${text}" hex)
  string(LENGTH "${hex}" length)
  set(out "")
  set(i 0)
  while(i LESS length)
    string(SUBSTRING "${hex}" ${i} 2 byte)
    math(EXPR n "0x${byte}")
    if(n GREATER_EQUAL 32 AND n LESS 127 AND NOT n EQUAL 34 AND NOT n EQUAL 92 AND NOT n EQUAL 63)
      string(ASCII ${n} c)
      string(APPEND out "${c}")
    else()
      math(EXPR d1 "${n} / 64")
      math(EXPR d2 "(${n} / 8) % 8")
      math(EXPR d3 "${n} % 8")
      string(APPEND out "\\${d1}${d2}${d3}")
    endif()
    math(EXPR i "${i} + 2")
  endwhile()
  set(${var} "\"${out}\"" PARENT_SCOPE)
endfunction()

# pellox_program_c_string(VAR TARGET): VAR becomes the path of TARGET's program as such a literal (the
# program sits in the folder of the build that defines it).
function(pellox_program_c_string var target)
  get_target_property(dir ${target} BINARY_DIR)
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  pellox_c_string(literal "${dir}/${name}")
  set(${var} "${literal}" PARENT_SCOPE)
endfunction()
