# One static library per folder. Sources are picked up from the folder and
# its sub-folders (new files need no edit here); a sub-folder that is a
# library of its own is named in EXCLUDE (relative to the folder) and left
# out. A folder without sources yields an interface library so that
# dependants can already name it.

# Precompiled headers: the Qt and standard headers most sources include.
# They are compiled once (target orvena_pch) and reused by every library
# that links Qt Widgets; a library without Widgets compiles the Core part
# for itself. GCC takes a precompiled header only where the macros it saw
# are defined alike, so the donor is given just the definitions every user
# has (Qt Core, Gui, Widgets, and QT_NO_DEBUG outside debug builds).
set(ORVENA_PCH_CORE
  <QString> <QStringList> <QVariant> <QVector> <QList> <QHash> <QMap> <QSet>
  <QDate> <QDateTime> <QObject> <QPointer> <QFile> <QFileInfo> <QDir> <QRegularExpression>
  <QCoreApplication> <memory> <vector> <functional> <optional> <algorithm> <cmath>)
set(ORVENA_PCH_HEADERS ${ORVENA_PCH_CORE}
  <QApplication> <QWidget> <QDialog> <QLabel> <QVBoxLayout> <QHBoxLayout> <QGridLayout>
  <QPushButton> <QToolButton> <QLineEdit> <QCheckBox> <QComboBox> <QHeaderView> <QTabWidget>
  <QTableWidget> <QPlainTextEdit> <QKeyEvent> <QMenu>)

file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/orvena_pch.cpp CONTENT "// Donor of the shared precompiled header.\n")
add_library(orvena_pch STATIC ${CMAKE_BINARY_DIR}/orvena_pch.cpp)
target_link_libraries(orvena_pch PRIVATE Qt6::Widgets)
target_precompile_headers(orvena_pch PRIVATE ${ORVENA_PCH_HEADERS})

# Whether a module links Qt Widgets, itself or through a module below it.
function(orvena_links_widgets out qt deps)
  set(w OFF)
  if("Widgets" IN_LIST qt)
    set(w ON)
  endif()
  foreach(d ${deps})
    if(TARGET ${d})
      get_target_property(dw ${d} ORVENA_WIDGETS)
      if(dw)
        set(w ON)
      endif()
    endif()
  endforeach()
  set(${out} ${w} PARENT_SCOPE)
endfunction()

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
  orvena_links_widgets(widgets "${M_QT}" "${M_DEPS}")
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${M_DEPS} ${qtlibs})
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
    if(widgets)
      target_precompile_headers(${target} REUSE_FROM orvena_pch)
    else()
      list(LENGTH srcs nsrc)
      if(nsrc GREATER 6)
        target_precompile_headers(${target} PRIVATE ${ORVENA_PCH_CORE})
      endif()
    endif()
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${M_DEPS} ${qtlibs})
  endif()
  set_target_properties(${target} PROPERTIES ORVENA_WIDGETS ${widgets})
endfunction()
