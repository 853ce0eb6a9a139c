# The layer check (layer_includes.cmake) on a scratch copy of src/ with one include planted
# at a time where the architecture forbids it: each must fail and name the file and the
# include; the untouched copy must pass.
#   cmake -DSOURCE_DIR=.../src -DSCRATCH_DIR=... -DCHECK=.../layer_includes.cmake
#         -P layer_includes_planted.cmake

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${SCRATCH_DIR}")
file(COPY "${SOURCE_DIR}/" DESTINATION "${SCRATCH_DIR}/src")
set(copy "${SCRATCH_DIR}/src")

function(run_check result_var output_var)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${copy} -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result_var} "${result}" PARENT_SCOPE)
  set(${output_var} "${out}${err}" PARENT_SCOPE)
endfunction()

run_check(result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the untouched copy fails the check:\n${output}")
endif()

# file of the copy | include planted in it: each reaches a room the file's room may not include.
set(cases
  "design/evaluation.cpp|dialogue/flow.h"
  "tables/core_table.h|design/design_state.h"
  "console/console.cpp|render/palette.h"
  "render/drawing.cpp|design/evaluation.h"
  "documents/design_file.cpp|platform/file_output.h"
  "documents/design_text.h|commands/calc.h"
  "pictures/window_picture.cpp|platform/helper_lookup.h"
  "pictures/plot_frame.h|commands/picture_output.h"
  "commands/calc.cpp|helpers/output_file.h"
  "web/design_calls.cpp|platform/signals.h"
  "commands/command_result.h|platform/file_output.h"
  "main.cpp|dialogue/flow.h")
set(failures "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 file)
  list(GET parts 1 planted)
  file(READ "${copy}/${file}" kept)
  file(APPEND "${copy}/${file}" "\n#include \"${planted}\"\n")
  run_check(result output)
  file(WRITE "${copy}/${file}" "${kept}")
  if(result EQUAL 0)
    string(APPEND failures "${file} including \"${planted}\" passes the check\n")
  elseif(NOT output MATCHES "src/${file}" OR NOT output MATCHES "${planted}")
    string(APPEND failures "${file} including \"${planted}\": not named in\n${output}\n")
  endif()
endforeach()
file(REMOVE_RECURSE "${SCRATCH_DIR}")
if(failures)
  message(FATAL_ERROR "planted includes the check does not find:\n${failures}")
endif()
message(STATUS "every planted include is found")
