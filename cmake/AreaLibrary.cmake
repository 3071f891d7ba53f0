# area_library(NAME [DEPS ...] [PRIVATE_DEPS ...] [PCH ...] [EXCLUDE folder ...])
# One static library per area folder: every .cpp below the calling folder (recursively) belongs to
# it, so adding a source file needs no edit here. A program's main.cpp is left to the executable,
# and so are the EXCLUDE subfolders, which build targets of their own.
# DEPS are the areas and packages whose headers the area's own headers include; PRIVATE_DEPS those
# used only inside its sources. Which area may include which is checked by scripts/check-includes.py.
function(area_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;PCH;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  foreach(folder ${ARG_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "/${folder}/")
  endforeach()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  area_precompiled_headers(${name} ${ARG_PCH})
endfunction()

# The Qt (and other heavy) headers every source of a target parses, compiled once per target.
set(MRR_PCH_CORE <QString> <QStringList> <QVariant> <QList> <QHash> <QDate> <QDateTime> <vector> <memory>
    <functional> <optional>)
set(MRR_PCH_GUI ${MRR_PCH_CORE} <QWidget> <QDialog> <QLabel> <QLineEdit> <QComboBox> <QPushButton>
    <QPainter> <QApplication>)
function(area_precompiled_headers name)
  if(MRR_USE_PCH AND ARGN)
    target_precompile_headers(${name} PRIVATE ${ARGN})
  endif()
endfunction()

# area_tests(NAME DIR FOLDER DEPS ...)
# One test executable per area library; its tests live in the tests/ folder that mirrors the area
# (FOLDER, relative to the calling folder), every .cpp in it a GoogleTest source.
function(area_tests name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} testsupport GTest::gtest GTest::gmock)
  area_precompiled_headers(${name} ${MRR_PCH_GUI} <gtest/gtest.h>)
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;MRR_STAGE_DIR=${STAGE_DIR};MRR_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# area_program(NAME LIBRARY...): the executable made of the folder's main.cpp, staged into the program folder.
function(area_program name)
  add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  target_link_libraries(${name} PRIVATE ${ARGN})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${STAGE_DIR})
endfunction()
