# The site set-up windows on the offscreen platform, alone and reached from the
# main screen (whose test fixture they share).
find_package(Qt6 REQUIRED COMPONENTS Test)
corvexa_test(dialogs DIR ${CMAKE_CURRENT_LIST_DIR} UI
  DEPS ui_main ui_dialogs ui_shell core_setup core_mainscreen core_acquisition core_simulator
       core_device Qt6::Test)
if(TARGET test_dialogs)
  target_sources(test_dialogs PRIVATE ${PROJECT_SOURCE_DIR}/tests/ui/main_screen_fixture.cpp)
  target_include_directories(test_dialogs PRIVATE ${PROJECT_SOURCE_DIR}/tests/ui)
endif()
