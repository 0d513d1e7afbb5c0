corvexa_test(config DIR ${CMAKE_CURRENT_LIST_DIR} DEPS core_config)
