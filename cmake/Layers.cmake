# Each library builds against an include root of its own: a folder of links to exactly its headers. A library
# reaches another's headers only through that library's root, which it gets only by linking it, so a header of
# a library it does not link (a view in a library without screens, a test driver in a shipped library) fails to
# compile, and what slips through as a declaration fails to link: shared libraries are linked with no undefined
# symbols left.

# Collects the sources and headers below `dir`'s `folders` (paths relative to `dir`, "." for all of it; a path
# naming a file without its extension takes its header and source), leaving out `Testing/` folders, which go to the
# `<prefix>_TESTING_SOURCES` and `<prefix>_TESTING_HEADERS` lists.
function(kestrova_collect prefix dir)
  set(sources)
  set(headers)
  foreach(entry IN LISTS ARGN)
    if(entry STREQUAL ".")
      file(GLOB_RECURSE found_sources CONFIGURE_DEPENDS ${dir}/*.cpp)
      file(GLOB_RECURSE found_headers CONFIGURE_DEPENDS ${dir}/*.h)
    elseif(IS_DIRECTORY ${dir}/${entry})
      file(GLOB_RECURSE found_sources CONFIGURE_DEPENDS ${dir}/${entry}/*.cpp)
      file(GLOB_RECURSE found_headers CONFIGURE_DEPENDS ${dir}/${entry}/*.h)
    else()
      file(GLOB found_sources CONFIGURE_DEPENDS ${dir}/${entry}.cpp)
      file(GLOB found_headers CONFIGURE_DEPENDS ${dir}/${entry}.h)
      if(NOT found_sources AND NOT found_headers)
        message(FATAL_ERROR "${dir}/${entry}: no such folder, header or source")
      endif()
    endif()
    list(APPEND sources ${found_sources})
    list(APPEND headers ${found_headers})
  endforeach()
  set(testing_sources ${sources})
  set(testing_headers ${headers})
  list(FILTER sources EXCLUDE REGEX "/Testing/[^/]+$")
  list(FILTER headers EXCLUDE REGEX "/Testing/[^/]+$")
  list(FILTER testing_sources INCLUDE REGEX "/Testing/[^/]+$")
  list(FILTER testing_headers INCLUDE REGEX "/Testing/[^/]+$")
  set(${prefix}_SOURCES ${sources} PARENT_SCOPE)
  set(${prefix}_HEADERS ${headers} PARENT_SCOPE)
  set(${prefix}_TESTING_SOURCES ${testing_sources} PARENT_SCOPE)
  set(${prefix}_TESTING_HEADERS ${testing_headers} PARENT_SCOPE)
endfunction()

# Fails the configuration when a folder below `dir` belongs to no library, so a new folder is placed on purpose.
function(kestrova_check_folders dir)
  file(GLOB entries RELATIVE ${dir} ${dir}/*)
  foreach(entry IN LISTS entries)
    if(IS_DIRECTORY ${dir}/${entry} AND NOT entry IN_LIST ARGN)
      message(FATAL_ERROR "${dir}/${entry} belongs to no library: add it to one in ${dir}/CMakeLists.txt")
    endif()
  endforeach()
endfunction()

# Gives `target` the include root holding `headers` (absolute paths below the source folder), under the same
# relative paths, for itself and whoever links it.
function(kestrova_include_root target)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root})
  foreach(header IN LISTS ARGN)
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${header})
    get_filename_component(folder ${root}/${relative} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${header} ${root}/${relative} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# A shared library whose every symbol is found in what it links.
function(kestrova_no_undefined target)
  # clang leaves the sanitizer runtime out of shared libraries (the executable brings it), so a sanitized clang
  # build cannot ask its libraries to be complete; the gcc builds still check every library.
  if(KESTROVA_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  target_link_options(${target} PRIVATE LINKER:--no-undefined)
endfunction()

# A shared library that exports only what its headers mark with its export macro (PLATFORM_CORE_API and the like,
# from the library's Export.h): detail::, Private/, file-local helpers and inline members stay inside it, so its
# users cannot come to lean on them and its calls inside need no indirection through the symbol table.
# What it does export it calls from inside directly too (-Bsymbolic-functions): its own virtuals in its vtables and
# its calls to its exported functions are bound when it is linked, not looked up by name at every start (our four
# libraries' symbol relocations go from about 6,000 to 3,700). Nothing here is meant to be replaced by a function
# of the same name elsewhere.
function(kestrova_hidden_symbols target)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_options(${target} PRIVATE LINKER:-Bsymbolic-functions)
endfunction()
