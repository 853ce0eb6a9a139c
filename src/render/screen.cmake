# The screen renderer: a screen model as pixels (the 8 x 16 console font, the 16-colour
# palette), PNG files of screens and the colour (ANSI) text dump. libpng and zlib are linked
# statically into its users, so that a program using it loads no further shared libraries.

set(TRAFOC_SCREEN_FONT /usr/share/consolefonts/Uni2-VGA16.psf.gz CACHE FILEPATH
    "The 8 x 16 PSF1 console font the screens are drawn with (Debian console-setup-linux)")
if(NOT EXISTS ${TRAFOC_SCREEN_FONT})
  message(FATAL_ERROR "The console font ${TRAFOC_SCREEN_FONT} is missing: install the Debian "
                      "package console-setup-linux, or set TRAFOC_SCREEN_FONT")
endif()

find_library(TRAFOC_STATIC_PNG NAMES libpng16.a libpng.a REQUIRED)
find_library(TRAFOC_STATIC_ZLIB NAMES libz.a REQUIRED)
find_path(TRAFOC_PNG_INCLUDE png.h REQUIRED)

# The font becomes a source file at build time, so the programs need no font file to run.
add_executable(psf_font_source ${CMAKE_SOURCE_DIR}/tools/psf_font_source.cpp)
target_include_directories(psf_font_source PRIVATE ${TRAFOC_PNG_INCLUDE})
target_link_libraries(psf_font_source PRIVATE ${TRAFOC_STATIC_ZLIB})
set(trafoc_font_source ${CMAKE_BINARY_DIR}/generated/render/font_vga16.cpp)
add_custom_command(
  OUTPUT ${trafoc_font_source}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/render
  COMMAND psf_font_source ${TRAFOC_SCREEN_FONT} ${trafoc_font_source}
  DEPENDS psf_font_source ${TRAFOC_SCREEN_FONT}
  COMMENT "Turning the console font into a source file"
  VERBATIM)

add_library(trafoc_screen_render STATIC
  ${CMAKE_SOURCE_DIR}/src/render/font_glyphs.cpp
  ${CMAKE_SOURCE_DIR}/src/render/screen_render.cpp
  ${CMAKE_SOURCE_DIR}/src/render/png_file.cpp
  ${CMAKE_SOURCE_DIR}/src/render/screen_ansi.cpp
  ${CMAKE_SOURCE_DIR}/src/render/screen_png_dump.cpp
  ${trafoc_font_source})
target_include_directories(trafoc_screen_render PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_include_directories(trafoc_screen_render PRIVATE ${TRAFOC_PNG_INCLUDE})
target_link_libraries(trafoc_screen_render PUBLIC trafoc_console
                      PRIVATE ${TRAFOC_STATIC_PNG} ${TRAFOC_STATIC_ZLIB} m)

# The README's screenshots, rendered from the dialogue run in-process (`make screenshots`).
add_executable(screen_screenshots ${CMAKE_SOURCE_DIR}/tools/screen_screenshots.cpp)
target_include_directories(screen_screenshots PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(screen_screenshots PRIVATE trafoc_platform trafoc_screen_render trafoc_dialogue)
set_target_properties(screen_screenshots PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
