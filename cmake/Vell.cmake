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
# A library or test program that links Qt Widgets (directly or through a
# library of ours that does) parses the Qt headers that the client's files
# include once, as a precompiled header: they are most of a client file's
# compile time.
#
# vell_fuzzer(<name> SOURCE <file> [DEPS <targets...>])
#   A libFuzzer target, only when VELL_FUZZ is on.  A target that opens the
#   built dictionary folder finds it through VELL_DATA_DIR.

# The Qt headers that most of the client's files include.
set(VELL_QT_HEADERS
    <QString> <QStringList> <QByteArray> <QList> <QObject> <QFile> <QDir> <QFileInfo>
    <QTimer> <QUrl> <QGuiApplication> <QPainter> <QKeyEvent> <QApplication> <QWidget>
    <QDialog> <QPushButton> <QLabel> <QLineEdit> <QVBoxLayout> <QHBoxLayout>
    <QCheckBox> <QComboBox> <QMenu> <QListWidget> <QPlainTextEdit>)

# Precompiles a target's headers. GCC's precompiled headers are not safe
# behind ccache: a cached .gch restored for another checkout can crash the
# compiler (or silently re-include headers), so a GCC build through ccache
# parses the headers in each file instead. Clang's are checked on use.
function(vell_precompile_headers name)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_LAUNCHER)
    return()
  endif()
  target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

# Whether one of deps is Qt Widgets or a library of ours that links it; such
# a library is marked VELL_QT_WIDGETS.
function(vell_links_qt_widgets out)
  set(found OFF)
  foreach(dep ${ARGN})
    if(dep STREQUAL "Qt6::Widgets")
      set(found ON)
    elseif(TARGET ${dep} AND NOT dep MATCHES "::")
      get_target_property(marked ${dep} VELL_QT_WIDGETS)
      if(marked)
        set(found ON)
      endif()
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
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
  vell_links_qt_widgets(widgets ${ARG_DEPS})
  if(widgets)
    set_target_properties(${name} PROPERTIES VELL_QT_WIDGETS ON)
    vell_precompile_headers(${name} ${VELL_QT_HEADERS})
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
  set(pch <gtest/gtest.h> <gmock/gmock.h> <string> <vector>)
  vell_links_qt_widgets(widgets ${ARG_DEPS})
  if(widgets)
    list(APPEND pch ${VELL_QT_HEADERS})
    if("Qt6::Test" IN_LIST ARG_DEPS)
      list(APPEND pch <QTest> <QSignalSpy>)
    endif()
  endif()
  vell_precompile_headers(${name} ${pch})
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
  set(pch <gtest/gtest.h> <QTest> <QSignalSpy> <QString> <QByteArray> <QDBusConnection>
          <QDBusInterface> <QDBusReply>)
  vell_links_qt_widgets(widgets ${ARG_LIBS})
  if(widgets)
    list(APPEND pch ${VELL_QT_HEADERS})
  endif()
  vell_precompile_headers(${name} ${pch})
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
