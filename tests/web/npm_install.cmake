# Installs the browser drivers and axe-core of the web tests into the build tree, from the
# committed tests/web/package.json and package-lock.json, unless the same lock is installed:
#   cmake -DSOURCE=<tests/web> -DPREFIX=<build>/node -DNPM=<npm> -P npm_install.cmake
set(lock ${SOURCE}/package-lock.json)
set(installed ${PREFIX}/node_modules/.tarvinex-lock.json)
if(EXISTS ${installed})
    file(SHA256 ${lock} wanted)
    file(SHA256 ${installed} have)
    if(wanted STREQUAL have)
        return()
    endif()
endif()
file(MAKE_DIRECTORY ${PREFIX})
file(COPY_FILE ${SOURCE}/package.json ${PREFIX}/package.json)
file(COPY_FILE ${lock} ${PREFIX}/package-lock.json)
execute_process(
    COMMAND ${NPM} ci --prefix ${PREFIX} --no-audit --no-fund --loglevel=error
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "npm ci failed (${result})")
endif()
file(COPY_FILE ${lock} ${installed})
