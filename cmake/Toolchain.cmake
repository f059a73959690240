# Build-time budget: ccache, lld and precompiled headers where available.
find_program(KESTROVA_CCACHE ccache)
if(KESTROVA_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_CURRENT_LIST_DIR}/ccache-launch ${KESTROVA_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_CURRENT_LIST_DIR}/ccache-launch ${KESTROVA_CCACHE})
endif()

find_program(KESTROVA_LLD ld.lld)
if(KESTROVA_LLD)
  add_link_options(-fuse-ld=lld)
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)
# CI fails on any warning, with gcc as with clang; a developer's build only prints them.
option(KESTROVA_WERROR "Treat compiler warnings as errors" OFF)
if(KESTROVA_WERROR)
  add_compile_options(-Werror)
endif()

set(KESTROVA_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
if(KESTROVA_SANITIZE)
  # The fuzz tree instruments only the readers it fuzzes (Fuzz/CMakeLists.txt); the rest of its code runs
  # unchecked beside them, linked with the same runtime.
  if(NOT KESTROVA_FUZZ)
    add_compile_options(${KESTROVA_SANITIZER_FLAGS})
  endif()
  add_link_options(-fsanitize=address,undefined)
endif()

# Unity builds compile a target's sources a few at a time in one translation unit, so the headers, the templates
# they instantiate and the sanitizers' instrumentation of their inline code are paid once a batch instead of once
# a file. Cheapest from empty (CI turns it on), dearer after an edit, which recompiles the edited file's batch.
# A moderate batch keeps two cores busy to the end and one compile's memory low.
if(KESTROVA_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${KESTROVA_UNITY_BATCH_SIZE})
  # gcc takes an included source for a header and warns of every test fixture in an anonymous namespace.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-subobject-linkage)
  endif()
endif()

# Precompiled standard library and nlohmann-json headers: every translation
# unit pulls most of them in, and they dominate compile time.
set(KESTROVA_PCH_HEADERS
  <algorithm> <atomic> <chrono> <cstdint> <functional> <map> <memory> <mutex>
  <optional> <set> <string> <string_view> <unordered_map> <utility> <variant> <vector>
  <nlohmann/json.hpp>)

# The test programs' own code: what they run is mostly the libraries', which keep the tree's optimisation, while
# optimising their own code (a screen test is a long run of assertions and lambdas) costs twice its compile.
function(kestrova_test_code target)
  if(KESTROVA_TEST_CODE_OPT)
    target_compile_options(${target} PRIVATE ${KESTROVA_TEST_CODE_OPT})
  endif()
endfunction()

# A test program starts once a test. Linked position-dependent, its data needs no relocating at each start: the
# sanitizers' records of every check they compile in make that data large (the suite's program has over five
# million relocations as a position-independent executable), and relocating it took about a third of a start.
function(kestrova_test_program target)
  target_link_options(${target} PRIVATE -no-pie)
endfunction()

function(kestrova_use_pch target)
  target_precompile_headers(${target} PRIVATE ${KESTROVA_PCH_HEADERS} ${ARGN})
endfunction()

# Collects the sources below a folder.
function(kestrova_glob_sources out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# ThreadSanitizer (scripts/build tsan): only the tests that run code on threads of their own are built with it.
option(KESTROVA_TSAN "Build with ThreadSanitizer" OFF)
if(KESTROVA_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
