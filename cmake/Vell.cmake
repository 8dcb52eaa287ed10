# Helpers shared by every folder's CMakeLists.txt.
#
# vell_library(<name> [DEPS <targets...>] [SUBDIRS <folders...>])
#   A static library of every *.cc in the calling folder and in each of its
#   SUBDIRS (tests/ and fuzz/ are separate).  Include paths are relative to the
#   repository root, so code says #include "lexicon/base/hash_table.h".  Every
#   fuzz/fuzz_<x>.cc of the folder or of a subfolder becomes a libFuzzer target
#   fuzz_<x> linked with the library (VELL_FUZZ only).
#
# vell_tests(<name> [DEPS <targets...>] [LABELS <labels...>] [DIR <folder>]
#            [SUBDIRS <folders...>] [ENVIRONMENT <VAR=value...>])
#   One GoogleTest program of every tests/*.cc of the calling folder and of
#   each of its SUBDIRS (or of every *.cc in DIR, relative to the folder, e.g.
#   tests/threads), registered with CTest under the given labels (default
#   "unit") and with the given environment: one CTest test per test case, or
#   one per program with VELL_WHOLE_TEST_PROGRAMS.  Fixtures are found through
#   VELL_SOURCE_DIR, VELL_BINARY_DIR and VELL_DATA_DIR (the built dictionary
#   folder).
#
# vorn_bus_test(<name> SOURCE <file> WORK <folder> TIMEOUT <seconds>
#               [LIBS <targets...>] [DEPENDS <targets...>])
#   A test program that client/app/integration/run_vorn_bus_test.sh runs on
#   a private session bus which starts the built vellsrv by its name, with
#   vorn and the built dictionaries at hand; WORK is its folder in the build.
#
# Libraries, test programs and bus tests parse the headers that most of their
# files include once, as a precompiled header shared by every target of one
# kind (see vell_shared_pch): the standard headers, the test headers, and the
# client's Qt headers for a target that links Qt (directly or through a
# library of ours that does).  They are most of a file's compile time.
#
# vell_fuzzer(<name> SOURCE <file> [DEPS <targets...>])
#   A libFuzzer target, only when VELL_FUZZ is on.  A target that opens the
#   built dictionary folder finds it through VELL_DATA_DIR.
#
# vell_fuzz_seeds(<name> [DEPS <targets...>] [SUBDIRS <folders...>])
#   The seed program of a top folder (only when VELL_FUZZ is on): every
#   fuzz/seeds_*.cc of the calling folder and of each of its SUBDIRS, one of
#   which has the main (see platform/fuzz_seeds.h).  scripts/test.sh runs it
#   into build/<preset>/fuzz-seeds before the fuzz targets.  It finds fixtures
#   through VELL_SOURCE_DIR and VELL_DATA_DIR.

# The Qt headers that most of the client's files include.
set(VELL_QT_HEADERS
    <QString> <QStringList> <QByteArray> <QList> <QObject> <QFile> <QDir> <QFileInfo>
    <QTimer> <QUrl> <QGuiApplication> <QPainter> <QKeyEvent> <QApplication> <QWidget>
    <QDialog> <QPushButton> <QLabel> <QLineEdit> <QVBoxLayout> <QHBoxLayout>
    <QCheckBox> <QComboBox> <QMenu> <QListWidget> <QPlainTextEdit>)

# Whether one of deps is a Qt module or a library of ours that links one;
# such a library is marked VELL_QT.
function(vell_links_qt out)
  set(found OFF)
  foreach(dep ${ARGN})
    if(dep MATCHES "^Qt6::")
      set(found ON)
    elseif(TARGET ${dep} AND NOT dep MATCHES "::")
      get_target_property(marked ${dep} VELL_QT)
      if(marked)
        set(found ON)
      endif()
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The standard headers that most files include, and those of the tests.
set(VELL_STD_HEADERS
    <algorithm> <array> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <functional>
    <memory> <string> <string_view> <utility> <vector>)
set(VELL_TEST_HEADERS <gtest/gtest.h> <gmock/gmock.h> <filesystem> <fstream> <map> <set>)

