corvexa_test(backup DIR ${CMAKE_CURRENT_LIST_DIR} DEPS core_backup core_simulator)
# The retrieval and data maintenance windows on the offscreen platform.
corvexa_test(backup_ui DIR ${CMAKE_CURRENT_LIST_DIR}/ui UI
  DEPS ui_backup ui_storage core_backup core_simulator)
