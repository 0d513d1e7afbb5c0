corvexa_test(simulator DIR ${CMAKE_CURRENT_LIST_DIR} DEPS core_simulator)
if(TARGET test_simulator)
  target_compile_definitions(test_simulator PRIVATE
    SIMULATOR_TEST_DATA="${CMAKE_CURRENT_LIST_DIR}/data")
endif()
