# One static library per subsystem folder keeps the subsystems apart: a test of
# one subsystem links only what that subsystem depends on.
#
#   corvexa_core_module(NAME DIR <src dir> [DEPS ...])
#     core_<NAME>: every *.cpp of the folder except window and dialog files.
#   corvexa_ui_module(NAME DIR <src dir> [DEPS ...])
#     ui_<NAME>: the *_window.cpp and *_dialog.cpp files of the folder (and, for
#     folders under src/ui, every *.cpp).

set(CORVEXA_WARNINGS -Wall -Wextra)

function(corvexa_core_module name)
  cmake_parse_arguments(M "" "DIR" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${M_DIR}/*.cpp ${M_DIR}/*.h ${M_DIR}/*.qrc)
  list(FILTER sources EXCLUDE REGEX "_(window|dialog)\\.(cpp|h)$")
  if(NOT sources)
    # A folder whose first files are still to come.
    add_library(core_${name} INTERFACE)
    target_link_libraries(core_${name} INTERFACE Qt6::Core ${M_DEPS})
    target_include_directories(core_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    set_property(GLOBAL APPEND PROPERTY CORVEXA_CORE_MODULES core_${name})
    return()
  endif()
  add_library(core_${name} STATIC ${sources})
  target_include_directories(core_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(core_${name} PRIVATE ${CORVEXA_WARNINGS})
  target_link_libraries(core_${name} PUBLIC Qt6::Core ${M_DEPS})
  set_property(GLOBAL APPEND PROPERTY CORVEXA_CORE_MODULES core_${name})
endfunction()

function(corvexa_ui_module name)
  cmake_parse_arguments(M "ALL" "DIR" "DEPS" ${ARGN})
  if(M_ALL)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${M_DIR}/*.cpp ${M_DIR}/*.h ${M_DIR}/*.qrc)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${M_DIR}/*_window.cpp ${M_DIR}/*_window.h
         ${M_DIR}/*_dialog.cpp ${M_DIR}/*_dialog.h)
  endif()
  if(NOT sources)
    return()
  endif()
  add_library(ui_${name} STATIC ${sources})
  target_include_directories(ui_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(ui_${name} PRIVATE ${CORVEXA_WARNINGS})
  target_link_libraries(ui_${name} PUBLIC Qt6::Widgets ${M_DEPS})
  set_property(GLOBAL APPEND PROPERTY CORVEXA_UI_MODULES ui_${name})
endfunction()

#   corvexa_test(NAME DIR <tests dir> [UI] DEPS ...)
#     one GoogleTest executable test_<NAME> of every *.cpp in the folder; each
#     test case is registered with CTest on its own. UI tests get a QApplication
#     (offscreen) instead of a QCoreApplication.
function(corvexa_test name)
  cmake_parse_arguments(M "UI" "DIR" "DEPS" ${ARGN})
  if(M_UI AND NOT CORVEXA_WITH_WIDGETS)
    return()
  endif()
  if(M_UI)
    set(main testmain_ui)
  else()
    set(main testmain_core)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${M_DIR}/*.cpp ${M_DIR}/*.h)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_compile_options(test_${name} PRIVATE ${CORVEXA_WARNINGS})
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(test_${name} PRIVATE ${M_DEPS} testsupport ${main} GTest::gtest GTest::gmock)
  gtest_discover_tests(test_${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${name}
      SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
endfunction()
