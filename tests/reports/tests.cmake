corvexa_test(reports DIR ${CMAKE_CURRENT_LIST_DIR} DEPS core_reports core_storage core_config)
