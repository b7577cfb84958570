# The Debian package: `cpack -G DEB` in a build folder (scripts/package.sh does it in the
# release build) makes tarvinex_<version>_<architecture>.deb of what `cmake --install` installs,
# under /usr. Its version is the project's own, so it is a native package: no Debian revision,
# and its Debian changelog is share/doc/tarvinex/changelog.gz. Its dependencies are those of
# the programs' libraries (dpkg-shlibdeps), plus the Recommends below.

set(TARVINEX_PACKAGE_MAINTAINER "Tomas Kelvaro <tarvinex@example.com>"
    CACHE STRING "Maintainer field of the Debian package: name <address>")

# The copyright and the changelog of the package (gzipped with no name or time in its header).
set(doc_dir ${CMAKE_BINARY_DIR}/doc)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${doc_dir}/changelog @ONLY)
add_custom_command(OUTPUT ${doc_dir}/changelog.gz
    COMMAND ${TARVINEX_GZIP} -9 -n -f -k ${doc_dir}/changelog
    DEPENDS ${doc_dir}/changelog
    VERBATIM)
add_custom_target(tarvinex_changelog ALL DEPENDS ${doc_dir}/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${doc_dir}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tarvinex)
# What lintian reports and the package means to be, each with its reason.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME tarvinex)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvinex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Kelvaro)
set(CPACK_PACKAGE_CONTACT ${TARVINEX_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "drop-down menu designer for web pages")
set(CPACK_PACKAGE_DESCRIPTION
    "Tarvinex writes the HTML that places a drop-down menu applet on a web page.
You design the menu as a tree of items, each with a label in one or two
languages, a link, a target frame and, for the buttons of the menu bar, a
picture, and choose its look: orientation, button type, colours, font, arrows,
sounds and status text. Tarvinex then writes the applet tag with one parameter
line per setting and the encoded menu items, and a menu script that shows the
same menu in today's browsers, which no longer run Java applets.

The package holds the window program tarvinex, with a built-in preview, and
the command-line tool tarvinex-cli, which generates the same code for scripts
and site builds.")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION non-free/web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.example.com/tarvinex/)
# Web addresses open in the desktop's browser through xdg-open; without it they do not open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
