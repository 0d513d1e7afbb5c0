corvexa_test(backup DIR ${CMAKE_CURRENT_LIST_DIR} DEPS core_backup core_simulator)
