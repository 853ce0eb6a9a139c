# The 8 x 16 console font the screens are drawn with, turned into a source file at build time so
# that the programs need no font file to run. The program's build and the browser build both
# take it from here; they differ only in the font tool (a target, or a tool built for this
# machine when cross-compiling).

set(TRAFOC_SCREEN_FONT /usr/share/consolefonts/Uni2-VGA16.psf.gz CACHE FILEPATH
    "The 8 x 16 PSF1 console font the screens are drawn with (Debian console-setup-linux)")
if(NOT EXISTS ${TRAFOC_SCREEN_FONT})
  message(FATAL_ERROR "The console font ${TRAFOC_SCREEN_FONT} is missing: install the Debian "
                      "package console-setup-linux, or set TRAFOC_SCREEN_FONT")
endif()

# The rule making the font's source file with `tool` (a target or the path of a program made by
# another rule); the file's name is left in trafoc_font_source.
function(trafoc_screen_font_source tool)
  set(source ${CMAKE_BINARY_DIR}/generated/render/font_vga16.cpp)
  add_custom_command(
    OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/render
    COMMAND ${tool} ${TRAFOC_SCREEN_FONT} ${source}
    DEPENDS ${tool} ${TRAFOC_SCREEN_FONT}
    COMMENT "Turning the console font into a source file"
    VERBATIM)
  set(trafoc_font_source ${source} PARENT_SCOPE)
endfunction()
