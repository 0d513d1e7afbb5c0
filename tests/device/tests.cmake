corvexa_test(device DIR ${CMAKE_CURRENT_LIST_DIR} DEPS core_device)
