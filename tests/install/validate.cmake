# cmake -DKIND=desktop|metainfo -DFILE=... -P validate.cmake
# Runs the validator for the file. Prints a line starting with "SKIPPED: " (which the test takes
# as skipped) when no validator is installed.
cmake_minimum_required(VERSION 3.25)

if(NOT EXISTS ${FILE})
    message(FATAL_ERROR "${FILE} is not installed")
endif()

cmake_minimum_required(VERSION 3.25)

if(KIND STREQUAL "desktop")
    find_program(validator desktop-file-validate)
    set(command ${validator} ${FILE})
    set(missing "desktop-file-validate is not installed (Debian package desktop-file-utils)")
else()
    find_program(validator appstreamcli)
    if(validator)
        set(command ${validator} validate --no-net ${FILE})
    else()
        find_program(validator appstream-util)
        set(command ${validator} validate-relax --nonet ${FILE})
    endif()
    set(missing "neither appstreamcli (Debian package appstream) nor appstream-util is installed")
endif()

if(NOT validator)
    message("SKIPPED: ${missing}; scripts/install-deps.sh installs it")
    return()
endif()

execute_process(COMMAND ${command} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${FILE} does not validate")
endif()
