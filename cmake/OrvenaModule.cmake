# One static library per folder. Sources are picked up from the folder and
# its sub-folders (new files need no edit here); a sub-folder that is a
# library of its own, or a source built into something else, is named in
# EXCLUDE (relative to the folder) and left out. A folder without sources yields an interface library so that
# dependants can already name it.

# Unity build: the sources of a library are compiled a batch at a time, one
# translation unit per batch, so that the Qt and project headers they share
# are parsed once per batch rather than once per source. File-local names
# (anonymous namespaces, static functions) must therefore be unique within
# their library (cmake/NazwyLokalne.cmake checks it before the compiler).
# ORVENA_UNITY=OFF compiles every source on its own.
option(ORVENA_UNITY "Compile each library in batches of sources (unity build)" ON)
set(ORVENA_UNITY_BATCH 8 CACHE STRING "Sources per translation unit of the unity build")

# The libraries take no precompiled header: on the machines this is built on
# loading one costs a compile about what it saves, and a header compiled in
# one clone of the tree matches no other, so the compiler cache would serve
# no other clone. (The tests share one, tests/CMakeLists.txt: their sources
# are mostly headers.)

#
# FILES takes only some sources of the folder: sub-folders (everything under
# them) and file patterns (a `*` within one folder), relative to the folder.
# The sources a library takes so are left out of every library declared after
# it over a folder holding them: the windows of a subsystem are a library of
# their own over the subsystem's folder, declared before its engine, which
# takes the rest, a new source wherever it lies included.
function(orvena_module target dir)
  cmake_parse_arguments(M "" "" "DEPS;QT;EXCLUDE;FILES" ${ARGN})
  if(M_FILES)
    set(srcs)
    foreach(w ${M_FILES})
      if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${w})
        file(GLOB_RECURSE jest CONFIGURE_DEPENDS ${dir}/${w}/*.cpp ${dir}/${w}/*.h ${dir}/${w}/*.qrc)
      else()
        file(GLOB jest CONFIGURE_DEPENDS ${dir}/${w})
      endif()
      if(NOT jest)
        message(FATAL_ERROR "orvena_module(${target}): ${dir}/${w} names no file")
      endif()
      list(APPEND srcs ${jest})
    endforeach()
    list(REMOVE_DUPLICATES srcs)
    get_property(wziete GLOBAL PROPERTY ORVENA_WZIETE)
    foreach(f ${srcs})
      if(f IN_LIST wziete)
        message(FATAL_ERROR "orvena_module(${target}): ${f} is in a library declared before: declare ${target} first")
      endif()
    endforeach()
    set_property(GLOBAL APPEND PROPERTY ORVENA_ZAJETE ${srcs})
  else()
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
      ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
    get_property(zajete GLOBAL PROPERTY ORVENA_ZAJETE)
    if(zajete)
      list(REMOVE_ITEM srcs ${zajete})
    endif()
  endif()
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  set_property(GLOBAL APPEND PROPERTY ORVENA_WZIETE ${srcs})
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

# orvena_bez_widzetow(TARGETS...): engine libraries, which link no Qt Widgets
# (nor Qt PrintSupport), itself or through the libraries they link. Qt's
# common include folder still lets <QtWidgets/QDialog> be found, so these
# libraries see a folder of their own first whose QtWidgets/qtwidgetsglobal.h
# and QtPrintSupport/qtprintsupportglobal.h, which every header of those
# modules includes, stop the compile with the reason.
function(orvena_bez_widzetow)
  foreach(t ${ARGN})
    target_include_directories(${t} BEFORE PRIVATE ${PROJECT_SOURCE_DIR}/cmake/bez-widzetow)
  endforeach()
endfunction()
