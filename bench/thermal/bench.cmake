corvexa_bench(thermal SOURCES ${CMAKE_CURRENT_LIST_DIR}/thermal_bench.cpp
              DEPS core_thermal core_storage core_acquisition core_reports)
