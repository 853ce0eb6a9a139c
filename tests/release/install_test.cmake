# cmake --install of the build tree into a scratch DESTDIR with the prefix /usr: exactly the
# expected files arrive (no more, no fewer), the program and the helpers are executable, the
# installed program runs from there and tells the project's version, and the man page carries
# the same version.
#
#   cmake -DBUILD_DIR=... -DSCRATCH=... -DEXPECTED=a,b,... -DVERSION=x.y.z -P install_test.cmake

file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
set(destdir ${SCRATCH}/root)

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${destdir} ${CMAKE_COMMAND} --install ${BUILD_DIR}
          --prefix /usr
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}):\n${output}")
endif()

string(REPLACE "," ";" expected "${EXPECTED}")
list(TRANSFORM expected PREPEND usr/)
list(SORT expected)
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${destdir} ${destdir}/*)
list(SORT installed)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "installed files:\n  ${installed}\nexpected:\n  ${expected}")
endif()

# Nothing may land outside DESTDIR: the scratch folder holds the DESTDIR tree alone.
file(GLOB beside RELATIVE ${SCRATCH} ${SCRATCH}/*)
if(NOT beside STREQUAL "root")
  message(FATAL_ERROR "beside DESTDIR: ${beside}")
endif()

foreach(program IN LISTS expected)
  if(program MATCHES "^usr/(bin|libexec)/")
    execute_process(COMMAND test -x ${destdir}/${program} RESULT_VARIABLE notExecutable)
    if(notExecutable)
      message(FATAL_ERROR "${program} is not executable")
    endif()
  endif()
endforeach()

execute_process(COMMAND ${destdir}/usr/bin/trafoc --version RESULT_VARIABLE status
                OUTPUT_VARIABLE shown ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT shown STREQUAL "trafoc ${VERSION}\n")
  message(FATAL_ERROR "installed trafoc --version: status ${status}, '${shown}' ${errors}")
endif()

execute_process(COMMAND gzip -dc ${destdir}/usr/share/man/man1/trafoc.1.gz
                OUTPUT_VARIABLE page RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed man page is not gzip-compressed")
endif()
if(NOT page MATCHES "\n\\.TH TRAFOC 1 \"[0-9-]+\" \"trafoc ${VERSION}\"")
  message(FATAL_ERROR "the installed man page does not carry the version ${VERSION}")
endif()
file(REMOVE_RECURSE ${SCRATCH})
