# Reads every source of src/ and fails, naming the file and the include, where a layer includes
# a layer it may not: each layer includes only the layers its row of the architecture's table
# names, the headers of commands the browser front-end reaches include no platform header, and
# the program's main.cpp includes only the commands layer.
#   cmake -DSOURCE_DIR=.../src -P layer_includes.cmake

cmake_minimum_required(VERSION 3.25)

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

# The rooms from the ground up, each with the rooms it may include (itself first): the table of
# layers and folders in the architecture.
set(allowed_tables tables)
set(allowed_design design tables)
set(allowed_console console)
set(allowed_dialogue dialogue design console tables)
set(allowed_render render console)
set(allowed_platform platform render console)
set(allowed_documents documents design tables console dialogue)
set(allowed_pictures pictures design tables documents render console)
set(allowed_commands commands documents pictures platform dialogue render design console tables)
# The helper executables: the command line's dialogue, the platform's devices, the pages.
set(allowed_helpers helpers commands platform render console)
# The browser front-end: everything the dialogue and the designer need, and the platform-free
# command files of commands, never the platform.
set(allowed_web web console dialogue render design tables documents pictures commands)
set(layers tables design console dialogue render platform documents pictures commands helpers web)

set(faults "")
foreach(layer IN LISTS layers)
  file(GLOB_RECURSE sources "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
      string(REGEX MATCH "^[^/]+" folder "${included}")
      if(NOT included MATCHES "/")
        continue()  # a file of the same folder, named without it
      endif()
      if(NOT folder IN_LIST allowed_${layer})
        file(RELATIVE_PATH shown "${SOURCE_DIR}/.." "${source}")
        string(APPEND faults "${shown}: the ${layer} layer includes \"${included}\"\n")
      endif()
    endforeach()
  endforeach()
endforeach()

# The browser front-end reaches the command line only through headers that include no platform
# header, also through other headers of commands.
set(pending "")
file(GLOB web_sources "${SOURCE_DIR}/web/*.h" "${SOURCE_DIR}/web/*.cpp")
foreach(source IN LISTS web_sources)
  file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"commands/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
    list(APPEND pending "${included}")
  endforeach()
endforeach()
set(seen "")
while(pending)
  list(POP_FRONT pending header)
  if(header IN_LIST seen OR NOT EXISTS "${SOURCE_DIR}/${header}")
    continue()
  endif()
  list(APPEND seen "${header}")
  file(STRINGS "${SOURCE_DIR}/${header}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
    if(included MATCHES "^platform/")
      string(APPEND faults
             "src/${header}: a header the web front-end reaches includes \"${included}\"\n")
    elseif(included MATCHES "^commands/")
      list(APPEND pending "${included}")
    endif()
  endforeach()
endwhile()

# The program's main only hands its arguments to the command line.
file(STRINGS "${SOURCE_DIR}/main.cpp" includes REGEX "^[ \t]*#[ \t]*include")
foreach(line IN LISTS includes)
  if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"commands/[^\"]*\"")
    string(APPEND faults "src/main.cpp: main includes more than the commands layer: ${line}\n")
  endif()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes that reach a layer above or beside their own:\n${faults}")
endif()
message(STATUS "Every include stays within its layer and the layers below it")
