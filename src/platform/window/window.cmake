# trafoc-window: the dialogue in an SDL2 window. SDL2 is linked into this helper only, so that
# trafoc itself starts without loading it; `trafoc --window` hands over to the helper, which
# lies beside trafoc in the build tree.
find_package(SDL2 CONFIG QUIET)
if(NOT SDL2_FOUND)
  message(STATUS "SDL2 not found (Debian libsdl2-dev): trafoc-window is not built")
  return()
endif()
add_executable(trafoc-window
  ${CMAKE_SOURCE_DIR}/src/helpers/trafoc_window.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/window/sdl_window.cpp)
target_link_libraries(trafoc-window PRIVATE trafoc_commands trafoc_platform trafoc_screen_render trafoc_dialogue SDL2::SDL2)
target_compile_definitions(trafoc-window PRIVATE TRAFOC_VERSION="${PROJECT_VERSION}")
set_target_properties(trafoc-window PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
