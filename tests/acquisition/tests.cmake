corvexa_test(acquisition DIR ${CMAKE_CURRENT_LIST_DIR} DEPS core_acquisition core_simulator)
