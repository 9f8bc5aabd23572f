# Precompiled headers: the standard and test-library headers nearly every test file includes, and
# the Qt headers of the views. Each test suite compiles its own; the Qt Test programs (one source
# file each, same flags) share one.
set(RIGWELL_TEST_PCH <gtest/gtest.h> <gmock/gmock.h> <algorithm> <cstdint> <functional> <map> <memory>
  <optional> <string> <vector>)
set(RIGWELL_QT_PCH <QObject> <QString> <QWidget> <QDialog> <QLabel> <QLineEdit> <QPushButton>
  <QCheckBox> <QComboBox> <QListWidget> <QTreeWidget> <QBoxLayout> <QGridLayout> <QTimer>
  <string> <vector> <memory> <functional>)

# rigwell_test_suite(<name> SOURCES_DIR <dir> LIBS <targets>...)
# One GoogleTest executable per folder of tests/, discovered into ctest.
function(rigwell_test_suite name)
  cmake_parse_arguments(ARG "" "SOURCES_DIR" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_SOURCES_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE ${ARG_LIBS} rigwell_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(test_${name} PRIVATE
    RIGWELL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    RIGWELL_BINARY_DIR="${PROJECT_BINARY_DIR}")
  target_precompile_headers(test_${name} PRIVATE ${RIGWELL_TEST_PCH})
  rigwell_strict_warnings(test_${name})
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
