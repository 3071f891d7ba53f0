# area_library(NAME [DEPS ...] [PRIVATE_DEPS ...] [PCH core|gui] [EXCLUDE folder ...])
# One static library per area folder: every .cpp below the calling folder (recursively) belongs to
# it, so adding a source file needs no edit here. A program's main.cpp is left to the executable,
# and so are the EXCLUDE subfolders, which build targets of their own.
# DEPS are the areas and packages whose headers the area's own headers include; PRIVATE_DEPS those
# used only inside its sources. Which area may include which is checked by scripts/check-includes.py.
function(area_library name)
  cmake_parse_arguments(ARG "" "PCH" "DEPS;PRIVATE_DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  foreach(folder ${ARG_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "/${folder}/")
  endforeach()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  area_precompiled_headers(${name} ${ARG_PCH})
  set_property(GLOBAL APPEND PROPERTY MRR_AREA_LIBRARIES ${name})
endfunction()

# The Qt (and other heavy) headers every source parses, precompiled once for the whole build: one
# header for the areas without widgets (core), one for those with them (gui), one for the test programs
# (tests). Each target reuses one of them, so a build compiles three instead of one per target.
set(MRR_PCH_CORE <QString> <QStringList> <QVariant> <QList> <QHash> <QDate> <QDateTime> <vector> <memory>
    <functional> <optional>)
set(MRR_PCH_GUI ${MRR_PCH_CORE} <QWidget> <QDialog> <QLabel> <QLineEdit> <QComboBox> <QPushButton>
    <QPainter> <QApplication>)

# precompiled_header_target(KIND LIBRARIES... HEADERS...): the target whose header the KIND reuses.
function(precompiled_header_target kind)
  cmake_parse_arguments(ARG "" "" "LIBRARIES;HEADERS" ${ARGN})
  if(MRR_USE_PCH)
    add_library(pch_${kind} STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
    target_link_libraries(pch_${kind} PRIVATE ${ARG_LIBRARIES})
    target_precompile_headers(pch_${kind} PRIVATE ${ARG_HEADERS})
  endif()
endfunction()
# A header is used only by compiles that define what its own compile defined: each kind is made with
# the fewest Qt modules of the targets that reuse it (the map control links no PrintSupport), since a
# module defined beside it (QT_PRINTSUPPORT_LIB ...) that its headers never test does no harm.
precompiled_header_target(core LIBRARIES Qt6::Core Qt6::Sql HEADERS ${MRR_PCH_CORE})
precompiled_header_target(gui LIBRARIES Qt6::Widgets Qt6::Sql HEADERS ${MRR_PCH_GUI})

# area_precompiled_headers(TARGET [KIND]): the target reuses the header of KIND (none without one).
function(area_precompiled_headers name)
  if(MRR_USE_PCH AND ARGV1)
    target_precompile_headers(${name} REUSE_FROM pch_${ARGV1})
  endif()
endfunction()

# area_tests(NAME DIR FOLDER [SHARDS N] [ALONE filter] [SERIAL filter] DEPS ...)
# One test executable per area library; its tests live in the tests/ folder that mirrors the area
# (FOLDER, relative to the calling folder), every .cpp in it a GoogleTest source. ctest runs the
# program as N shards (default 2; GoogleTest splits the tests among them), so that it starts a
# handful of times instead of once per test: a start loads Qt, the print fonts and the GIS libraries.
# A shard may take longer than ctest's default timeout on a loaded machine: the fault tests start a
# child program for every write or boundary they fail.
# The tests that ALONE names (a GoogleTest filter) run in a process of their own: they change what a
# library keeps for the life of the process (unixODBC keeps the first ini folders it was given).
# The tests that SERIAL names run in a process of their own while no other test runs: they stop and
# start the test server that every other test shares.
function(area_tests name)
  cmake_parse_arguments(ARG "" "DIR;SHARDS;ALONE;SERIAL" "DEPS" ${ARGN})
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 2)
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} testsupport GTest::gtest GTest::gmock)
  area_precompiled_headers(${name} tests)
  set(environment "QT_QPA_PLATFORM=offscreen;MRR_STAGE_DIR=${STAGE_DIR};MRR_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  set(apart "")
  if(ARG_ALONE)
    add_test(NAME ${name}/alone COMMAND ${name} --gtest_filter=${ARG_ALONE})
    set_tests_properties(${name}/alone PROPERTIES ENVIRONMENT "${environment}")
    list(APPEND apart ${ARG_ALONE})
  endif()
  if(ARG_SERIAL)
    add_test(NAME ${name}/serial COMMAND ${name} --gtest_filter=${ARG_SERIAL})
    set_tests_properties(${name}/serial PROPERTIES ENVIRONMENT "${environment}" RUN_SERIAL TRUE)
    list(APPEND apart ${ARG_SERIAL})
  endif()
  set(shard_filter "")
  if(apart)
    list(JOIN apart ":" apart_filter)
    set(shard_filter ";GTEST_FILTER=-${apart_filter}")
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${name}/${shard} COMMAND ${name})
    set_tests_properties(${name}/${shard} PROPERTIES
      ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}${shard_filter}"
      COST ${ARG_SHARDS} TIMEOUT 1500)
  endforeach()
endfunction()

# area_program(NAME LIBRARY...): the executable made of the folder's main.cpp, staged into the program folder.
function(area_program name)
  add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  target_link_libraries(${name} PRIVATE ${ARGN})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${STAGE_DIR})
endfunction()

# all_libraries_program(NAME): an executable that links every object of every area library (whole
# archives), so that a name defined in two libraries fails the link at once instead of being resolved
# by whichever object the linker met first.
function(all_libraries_program name)
  get_property(libraries GLOBAL PROPERTY MRR_AREA_LIBRARIES)
  add_executable(${name} ${ARGN})
  # The archives are named once whole, ahead of everything, and linked again as usual for the
  # libraries they need themselves.
  set(archives)
  foreach(library IN LISTS libraries)
    list(APPEND archives "$<TARGET_FILE:${library}>")
  endforeach()
  target_link_options(${name} PRIVATE "LINKER:--whole-archive" ${archives} "LINKER:--no-whole-archive")
  target_link_libraries(${name} PRIVATE ${libraries})
endfunction()
