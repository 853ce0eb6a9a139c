# A light start for the optimised build of trafoc: libstdc++ and libgcc, and the few C libraries
# it uses (ncursesw with tinfo, libpng, zlib), are linked from their static archives, so that
# starting it loads nothing but libc, libm and the loader. The terminal descriptions are still
# read from the system's terminfo folders at run time.
#
# Only the Release configuration is changed (the release and app presets, and so the package);
# the normal and the sanitizer builds link everything dynamically as before.
#
# The layers link these libraries in their own CMake files, as a path (`/usr/lib/.../libz.so`),
# as `-lname` or a bare name, or as an imported target. trafoc_link_statically(TARGET) looks
# through the link libraries of TARGET and of every library it links: a plain entry is replaced,
# in Release, by the static archive of the same library, and an imported target takes the
# archive as its file in Release. --as-needed leaves out any shared library still named that
# nothing uses. Sections nothing refers to are left out (--gc-sections: the
# archives of libstdc++ keep every function in a section of its own), so fewer pages are loaded.

# Libraries taken from their archives, and what each one needs after it.
set(TRAFOC_STATIC_LIBRARIES ncursesw ncurses tinfo formw form panelw panel png16 png z)
set(TRAFOC_STATIC_FOLLOWERS_ncursesw tinfo)
set(TRAFOC_STATIC_FOLLOWERS_ncurses tinfo)
set(TRAFOC_STATIC_FOLLOWERS_formw ncursesw tinfo)
set(TRAFOC_STATIC_FOLLOWERS_form ncurses tinfo)
set(TRAFOC_STATIC_FOLLOWERS_panelw ncursesw tinfo)
set(TRAFOC_STATIC_FOLLOWERS_panel ncurses tinfo)
set(TRAFOC_STATIC_FOLLOWERS_png16 z)
set(TRAFOC_STATIC_FOLLOWERS_png z)

