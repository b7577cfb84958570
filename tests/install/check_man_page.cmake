# cmake -DPROGRAM=... -DPAGE=....1.gz -P check_man_page.cmake
# The installed manual page of an installed program against the program's --help: every usage
# line is in the synopsis and every option the help names is on the page, which also has the
# sections a manual page is expected to have and names the program's files.
cmake_minimum_required(VERSION 3.25)

set(failures)
macro(fail text)
    list(APPEND failures "${text}")
endmacro()

execute_process(COMMAND ${PROGRAM} --help RESULT_VARIABLE result OUTPUT_VARIABLE help
                ERROR_VARIABLE err)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --help failed (${result}): ${err}")
endif()
execute_process(COMMAND gzip -dc ${PAGE} RESULT_VARIABLE result OUTPUT_VARIABLE page
                ERROR_VARIABLE err)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PAGE} is not a gzipped file (${result}): ${err}")
endif()

# The page as text: roff's minus signs as hyphens, no font changes or spacing marks.
string(REPLACE "\\-" "-" text "${page}")
string(REGEX REPLACE "\\\\f[BIRP]|\\\\f\\(CW|\\\\[,/&]" "" text "${text}")

# Usage lines ("Usage: P ..." and "  or:  P ...") are the synopsis: ".B P" and the rest.
string(REGEX MATCHALL "(Usage|\n +or): +[^\n]+" usages "${help}")
if(NOT usages)
    fail("--help has no usage line")
endif()
foreach(usage IN LISTS usages)
    string(REGEX REPLACE "^(Usage|\n +or): +([^ ]+) ?" "" args "${usage}")
    string(FIND "${text}" "\n.B ${CMAKE_MATCH_2}\n${args}\n" at)
    if(NOT args STREQUAL "" AND at EQUAL -1)
        fail("the synopsis has no line '${CMAKE_MATCH_2} ${args}'")
    endif()
endforeach()

# Options: a word that begins with one or two hyphens after a blank, a bracket, a comma or a
# bar, and "--" standing alone. (Brackets are blanks here: in a CMake list they would join
# items.)
string(REGEX REPLACE "[][]" " " words "${help}")
string(REGEX MATCHALL "[ \n,|]--?[A-Za-z][-A-Za-z0-9]*" found "${words}")
set(options)
foreach(option IN LISTS found)
    string(SUBSTRING "${option}" 1 -1 option)
    list(APPEND options "${option}")
endforeach()
if(words MATCHES "[ \n]--[ \n]")
    list(APPEND options "--")
endif()
list(REMOVE_DUPLICATES options)
list(LENGTH options count)
if(count LESS 2)
    fail("--help names fewer than two options: ${options}")
endif()
foreach(option IN LISTS options)
    if(NOT text MATCHES "(^|[^-A-Za-z0-9])${option}([^-A-Za-z0-9]|$)")
        fail("the page does not name the option ${option}")
    endif()
endforeach()

foreach(section NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT FILES EXAMPLES "\"SEE ALSO\"")
    if(NOT text MATCHES "\n\\.SH ${section}\n")
        fail("the page has no section ${section}")
    endif()
endforeach()
if(NOT text MATCHES "\n\\.SS \"Exit status:\"\n")
    fail("the page does not give the exit status")
endif()
foreach(file "Kelvaro Tarvinex/settings.reg" PreAppletHTML.txt AppletParamsHTML.txt
             PostAppletHTML.txt PreviewTMP.HTM)
    string(FIND "${text}" "${file}" at)
    if(at EQUAL -1)
        fail("the page does not name the file ${file}")
    endif()
endforeach()

if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "${PAGE}:\n  ${text}")
endif()
message("${PAGE}: ${count} options and every usage line of --help, sections in place")
