# One static library per folder. Sources are picked up from the folder and
# its sub-folders (new files need no edit here); a sub-folder that is a
# library of its own is named in EXCLUDE (relative to the folder) and left
# out. A folder without sources yields an interface library so that
# dependants can already name it.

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
      if(NOT at EQUAL 0)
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
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${M_DEPS} ${qtlibs})
  endif()
endfunction()
