# The curve engine (drawn on pictures, so it needs a GUI application) and the
# curve window on the offscreen platform.
find_package(Qt6 REQUIRED COMPONENTS Test PrintSupport)
corvexa_test(curves DIR ${CMAKE_CURRENT_LIST_DIR} UI
  DEPS ui_reports core_reports core_storage core_config Qt6::Test Qt6::PrintSupport)
