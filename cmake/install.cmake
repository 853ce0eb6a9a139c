# Installing trafoc and its Debian package; the man page and the bash completion; the light
# start of the optimised build. Included at the end of the top-level CMakeLists.txt, once every
# target exists.
#
#   cmake --install build/release --prefix /usr/local      (DESTDIR is honoured)
#   cmake --build build/release --target package           (trafoc_<version>_amd64.deb)
#
# Layout under the prefix:
#   bin/trafoc
#   libexec/trafoc/trafoc-window, trafoc-render    (where built; trafoc looks there)
#   share/man/man1/trafoc.1.gz
#   share/doc/trafoc/README.md, copyright, changelog.gz (trafoc-desktop: the last two)
#   share/bash-completion/completions/trafoc

include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/static_link.cmake)

# trafoc finds its helpers in its own folder, then in ../libexec/trafoc/ beside it.
set(TRAFOC_HELPER_INSTALL_DIR libexec/trafoc)
# The helper executables: the desktop window and the PDF and PNG pages of the printer. They
# link SDL2 and cairo, so they go into a package of their own (below).
set(TRAFOC_HELPERS trafoc-window trafoc-render)

# The date of the man page: the date of this version.
set(TRAFOC_MAN_DATE "2026-12-20")
configure_file(${CMAKE_SOURCE_DIR}/docs/trafoc.1.in ${CMAKE_BINARY_DIR}/docs/trafoc.1 @ONLY)

install(TARGETS trafoc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT core)
set(trafoc_built_helpers "")
foreach(helper IN LISTS TRAFOC_HELPERS)
  if(TARGET ${helper})
    install(TARGETS ${helper} RUNTIME DESTINATION ${TRAFOC_HELPER_INSTALL_DIR} COMPONENT desktop)
    list(APPEND trafoc_built_helpers ${helper})
  endif()
endforeach()
# As Debian ships them: the man page and the changelog compressed (gzip -9n: no name, no time),
# a copyright file beside each package's documentation.
# The changelog has an entry for every release, the newest first: it must be this version's.
file(STRINGS ${CMAKE_SOURCE_DIR}/docs/debian/changelog trafoc_newest_release LIMIT_COUNT 1)
if(NOT trafoc_newest_release MATCHES "^trafoc \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "docs/debian/changelog begins with '${trafoc_newest_release}', "
                      "not with the entry of version ${PROJECT_VERSION}")
endif()
configure_file(${CMAKE_SOURCE_DIR}/docs/debian/changelog ${CMAKE_BINARY_DIR}/docs/changelog
               COPYONLY)
find_program(TRAFOC_GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/docs/trafoc.1.gz ${CMAKE_BINARY_DIR}/docs/changelog.gz
  COMMAND ${TRAFOC_GZIP} -9nc ${CMAKE_BINARY_DIR}/docs/trafoc.1 > ${CMAKE_BINARY_DIR}/docs/trafoc.1.gz
  COMMAND ${TRAFOC_GZIP} -9nc ${CMAKE_BINARY_DIR}/docs/changelog >
          ${CMAKE_BINARY_DIR}/docs/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/docs/trafoc.1 ${CMAKE_BINARY_DIR}/docs/changelog
  VERBATIM)
add_custom_target(trafoc_compressed_docs ALL
                  DEPENDS ${CMAKE_BINARY_DIR}/docs/trafoc.1.gz
                          ${CMAKE_BINARY_DIR}/docs/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/docs/trafoc.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT core)
install(FILES ${CMAKE_SOURCE_DIR}/docs/debian/copyright ${CMAKE_BINARY_DIR}/docs/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/trafoc COMPONENT core)
# What lintian reports of the static linking, which is on purpose (below).
install(FILES ${CMAKE_SOURCE_DIR}/docs/debian/trafoc.lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME trafoc COMPONENT core)
if(trafoc_built_helpers)
  install(FILES ${CMAKE_SOURCE_DIR}/docs/debian/copyright
                ${CMAKE_BINARY_DIR}/docs/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/trafoc-desktop COMPONENT desktop)
  install(FILES ${CMAKE_SOURCE_DIR}/docs/debian/trafoc-desktop.lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME trafoc-desktop
          COMPONENT desktop)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/trafoc
        COMPONENT core)
install(FILES ${CMAKE_SOURCE_DIR}/completion/trafoc.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME trafoc
        COMPONENT core)

# The Debian package. trafoc itself needs only libc (everything else is linked in); the
# helpers bring SDL2, cairo and their fonts with some fifty shared libraries. So they are split:
# `trafoc` for the terminal, the calculator and the raw and text reports, `trafoc-desktop` for
# the window and the PDF and PNG pages, depending on trafoc of the same version.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trafoc)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "trafoc")
# A placeholder address (example.org is reserved for examples) until the project has its own.
set(CPACK_PACKAGE_CONTACT "trafoc maintainers <trafoc@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "design single-phase mains transformers on C-cores")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_DEB_COMPONENT_INSTALL ON)
# Debian ships its programs stripped.
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL core)
if(trafoc_built_helpers)
  list(APPEND CPACK_COMPONENTS_ALL desktop)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_CORE_PACKAGE_NAME trafoc)
set(CPACK_DEBIAN_CORE_FILE_NAME DEB-DEFAULT)
# CPack puts the summary above each description and indents the lines.
set(CPACK_DEBIAN_CORE_DESCRIPTION
    "A full-screen dialogue in the terminal, in Czech or in English, that designs
single-phase mains transformers of 0.6 to 2600 W on C-cores for 50 Hz mains or
any frequency from 16 to 400 Hz, with the built-in core and wire tables or
tables of one's own (CSV, also as spreadsheets save them): turns, wires,
layers and interleaves, the window check, losses, efficiency, temperature rise
and no-load figures, and a printed report for FX-80 compatible printers. The
subcommands calc, search and sweep design without the dialogue with the same
arithmetic, as text, JSON, CSV or SVG pictures. The same program also runs as
one offline browser page, built from the sources (not in this package).")
set(CPACK_DEBIAN_DESKTOP_PACKAGE_NAME trafoc-desktop)
set(CPACK_DEBIAN_DESKTOP_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_DESKTOP_PACKAGE_DEPENDS "trafoc (= ${PROJECT_VERSION}), fonts-dejavu-core")
set(CPACK_DEBIAN_DESKTOP_DESCRIPTION
    "The desktop window and the PDF and PNG pages of trafoc: the helpers that link
SDL2 and cairo, trafoc-window (the dialogue in a desktop window, in Czech or in
English, trafoc --window) and trafoc-render (the printed report as PDF or PNG
pages, trafoc --printer-format pdf and trafoc render-report, and the pictures
and design sheets of a design as PDF or PNG).")
if(trafoc_built_helpers)
  set(CPACK_DEBIAN_CORE_PACKAGE_SUGGESTS trafoc-desktop)
endif()
include(CPack)
cpack_add_component(core DISPLAY_NAME "trafoc" REQUIRED)
if(trafoc_built_helpers)
  cpack_add_component(desktop DISPLAY_NAME "trafoc-desktop" DEPENDS core)
endif()

# The start-up measurement: a complete scripted design against /bin/true (bench/startup.sh).
add_executable(trafoc_startup_timer EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/bench/startup/startup_timer.cpp)
set_target_properties(trafoc_startup_timer PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                      ${CMAKE_BINARY_DIR}/bench)
