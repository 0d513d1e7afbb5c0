corvexa_bench(reports SOURCES ${CMAKE_CURRENT_LIST_DIR}/report_bench.cpp DEPS core_reports core_storage)
