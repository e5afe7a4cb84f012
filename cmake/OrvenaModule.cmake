# One static library per folder. Sources are picked up from the folder and
# its sub-folders (new files need no edit here); a sub-folder that is a
# library of its own, or a source built into something else, is named in
# EXCLUDE (relative to the folder) and left out. A folder without sources yields an interface library so that
# dependants can already name it.

# Unity build: the sources of a library are compiled a batch at a time, one
# translation unit per batch, so that the Qt and project headers they share
# are parsed once per batch rather than once per source. File-local names
# (anonymous namespaces, static functions) must therefore be unique within
# their library. ORVENA_UNITY=OFF compiles every source on its own.
option(ORVENA_UNITY "Compile each library in batches of sources (unity build)" ON)
set(ORVENA_UNITY_BATCH 8 CACHE STRING "Sources per translation unit of the unity build")

# The libraries take no precompiled header: on the machines this is built on
# loading one costs a compile about what it saves, and a header compiled in
# one clone of the tree matches no other, so the compiler cache would serve
# no other clone. (The tests share one, tests/CMakeLists.txt: their sources
# are mostly headers.)

function(orvena_module target dir)
  cmake_parse_arguments(M "" "" "DEPS;QT;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  foreach(sub ${M_EXCLUDE})
    get_filename_component(skip ${dir}/${sub} ABSOLUTE)
    set(kept)
    foreach(f ${srcs})
      string(FIND "${f}" "${skip}/" at)
      if(NOT at EQUAL 0 AND NOT f STREQUAL skip)
        list(APPEND kept ${f})
      endif()
    endforeach()
    set(srcs ${kept})
  endforeach()
  set(qtlibs)
  foreach(q ${M_QT})
    list(APPEND qtlibs Qt6::${q})
  endforeach()
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${M_DEPS} ${qtlibs})
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
    if(ORVENA_UNITY)
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ORVENA_UNITY_BATCH})
    endif()
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${M_DEPS} ${qtlibs})
  endif()
endfunction()

# orvena_compile_alone(FILES...): sources (relative to the current folder)
# that define a file-local name another source of their library defines too;
# the unity build compiles them on their own.
function(orvena_compile_alone)
  foreach(f ${ARGN})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${f})
      message(FATAL_ERROR "orvena_compile_alone: ${f} is missing")
    endif()
    set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/${f} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()
