corvexa_bench(simulator SOURCES ${CMAKE_CURRENT_LIST_DIR}/simulator_bench.cpp DEPS core_simulator)
