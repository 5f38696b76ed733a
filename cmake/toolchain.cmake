# Language, warnings and the tools that make rebuilding quick.

option(KELVARD_SANITIZE "Build with the address and undefined-behaviour sanitizers" OFF)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

# Designated initializers that leave members at their defaults are how options are passed here.
add_compile_options(-Wall -Wextra -Wno-missing-field-initializers)
include_directories(${PROJECT_SOURCE_DIR}/src)
# Vectors start as zero, and quaternions and matrices as the identity.
add_compile_definitions(GLM_FORCE_CTOR_INIT)

if(KELVARD_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  # The sanitizers' checks give GCC's flow analysis paths that seem to read unset values in the standard library.
  add_compile_options(-Wno-maybe-uninitialized)
  add_link_options(-fsanitize=address,undefined)
endif()

find_program(CCACHE ccache)
if(CCACHE)
  # Relative paths let several checkouts share one cache; the sloppiness is what precompiled headers need.
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()

find_program(MOLD mold)
if(MOLD)
  add_link_options(-fuse-ld=mold)
  # mold writes a link into the file it replaces, which the system refuses for a program that it runs, but not for one
  # that valgrind has loaded: such a run would go on in the new code and data, and crash wherever they differ. So each
  # link goes into a new file, and the old one stays whole for whoever still reads it.
  set(CMAKE_CXX_LINK_EXECUTABLE "${CMAKE_COMMAND} -E rm -f <TARGET> && ${CMAKE_CXX_LINK_EXECUTABLE}")
endif()
