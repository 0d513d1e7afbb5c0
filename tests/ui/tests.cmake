# The main screen's logic without windows, and the windows on the offscreen platform.
corvexa_test(mainscreen DIR ${CMAKE_CURRENT_LIST_DIR}/model
  DEPS core_mainscreen core_config core_storage)
find_package(Qt6 REQUIRED COMPONENTS Test)
corvexa_test(ui DIR ${CMAKE_CURRENT_LIST_DIR} UI
  DEPS ui_main ui_shell core_mainscreen core_acquisition core_simulator core_device Qt6::Test
       ui_reports)
