corvexa_bench(storage SOURCES ${CMAKE_CURRENT_LIST_DIR}/storage_bench.cpp DEPS core_storage)
