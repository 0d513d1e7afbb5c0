corvexa_bench(maintenance SOURCES ${CMAKE_CURRENT_LIST_DIR}/maintenance_bench.cpp
  DEPS core_backup core_storage)
