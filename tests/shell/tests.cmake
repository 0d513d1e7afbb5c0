find_package(Qt6 REQUIRED COMPONENTS Test)
corvexa_test(shell DIR ${CMAKE_CURRENT_LIST_DIR} UI
  DEPS ui_shell core_shell core_storage core_config Qt6::Test)
