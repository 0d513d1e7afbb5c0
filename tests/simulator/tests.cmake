corvexa_test(simulator DIR ${CMAKE_CURRENT_LIST_DIR} DEPS core_simulator)
