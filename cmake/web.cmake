# The browser build (preset `web`, emscripten): the layers the dialogue needs compiled to
# WebAssembly and one self-contained page, build/web/trafoc.html. The terminal, the window and
# the helpers are not built; the documents and the pictures compile as they are, and of commands
# the page takes calc, search, sweep and tables with their command line.

# emscripten's JavaScript optimiser loads Debian's acorn from there, also in a build started
# without the preset's environment.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

find_program(TRAFOC_HOST_CXX NAMES c++ g++ clang++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)
include(${CMAKE_SOURCE_DIR}/cmake/screen_font.cmake)

# The font becomes a source file with the font tool built for this machine.
set(host_tool ${CMAKE_BINARY_DIR}/host/psf_font_source)
add_custom_command(
  OUTPUT ${host_tool}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
  COMMAND ${TRAFOC_HOST_CXX} -std=c++20 -O1 ${CMAKE_SOURCE_DIR}/tools/psf_font_source.cpp -lz
          -o ${host_tool}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/psf_font_source.cpp
  COMMENT "Building the font tool for this machine"
  VERBATIM)
trafoc_screen_font_source(${host_tool})

# The header-only libraries of the design file, from this machine's Debian packages (the
# emscripten system root has no /usr/include of its own).
set(web_includes ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${web_includes})
foreach(header_dir nlohmann CLI)
  if(NOT EXISTS /usr/include/${header_dir})
    message(FATAL_ERROR "/usr/include/${header_dir} is missing (nlohmann-json3-dev, libcli11-dev)")
  endif()
  file(CREATE_LINK /usr/include/${header_dir} ${web_includes}/${header_dir} SYMBOLIC)
endforeach()

# Every source of the page is compiled with exceptions: design files and the command line report
# bad input by C++ exceptions (nlohmann-json, CLI11), and a frame compiled without them between a
# throw and its catch would be left without running its destructors (tests/web/unwind_test.cpp).
# With this emscripten only the JavaScript-based exceptions pass the Asyncify pass.
add_compile_options(-fexceptions)

set(web_layer_sources)
foreach(folder tables design console dialogue documents pictures)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
  list(APPEND web_layer_sources ${sources})
endforeach()
list(APPEND web_layer_sources
  ${CMAKE_SOURCE_DIR}/src/render/font_glyphs.cpp
  ${CMAKE_SOURCE_DIR}/src/render/screen_render.cpp
  ${CMAKE_SOURCE_DIR}/src/render/fx80_interpreter.cpp
  ${CMAKE_SOURCE_DIR}/src/render/page_text.cpp
  ${CMAKE_SOURCE_DIR}/src/render/drawing.cpp
  ${CMAKE_SOURCE_DIR}/src/render/svg_writer.cpp
  ${CMAKE_SOURCE_DIR}/src/render/paper.cpp
  ${trafoc_font_source})
# calc, search and sweep for the designer view: their command line as the program has it (the
# page's own file output and helper lookup in src/platform/browser/).
foreach(name argument_check design_commands calc search sweep tables table_options document_files
        picture_output circuit_export sheet_output)
  list(APPEND web_layer_sources ${CMAKE_SOURCE_DIR}/src/commands/${name}.cpp)
