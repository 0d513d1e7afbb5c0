corvexa_test(storage DIR ${CMAKE_CURRENT_LIST_DIR} DEPS core_storage)
