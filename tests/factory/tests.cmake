corvexa_test(factory DIR ${CMAKE_CURRENT_LIST_DIR}
  DEPS core_factory core_acquisition core_simulator)