endforeach()
file(GLOB web_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/web/*.cpp
     ${CMAKE_SOURCE_DIR}/src/platform/browser/*.cpp)

# The engine (the tables and the design steps a search runs hundreds of thousands of times) is
# optimised for speed (-O3), the rest (screens, texts, documents, pictures, the command line) by
# TRAFOC_WEB_SMALL_OPTIMISATION: -O2, as -Oz, 24 KB smaller in the page, takes a calc twice as
# long (each call out of a frame that unwinds goes through JavaScript, and -Oz inlines fewer).
set(web_engine_sources)
foreach(folder tables design)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
  list(APPEND web_engine_sources ${sources})
endforeach()
set(web_small_sources ${web_layer_sources} ${web_sources})
list(REMOVE_ITEM web_small_sources ${web_engine_sources})
set(TRAFOC_WEB_SMALL_OPTIMISATION -O2 CACHE STRING
    "The browser build's optimisation of everything but the engine (-Oz, -Os, -O2, ...)")
set_source_files_properties(${web_small_sources} PROPERTIES COMPILE_OPTIONS
                            ${TRAFOC_WEB_SMALL_OPTIMISATION})

# The layers below the page compiled once, for the page and for the browser build's tests.
add_library(trafoc_web_layers STATIC ${web_layer_sources})
target_include_directories(trafoc_web_layers PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_include_directories(trafoc_web_layers SYSTEM PUBLIC ${web_includes})
# The SPICE and MAS documents and the design sheet name the program's version.
target_compile_definitions(trafoc_web_layers PUBLIC TRAFOC_VERSION="${PROJECT_VERSION}")

add_executable(trafoc_web ${web_sources})
target_link_libraries(trafoc_web PRIVATE trafoc_web_layers)
target_include_directories(trafoc_web PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_include_directories(trafoc_web SYSTEM PRIVATE ${web_includes})
# The dialogue waits for keys inside its stages; Asyncify lets such a wait give the browser
# back its event loop and resume where it stopped when a key comes.
target_link_options(trafoc_web PRIVATE
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536 -fexceptions
  -sENVIRONMENT=web,worker -sDYNAMIC_EXECUTION=0
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=16777216
  -sEXIT_RUNTIME=0 -sFILESYSTEM=0
  -sEXPORTED_RUNTIME_METHODS=[]
  -sEXPORTED_FUNCTIONS=[_main,_malloc,_free,_trafoc_design_command,_trafoc_shown_number,_trafoc_dialogue_keys,_trafoc_design_report]
  -sINCOMING_MODULE_JS_API=[print,printErr,onAbort,instantiateWasm,noInitialRun,onRuntimeInitialized])
set_target_properties(trafoc_web PROPERTIES OUTPUT_NAME trafoc SUFFIX .js
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/script)

# The page: the front-end's HTML with its script, the generated script and the module put in.
find_program(TRAFOC_NODE NAMES node nodejs REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(page ${CMAKE_BINARY_DIR}/trafoc.html)
# The designer view's script by its parts, in the order they build on each other.
set(designer_scripts)
foreach(part texts engine form sheet files report columns search sweep)
  list(APPEND designer_scripts ${CMAKE_SOURCE_DIR}/src/web/designer_${part}.js)
endforeach()
list(APPEND designer_scripts ${CMAKE_SOURCE_DIR}/src/web/designer.js)
string(REPLACE ";" "," designer_script_list "${designer_scripts}")
add_custom_command(
  OUTPUT ${page}
  COMMAND ${TRAFOC_NODE} ${CMAKE_SOURCE_DIR}/tools/web_page.mjs
          ${CMAKE_SOURCE_DIR}/src/web/page.html ${CMAKE_SOURCE_DIR}/src/web/page.js ${CMAKE_BINARY_DIR}/script/trafoc.js
          ${CMAKE_BINARY_DIR}/script/trafoc.wasm ${PROJECT_VERSION}
          ${CMAKE_SOURCE_DIR}/src/web/designer.html ${CMAKE_SOURCE_DIR}/src/web/designer.css
          ${designer_script_list} ${CMAKE_SOURCE_DIR}/src/web/search_worker.js
          ${page}
  DEPENDS trafoc_web ${CMAKE_SOURCE_DIR}/src/web/page.html ${CMAKE_SOURCE_DIR}/src/web/page.js
          ${CMAKE_SOURCE_DIR}/src/web/designer.html ${CMAKE_SOURCE_DIR}/src/web/designer.css
          ${designer_scripts} ${CMAKE_SOURCE_DIR}/src/web/search_worker.js
          ${CMAKE_SOURCE_DIR}/tools/web_page.mjs
  COMMENT "Writing the page trafoc.html"
  VERBATIM)
add_custom_target(trafoc_page ALL DEPENDS ${page})

# The browser build's tests, run by Node (WebPage.Browser runs them) on the layers as the page
# has them: the number formats' test table (both builds must show every digit alike) and the
# unwinding of exceptions through the dialogue and the search (tests/web/unwind_test.cpp).
set(gtest_root /usr/src/googletest/googletest)
if(EXISTS ${gtest_root}/src/gtest-all.cc)
  add_library(web_gtest STATIC EXCLUDE_FROM_ALL ${gtest_root}/src/gtest-all.cc
              ${gtest_root}/src/gtest_main.cc)
  target_compile_options(web_gtest PRIVATE -w)
  target_include_directories(web_gtest PRIVATE ${gtest_root})
  target_include_directories(web_gtest SYSTEM PUBLIC ${gtest_root}/include)
  foreach(name number_format unwind)
    if(name STREQUAL number_format)
      set(test_sources ${CMAKE_SOURCE_DIR}/tests/console/number_format_test.cpp)
    else()
      set(test_sources ${CMAKE_SOURCE_DIR}/tests/web/unwind_test.cpp
                       ${CMAKE_SOURCE_DIR}/tests/support/fakes.cpp)
    endif()
    add_executable(web_${name}_tests EXCLUDE_FROM_ALL ${test_sources})
    target_include_directories(web_${name}_tests PRIVATE ${CMAKE_SOURCE_DIR}/src
                               ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(web_${name}_tests PRIVATE trafoc_web_layers web_gtest)
    target_link_options(web_${name}_tests PRIVATE -fexceptions -sENVIRONMENT=node
                        -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1)
    set_target_properties(web_${name}_tests PROPERTIES SUFFIX .js
                          RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  endforeach()
else()
  message(STATUS "GoogleTest sources not found: the browser build's tests are not built")
endif()
