corvexa_bench(device SOURCES ${CMAKE_CURRENT_LIST_DIR}/device_bench.cpp DEPS core_device)