# Gives target name the precompiled header of its kind, one for all targets of
# that kind in place of one each:
#   lib     a library without Qt: the standard headers
#   qtlib   a library that links Qt: those and the client's Qt headers
#   test    a test program without Qt: the standard and the test headers
#   qttest  a test program that links Qt (bus tests too): all of them, with
#           QTest's and the bus's
# Clang takes a precompiled header only into a compile whose optimisation,
# sanitizers and position independence are those it was made with, and whose
# macros do not define otherwise one that it saw.  So each kind's header is
# compiled by a target of its own, vell_pch_<kind>, with a kind's flags: the
# tests' -O0 and folders, Qt's position independence.  Its Qt test headers
# come without the test library's per-folder macros (QT_TESTCASE_BUILDDIR).
# GCC's precompiled headers are not safe behind ccache: a cached .gch restored
# for another checkout can crash the compiler (or silently re-include
# headers), so a GCC build through ccache parses the headers in each file
# instead.  Clang's are checked on use.
function(vell_shared_pch name kind)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_LAUNCHER)
    return()
  endif()
  set(donor vell_pch_${kind})
  if(NOT TARGET ${donor})
    set(src "${PROJECT_BINARY_DIR}/vell_pch/${kind}.cc")
    if(NOT EXISTS "${src}")
      file(WRITE "${src}" "// The compile that makes the shared precompiled header.\n")
    endif()
    add_library(${donor} OBJECT "${src}")
    set(headers ${VELL_STD_HEADERS})
    if(kind MATCHES "test$")
      target_link_libraries(${donor} PRIVATE GTest::gtest GTest::gmock)
      target_compile_options(${donor} PRIVATE -O0)
      target_compile_definitions(${donor} PRIVATE
        VELL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        VELL_BINARY_DIR="${PROJECT_BINARY_DIR}"
        VELL_DATA_DIR="${PROJECT_BINARY_DIR}/data/dict")
      list(APPEND headers ${VELL_TEST_HEADERS})
    endif()
    if(kind MATCHES "^qt")
      find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets)
      target_link_libraries(${donor} PRIVATE Qt6::Widgets)
      list(APPEND headers ${VELL_QT_HEADERS})
    endif()
    if(kind STREQUAL "qttest")
      find_package(Qt6 6.4 REQUIRED COMPONENTS Test DBus)
      target_include_directories(${donor} PRIVATE
        $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>
        $<TARGET_PROPERTY:Qt6::DBus,INTERFACE_INCLUDE_DIRECTORIES>)
      target_compile_definitions(${donor} PRIVATE QT_TESTLIB_LIB QT_DBUS_LIB)
      list(APPEND headers <QTest> <QSignalSpy> <QDBusConnection> <QDBusInterface> <QDBusReply>)
    endif()
    target_precompile_headers(${donor} PRIVATE ${headers})
  endif()
  target_precompile_headers(${name} REUSE_FROM ${donor})
endfunction()

