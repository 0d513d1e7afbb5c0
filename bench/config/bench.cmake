corvexa_bench(config SOURCES ${CMAKE_CURRENT_LIST_DIR}/settings_bench.cpp DEPS core_config)
