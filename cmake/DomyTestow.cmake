# Every test of ctest runs with a home of its own under the build tree,
# tests/domy/<test>: HOME and the XDG folders (configuration, data, state,
# cache, runtime) point there, so that nothing a test or the program under it
# writes (settings, the buffer's state, Qt's file dialog history, the test
# mode's folders) reaches the home of the person who runs the tests. Under
# ctest the launcher below moves the home into the run's folder and makes it
# there, empty, as the test starts (the build's folders the settings name are
# still made by the fixture test dom_testow_przed); dom_testow_przed also takes
# a picture of the home ctest was started with; dom_testow_po, after every other test, fails naming what the run
# added, changed or removed there (tools/dom_testow.py).
#
# Included by the top folder before the tests are added: every add_test of
# the project, wherever it is, goes through the function below, and at the
# end of each folder its tests get their home (a variable a test sets itself
# stays as it set it) and the fixture. The two fixture tests run with the
# environment ctest was started with.
#
# Their temporary files go into a folder of their own (TMPDIR; in memory
# where the machine has a tmpfs for it, so that a database's sync costs
# nothing) inside a folder of the run: every test command goes through
# tools/dom_testow.py uruchom, which makes the test's folder in the folder of
# the ctest process that runs it (orvena-testy-<its PID>-<its start>), and
# removes it after the test when the test left nothing there. The launcher
# also moves the test's home (tests/domy/<test>) and the pre-built databases
# (tests/wzorzec, built by the run's fixture) into that folder of the run,
# under the same names. Two runs of one build at once (or a run and what a
# killed one left) never share a folder, a home or a pre-built database, nor
# remove or rebuild each other's. dom_testow_przed, run by the same ctest, makes
# that folder and removes those of runs whose ctest is gone; dom_testow_po
# names what a test left in it and removes it, so that a run leaves nothing
# in /tmp or /dev/shm, and the check sees only this run's files, whatever
# else the machine runs. A test command run outside ctest (a keyboard test on
# an X server, the server test) gets a folder of its own the same way,
# removed after it; what the test left there is named and fails it. A test
# that sets TMPDIR itself keeps it. The
# embedded Firebird's lock files go into a folder of the build, not the
# machine's shared /tmp/firebird, so that a test process killed while holding
# one of the engine's process-shared mutexes (the user mapping's) stalls only
# this build's later attachments, not every build and program on the machine.
set(ORVENA_LISTA_DOMOW ${CMAKE_BINARY_DIR}/tests/domy.txt)
set(ORVENA_TEST_TMPDIR "" CACHE PATH "Where the tests' temporary folder is made (empty: /dev/shm where writable, else /tmp)")
set(orvena_tmp_baza "${ORVENA_TEST_TMPDIR}")
if(NOT orvena_tmp_baza)
  set(orvena_tmp_baza /tmp)
  if(IS_DIRECTORY /dev/shm)
    execute_process(COMMAND test -w /dev/shm RESULT_VARIABLE shm_closed)
    if(shm_closed EQUAL 0)
      set(orvena_tmp_baza /dev/shm)
    endif()
  endif()
endif()
# Where the runs' folders are made.
set(ORVENA_TEST_TMP "${orvena_tmp_baza}")
find_package(Python3 REQUIRED COMPONENTS Interpreter)
cmake_path(ABSOLUTE_PATH CMAKE_CURRENT_LIST_DIR NORMALIZE OUTPUT_VARIABLE orvena_cmake_dir)
cmake_path(GET orvena_cmake_dir PARENT_PATH orvena_zrodla)
set(ORVENA_DOM_TESTOW ${orvena_zrodla}/tools/dom_testow.py)
set(ORVENA_TEST_FIREBIRD_LOCK ${CMAKE_BINARY_DIR}/tests/firebird-lock)
file(MAKE_DIRECTORY ${ORVENA_TEST_FIREBIRD_LOCK})