function(vell_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SUBDIRS" ${ARGN})
  set(srcs "")
  set(fuzzers "")
  foreach(dir "." ${ARG_SUBDIRS})
    file(GLOB dir_srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cc")
    file(GLOB dir_fuzzers CONFIGURE_DEPENDS
         "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/fuzz/fuzz_*.cc")
    list(APPEND srcs ${dir_srcs})
    list(APPEND fuzzers ${dir_fuzzers})
  endforeach()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
  vell_links_qt(qt ${ARG_DEPS})
  if(qt)
    set_target_properties(${name} PROPERTIES VELL_QT ON)
    vell_shared_pch(${name} qtlib)
  else()
    vell_shared_pch(${name} lib)
  endif()
  foreach(src ${fuzzers})
    get_filename_component(target ${src} NAME_WE)
    vell_fuzzer(${target} SOURCE ${src} DEPS ${name})
  endforeach()
endfunction()

function(vell_tests name)
  if(NOT VELL_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "DIR" "DEPS;LABELS;SUBDIRS;ENVIRONMENT" ${ARGN})
  set(dirs "${ARG_DIR}")
  if(NOT ARG_DIR)
    set(dirs tests)
    foreach(sub ${ARG_SUBDIRS})
      list(APPEND dirs "${sub}/tests")
    endforeach()
  endif()
  set(srcs "")
  foreach(dir ${dirs})
    file(GLOB dir_srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cc")
    list(APPEND srcs ${dir_srcs})
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # The test headers are large and every test file includes them.
  vell_links_qt(qt ${ARG_DEPS})
  if(qt)
    vell_shared_pch(${name} qttest)
  else()
    vell_shared_pch(${name} test)
  endif()
  # The tests' own code is compiled without optimisation, which takes a third
  # less time; the code under test keeps the build's flags and sanitizers.
  target_compile_options(${name} PRIVATE -O0)
  target_compile_definitions(${name} PRIVATE
    VELL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VELL_BINARY_DIR="${PROJECT_BINARY_DIR}"
    VELL_DATA_DIR="${PROJECT_BINARY_DIR}/data/dict")
  set(labels ${ARG_LABELS})
  if(NOT labels)
    set(labels unit)
  endif()
  # Scratch files of the tests stay inside this build, so that two builds
  # (presets, checkouts) testing side by side never share one.
  set(scratch "${PROJECT_BINARY_DIR}/test-scratch")
  file(MAKE_DIRECTORY "${scratch}")
  # A whole program runs all its cases in its time.
  set(timeout 300)
  if(VELL_WHOLE_TEST_PROGRAMS)
    set(timeout 1800)
  endif()
  set(properties LABELS "${labels}" TIMEOUT ${timeout} ENVIRONMENT_MODIFICATION
                 "TEST_TMPDIR=set:${scratch}")
  if(ARG_ENVIRONMENT)
    list(APPEND properties ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
  if(VELL_WHOLE_TEST_PROGRAMS)
    # One process per program: each test case in a process of its own costs
    # a sanitized program's start a thousand times over.
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ${properties})
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
  endif()
endfunction()

function(vorn_bus_test name)
  cmake_parse_arguments(ARG "" "SOURCE;WORK;TIMEOUT" "LIBS;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCE})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test GTest::gtest)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  # The bus tests drive vorn from outside: their own code is compiled as the
  # unit tests' is, without optimisation and with the test headers parsed once.
  target_compile_options(${name} PRIVATE -O0)
  vell_shared_pch(${name} qttest)
  add_dependencies(${name} vorn vellsrv)
  foreach(dependency grammar_data feature_data system_dictionary_data number_units_data
                     ${ARG_DEPENDS})
    if(TARGET ${dependency})
      add_dependencies(${name} ${dependency})
    endif()
  endforeach()
  add_test(NAME ${name}
    COMMAND "${PROJECT_SOURCE_DIR}/client/app/integration/run_vorn_bus_test.sh"
            "$<TARGET_FILE:vellsrv>" "$<TARGET_FILE:vorn>" "$<TARGET_FILE:${name}>"
            "${CMAKE_CURRENT_BINARY_DIR}/${ARG_WORK}" "${PROJECT_BINARY_DIR}/data/dict")
  set_tests_properties(${name} PROPERTIES LABELS "integration" TIMEOUT ${ARG_TIMEOUT})
endfunction()

function(vell_fuzzer name)
  if(NOT VELL_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "SOURCE" "DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCE})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_compile_definitions(${name} PRIVATE
    VELL_DATA_DIR="${PROJECT_BINARY_DIR}/data/dict")
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_property(GLOBAL APPEND PROPERTY VELL_FUZZERS ${name})
endfunction()

function(vell_fuzz_seeds name)
  if(NOT VELL_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPS;SUBDIRS" ${ARGN})
  set(srcs "")
  foreach(dir "." ${ARG_SUBDIRS})
    file(GLOB dir_srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/fuzz/seeds_*.cc")
    list(APPEND srcs ${dir_srcs})
  endforeach()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_compile_definitions(${name} PRIVATE
    VELL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VELL_DATA_DIR="${PROJECT_BINARY_DIR}/data/dict")
endfunction()
