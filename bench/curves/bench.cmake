corvexa_bench(curves SOURCES ${CMAKE_CURRENT_LIST_DIR}/curves_bench.cpp
              DEPS core_reports core_storage)