# The static archive of library `name` (for example ncursesw) into `out`, or "" when the system
# has none.
function(trafoc_static_archive name out)
  string(MAKE_C_IDENTIFIER "${name}" id)
  find_library(TRAFOC_STATIC_ARCHIVE_${id} NAMES lib${name}.a NO_CACHE)
  if(TRAFOC_STATIC_ARCHIVE_${id})
    set(${out} "${TRAFOC_STATIC_ARCHIVE_${id}}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# The library name an entry of a link list stands for (ncursesw for -lncursesw, ncursesw,
# /usr/lib/x86_64-linux-gnu/libncursesw.so or libncursesw.so.6), or "" for anything else.
function(trafoc_shared_library_name entry out)
  set(name "")
  if(entry MATCHES "^-l(.+)$")
    set(name "${CMAKE_MATCH_1}")
  elseif(entry MATCHES "(^|/)lib([^/]+)\\.so(\\.[0-9.]+)?$")
    set(name "${CMAKE_MATCH_2}")
  elseif(entry MATCHES "^[A-Za-z0-9_+]+$" AND NOT TARGET "${entry}")
    set(name "${entry}")
  endif()
  if(name IN_LIST TRAFOC_STATIC_LIBRARIES)
    set(${out} "${name}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# The archives that replace library `name` (the library's own and those it needs), as a list.
function(trafoc_static_replacement name out)
  set(archives "")
  foreach(library IN ITEMS ${name} ${TRAFOC_STATIC_FOLLOWERS_${name}})
    trafoc_static_archive(${library} archive)
    if(archive)
      list(APPEND archives "${archive}")
    endif()
  endforeach()
  set(${out} "${archives}" PARENT_SCOPE)
endfunction()

# One link list rewritten: every plain entry that names one of the libraries above is replaced,
# in Release, by its static archives. Private dependencies of a static library stand in its
# interface as $<LINK_ONLY:...> and keep that wrapper.
function(trafoc_rewrite_link_list entries out)
  set(result "")
  foreach(entry IN LISTS entries)
    set(inner "${entry}")
    set(linkOnly FALSE)
    if(entry MATCHES "^\\$<LINK_ONLY:([^$<>]+)>$")
      set(inner "${CMAKE_MATCH_1}")
      set(linkOnly TRUE)
    endif()
    set(replacement "")
    if(NOT TARGET "${inner}")
      trafoc_shared_library_name("${inner}" name)
      if(name)
        trafoc_static_replacement(${name} replacement)
      endif()
    endif()
    if(NOT replacement)
      list(APPEND result "${entry}")
      continue()
    endif()
    # Release: the archives; other configurations: the entry as it was.
    foreach(archive IN LISTS replacement)
      if(linkOnly)
        list(APPEND result "$<LINK_ONLY:$<$<CONFIG:Release>:${archive}>>")
      else()
        list(APPEND result "$<$<CONFIG:Release>:${archive}>")
      endif()
    endforeach()
    if(linkOnly)
      list(APPEND result "$<LINK_ONLY:$<$<NOT:$<CONFIG:Release>>:${inner}>>")
    else()
      list(APPEND result "$<$<NOT:$<CONFIG:Release>>:${inner}>")
    endif()
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# An imported library (PNG::PNG, ZLIB::ZLIB, ...) whose file is one of the libraries above
# takes, in Release, its static archive as its file and the archives it needs after it.
function(trafoc_rewrite_imported target)
  set(location "")
  foreach(property IN ITEMS IMPORTED_LOCATION_RELEASE IMPORTED_LOCATION IMPORTED_LOCATION_NOCONFIG)
    get_target_property(value ${target} ${property})
    if(value)
      set(location "${value}")
      break()
    endif()
  endforeach()
  if(NOT location)
    return()
  endif()
  trafoc_shared_library_name("${location}" name)
  if(NOT name)
    return()
  endif()
  trafoc_static_replacement(${name} archives)
  if(NOT archives)
    return()
  endif()
  list(POP_FRONT archives own)
  get_target_property(configurations ${target} IMPORTED_CONFIGURATIONS)
  if(configurations AND NOT "RELEASE" IN_LIST configurations)
    set_property(TARGET ${target} APPEND PROPERTY IMPORTED_CONFIGURATIONS RELEASE)
  endif()
  set_property(TARGET ${target} PROPERTY IMPORTED_LOCATION_RELEASE "${own}")
  foreach(archive IN LISTS archives)
    set_property(TARGET ${target} APPEND PROPERTY INTERFACE_LINK_LIBRARIES
                 "$<$<CONFIG:Release>:${archive}>")
  endforeach()
endfunction()

# The link lists of `target` and, through it, of every static library of this project and every
# imported or interface library it links.
function(trafoc_rewrite_links_of target)
  get_property(done GLOBAL PROPERTY TRAFOC_STATIC_REWRITTEN)
  if(target IN_LIST done)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY TRAFOC_STATIC_REWRITTEN ${target})
  get_target_property(imported ${target} IMPORTED)
  get_target_property(type ${target} TYPE)
  if(imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
    trafoc_rewrite_imported(${target})
  endif()
  set(properties INTERFACE_LINK_LIBRARIES)
  if(NOT imported)
    list(APPEND properties LINK_LIBRARIES)
  endif()
  foreach(property IN LISTS properties)
    get_target_property(entries ${target} ${property})
    if(NOT entries)
      continue()
    endif()
    trafoc_rewrite_link_list("${entries}" rewritten)
    set_property(TARGET ${target} PROPERTY ${property} "${rewritten}")
    foreach(entry IN LISTS entries)
      if(entry MATCHES "^\\$<LINK_ONLY:([^$<>]+)>$")
        set(entry "${CMAKE_MATCH_1}")
      endif()
      if(TARGET "${entry}")
        get_target_property(aliased "${entry}" ALIASED_TARGET)
        if(aliased)
          set(entry "${aliased}")
        endif()
        get_target_property(entryImported "${entry}" IMPORTED)
        get_target_property(entryType "${entry}" TYPE)
        if(entryImported OR entryType MATCHES "^(STATIC|INTERFACE)_LIBRARY$")
          trafoc_rewrite_links_of(${entry})
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()

function(trafoc_link_statically target)
  trafoc_rewrite_links_of(${target})
  # With TRAFOC_STATIC_PIE libc and libm come from their archives as well, as a static
  # position-independent executable: no loader, no shared library to map and resolve at start,
  # and the program's addresses still randomised (-static-pie takes every library from its
  # archive; with -static-libgcc beside it GCC 12 links a program that crashes at start).
  if(TRAFOC_STATIC_PIE)
    target_link_options(${target} PRIVATE $<$<CONFIG:Release>:-static-pie -Wl,--gc-sections>)
  else()
    target_link_options(${target} PRIVATE
      $<$<CONFIG:Release>:-static-libstdc++ -static-libgcc -Wl,--as-needed -Wl,--gc-sections>)
  endif()
endfunction()

# Whether the C library has the archive of a static position-independent executable (rcrt1.o).
if(NOT DEFINED TRAFOC_STATIC_PIE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=rcrt1.o
                  OUTPUT_VARIABLE rcrt1 OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(IS_ABSOLUTE "${rcrt1}" AND EXISTS "${rcrt1}")
    set(static_pie_default ON)
  else()
    set(static_pie_default OFF)
  endif()
  option(TRAFOC_STATIC_PIE "Link the optimised trafoc as a static position-independent executable"
         ${static_pie_default})
endif()

if(TARGET trafoc)
  trafoc_link_statically(trafoc)
endif()

# GCC 12 at -O3 reports overlaps inside std::string's own copying (operator+ of a literal and a
# long string) that cannot happen (GCC bug 105329), which -Werror turns into a failed release
# build. In the optimised build with GCC that one warning stays a warning; everywhere else, and
# every other warning, stays an error.
function(trafoc_release_restrict_warning folder)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      target_compile_options(${target} PRIVATE
        $<$<AND:$<CONFIG:Release>,$<CXX_COMPILER_ID:GNU>>:-Wno-error=restrict>)
    endif()
  endforeach()
  get_property(folders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder IN LISTS folders)
    trafoc_release_restrict_warning(${subfolder})
  endforeach()
endfunction()
trafoc_release_restrict_warning(${CMAKE_SOURCE_DIR})
