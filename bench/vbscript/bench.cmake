corvexa_bench(vbscript SOURCES ${CMAKE_CURRENT_LIST_DIR}/vbscript_bench.cpp
              DEPS core_vbscript core_relay)
