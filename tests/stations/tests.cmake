corvexa_test(stations DIR ${CMAKE_CURRENT_LIST_DIR} DEPS core_config core_storage)
