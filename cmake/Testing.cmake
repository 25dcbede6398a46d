# mrln_add_test(NAME SOURCES... [GUI] [LIBS libs...])
# A GUI test needs an X display; it is labelled "gui" so the test script can run
# those inside the GUI bench (Xvfb, window manager, tray panel, simulator). A
# GLib or GTK warning or critical fails a GUI test.
if(MRLN_BUILD_TESTS AND NOT TARGET mrln_gui_test_support)
  # Compiled once and linked into every GUI test.
  add_library(mrln_gui_test_support OBJECT ${CMAKE_SOURCE_DIR}/tests/support/FailOnGLibWarnings.cpp
                                           ${CMAKE_SOURCE_DIR}/tests/support/XSentinel.cpp)
  target_include_directories(mrln_gui_test_support PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(mrln_gui_test_support PUBLIC PkgConfig::GLIB PkgConfig::GTK PkgConfig::X11 GTest::gtest)
endif()

function(mrln_add_test name)
  if(NOT MRLN_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${T_UNPARSED_ARGUMENTS})
  if(T_GUI)
    # GLib and GTK warnings and criticals fail the test that was running;
    # clicks and drags end with a round trip through the X server. Both are
    # compiled once for all GUI tests.
    target_link_libraries(${name} PRIVATE mrln_gui_test_support)
  endif()
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main ${T_LIBS})
  # Where the tests find built programs and source fixtures, also when a test
  # binary is run by hand outside CTest.
  target_compile_definitions(${name} PRIVATE MRLN_TEST_BUILD_DIR="${CMAKE_BINARY_DIR}"
                                             MRLN_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(T_GUI)
    set(labels gui)
  else()
    set(labels unit)
  endif()
  gtest_discover_tests(${name}
    PROPERTIES LABELS "${labels}"
               ENVIRONMENT "MRLN_BUILD_DIR=${CMAKE_BINARY_DIR}"
    DISCOVERY_TIMEOUT 60)
endfunction()
