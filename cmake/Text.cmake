# Macros that take text apart with string operations only, for text whose
# lines may hold a semicolon, which would split them in a CMake list.

# write_when_changed(<file> <text>)
#
# Writes the text into the file only where the file does not hold it
# already, so that a configure step that makes the same file again rebuilds
# nothing that depends on it.
function(write_when_changed file text)
    set(written "")
    if(EXISTS "${file}")
        file(READ "${file}" written)
    endif()
    if(NOT written STREQUAL text)
        file(WRITE "${file}" "${text}")
    endif()
endfunction()

# take_line(<text variable> <line variable>)
#
# Moves the first line of the text, without its line feed, into the line
# variable; the text keeps the rest.
macro(take_line text_variable line_variable)
    string(FIND "${${text_variable}}" "\n" take_line_end)
    if(take_line_end EQUAL -1)
        string(LENGTH "${${text_variable}}" take_line_end)
    endif()
    string(SUBSTRING "${${text_variable}}" 0 ${take_line_end} ${line_variable})
    math(EXPR take_line_end "${take_line_end} + 1")
    string(SUBSTRING "${${text_variable}}" ${take_line_end} -1 ${text_variable})
endmacro()
