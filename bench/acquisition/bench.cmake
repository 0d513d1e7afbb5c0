corvexa_bench(acquisition SOURCES ${CMAKE_CURRENT_LIST_DIR}/acquisition_bench.cpp
              DEPS core_acquisition core_simulator)
