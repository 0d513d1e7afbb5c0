find_package(Qt6 REQUIRED COMPONENTS Test)
corvexa_test(report_windows DIR ${CMAKE_CURRENT_LIST_DIR} UI
  DEPS ui_reports core_reports core_storage core_config Qt6::Test Qt6::PrintSupport)