function(add_test)
  # add_test(NAME name COMMAND program args...): the command run through the
  # launcher of the test's temporary folder (a program given as a target by
  # its file, which CMake finds only for the first word of a command).
  set(argumenty "${ARGV}")
  list(FIND argumenty COMMAND i)
  list(GET argumenty 0 pierwszy)
  list(GET argumenty 1 nazwa)
  if(pierwszy STREQUAL "NAME" AND i GREATER 1 AND NOT nazwa MATCHES "^dom_testow_")
    math(EXPR j "${i} + 1")
    list(GET argumenty ${j} program)
    if(TARGET ${program})
      get_target_property(rodzaj ${program} TYPE)
      if(rodzaj STREQUAL "EXECUTABLE")
        list(REMOVE_AT argumenty ${j})
        list(INSERT argumenty ${j} "$<TARGET_FILE:${program}>")
      endif()
    endif()
    list(INSERT argumenty ${j} ${Python3_EXECUTABLE} ${ORVENA_DOM_TESTOW} uruchom --tmp ${ORVENA_TEST_TMP} --test ${nazwa}
         --przebiegu ${CMAKE_BINARY_DIR}/tests/domy --przebiegu ${CMAKE_BINARY_DIR}/tests/wzorzec --)
  endif()
  _add_test(${argumenty})
  get_property(zaplanowane DIRECTORY PROPERTY ORVENA_DOMY_ZAPLANOWANE)
  if(NOT zaplanowane)
    set_property(DIRECTORY PROPERTY ORVENA_DOMY_ZAPLANOWANE ON)
    cmake_language(DEFER CALL orvena_domy_testow_folderu)
  endif()
endfunction()

# The homes of the tests of the folder being finished.
function(orvena_domy_testow_folderu)
  get_property(testy DIRECTORY PROPERTY TESTS)
  foreach(t ${testy})
    if(t MATCHES "^dom_testow_")
      continue()
    endif()
    set(dom ${CMAKE_BINARY_DIR}/tests/domy/${t})
    get_test_property(${t} ENVIRONMENT env)
    set(dodaj)
    foreach(para "HOME=${dom}" "XDG_CONFIG_HOME=${dom}/.config" "XDG_DATA_HOME=${dom}/.local/share"
                 "XDG_STATE_HOME=${dom}/.local/state" "XDG_CACHE_HOME=${dom}/.cache" "XDG_RUNTIME_DIR=${dom}/run"
                 "FIREBIRD_LOCK=${ORVENA_TEST_FIREBIRD_LOCK}")
      string(REGEX MATCH "^[A-Z_]+" zmienna "${para}")
      if(NOT "${env}" MATCHES "(^|;)${zmienna}=")
        list(APPEND dodaj "${para}")
      endif()
    endforeach()
    # A test's own TMPDIR is left to it by the launcher.
    if("${env}" MATCHES "(^|;)TMPDIR=")
      list(APPEND dodaj "ORVENA_TEST_WLASNY_TMPDIR=1")
    endif()
    set_property(TEST ${t} APPEND PROPERTY ENVIRONMENT ${dodaj})
    set_property(TEST ${t} APPEND PROPERTY FIXTURES_REQUIRED dom_testow)
    set_property(GLOBAL APPEND PROPERTY ORVENA_DOMY_TESTOW_LISTA ${dom})
  endforeach()
endfunction()

# The list of the homes, for dom_testow_przed, once every folder is finished.
function(orvena_zapisz_liste_domow)
  get_property(domy GLOBAL PROPERTY ORVENA_DOMY_TESTOW_LISTA)
  list(JOIN domy "\n" tekst)
  set(bylo)
  if(EXISTS ${ORVENA_LISTA_DOMOW})
    file(READ ${ORVENA_LISTA_DOMOW} bylo)
  endif()
  if(NOT bylo STREQUAL "${tekst}\n")
    file(WRITE ${ORVENA_LISTA_DOMOW} "${tekst}\n")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL orvena_zapisz_liste_domow)

# orvena_testy_domow(PYTHON): the two fixture tests (run from tests/, where
# Python is found).
function(orvena_testy_domow python)
  set(skrypt ${ORVENA_DOM_TESTOW})
  set(zdjecie ${CMAKE_BINARY_DIR}/tests/dom-startowy.json)
  set(pomin --pomin ${PROJECT_SOURCE_DIR} --pomin ${CMAKE_BINARY_DIR})
  add_test(NAME dom_testow_przed COMMAND ${python} ${skrypt} przed ${zdjecie} --domy ${ORVENA_LISTA_DOMOW}
           --tmp ${ORVENA_TEST_TMP} ${pomin})
  add_test(NAME dom_testow_po COMMAND ${python} ${skrypt} po ${zdjecie} --tmp ${ORVENA_TEST_TMP} ${pomin})
  set_tests_properties(dom_testow_przed PROPERTIES LABELS "unit" TIMEOUT 300 FIXTURES_SETUP dom_testow)
  set_tests_properties(dom_testow_po PROPERTIES LABELS "unit" TIMEOUT 300 FIXTURES_CLEANUP dom_testow)
endfunction()
