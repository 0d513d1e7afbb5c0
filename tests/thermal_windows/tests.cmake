# The thermal control's parts of the report windows, on the offscreen platform:
# the maturity curves of the curve window.
find_package(Qt6 REQUIRED COMPONENTS Test)
corvexa_test(thermal_windows DIR ${CMAKE_CURRENT_LIST_DIR} UI
  DEPS ui_reports core_thermal core_reports core_storage core_config Qt6::Test)
