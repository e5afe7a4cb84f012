# File-local names two sources of one unity target define are refused before
# the compiler meets them in one batch (tools/nazwy_lokalne.py): at the
# configuration, which fails naming them, and in a build step every unity
# target waits for, run again whenever one of the sources it reads, or the
# list of them, has changed since (a name added to a source already
# configured). The list of each target's batch sources is written at the
# configuration (nazwy_lokalne/cele.txt in the build folder, rewritten only
# when it changes); the step keeps the names read per source in
# nazwy_lokalne/pamiec.json, so a build after one changed source reads that
# source again only.
#
# orvena_nazwy_lokalne(): called once every target is declared (at the end of
# the top CMakeLists.txt). Without Python the check is left out with a note.

set(ORVENA_NAZWY_LOKALNE_SKRYPT ${CMAKE_CURRENT_LIST_DIR}/../tools/nazwy_lokalne.py)

# The unity targets of DIR and its sub-folders into the global property
# ORVENA_CELE_ZBIORCZE.
function(_orvena_cele_zbiorcze dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    get_target_property(unity ${t} UNITY_BUILD)
    if(unity AND type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      set_property(GLOBAL APPEND PROPERTY ORVENA_CELE_ZBIORCZE ${t})
    endif()
  endforeach()
  get_property(subs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(s ${subs})
    _orvena_cele_zbiorcze(${s})
  endforeach()
endfunction()

function(orvena_nazwy_lokalne)
  find_package(Python3 COMPONENTS Interpreter)
  if(NOT Python3_Interpreter_FOUND)
    message(STATUS "Bez Pythona: nazwy lokalne partii budowania zbiorczego nie są sprawdzane przed kompilacją")
    return()
  endif()
  set_property(GLOBAL PROPERTY ORVENA_CELE_ZBIORCZE)
  _orvena_cele_zbiorcze(${CMAKE_SOURCE_DIR})
  get_property(cele GLOBAL PROPERTY ORVENA_CELE_ZBIORCZE)
  # The C++ sources CMake puts into each target's batches.
  set(lista "")
  set(wszystkie)
  foreach(t ${cele})
    get_target_property(srcs ${t} SOURCES)
    get_target_property(katalog ${t} SOURCE_DIR)
    foreach(src ${srcs})
      if(NOT src MATCHES "\\.(cpp|cxx|cc)$" OR src MATCHES "^\\$<")
        continue()
      endif()
      get_source_file_property(pomin ${src} TARGET_DIRECTORY ${t} SKIP_UNITY_BUILD_INCLUSION)
      get_source_file_property(generowany ${src} TARGET_DIRECTORY ${t} GENERATED)
      if(pomin OR generowany)
        continue()
      endif()
      get_filename_component(src ${src} ABSOLUTE BASE_DIR ${katalog})
      string(APPEND lista "${t}\t${src}\n")
      list(APPEND wszystkie ${src})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES wszystkie)
  set(folder ${CMAKE_BINARY_DIR}/nazwy_lokalne)
  set(plik ${folder}/cele.txt)
  set(pamiec ${folder}/pamiec.json)
  # (rewritten only when it changes: the build step depends on it)
  file(CONFIGURE OUTPUT ${plik} CONTENT "${lista}" @ONLY)
  set(polecenie ${ORVENA_NAZWY_LOKALNE_SKRYPT} --cele ${plik} ${CMAKE_SOURCE_DIR} --pamiec ${pamiec})
  execute_process(COMMAND ${Python3_EXECUTABLE} ${polecenie}
    RESULT_VARIABLE kod OUTPUT_VARIABLE wyjscie ERROR_VARIABLE bledy)
  if(NOT kod EQUAL 0)
    message(FATAL_ERROR "${wyjscie}${bledy}")
  endif()
  set(stempel ${folder}/sprawdzone)
  add_custom_command(OUTPUT ${stempel}
    COMMAND ${Python3_EXECUTABLE} ${polecenie}
    COMMAND ${CMAKE_COMMAND} -E touch ${stempel}
    DEPENDS ${ORVENA_NAZWY_LOKALNE_SKRYPT} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../tools/ciche_wyjatki.py
      ${plik} ${wszystkie}
    COMMENT "Nazwy lokalne partii budowania zbiorczego (tools/nazwy_lokalne.py)"
    VERBATIM)
  add_custom_target(nazwy_lokalne_partii DEPENDS ${stempel})
  foreach(t ${cele})
    add_dependencies(${t} nazwy_lokalne_partii)
  endforeach()
endfunction()
