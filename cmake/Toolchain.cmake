# Build-time budget: ccache, lld and precompiled headers where available.
find_program(KESTROVA_CCACHE ccache)
if(KESTROVA_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${KESTROVA_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${KESTROVA_CCACHE})
endif()

find_program(KESTROVA_LLD ld.lld)
if(KESTROVA_LLD)
  add_link_options(-fuse-ld=lld)
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)

if(KESTROVA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Precompiled standard library and nlohmann-json headers: every translation
# unit pulls most of them in, and they dominate compile time.
set(KESTROVA_PCH_HEADERS
  <algorithm> <atomic> <chrono> <cstdint> <functional> <map> <memory> <mutex>
  <optional> <set> <string> <string_view> <unordered_map> <utility> <variant> <vector>
  <nlohmann/json.hpp>)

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
