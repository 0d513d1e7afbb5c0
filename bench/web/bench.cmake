corvexa_bench(web SOURCES ${CMAKE_CURRENT_LIST_DIR}/web_bench.cpp
              DEPS core_web core_acquisition core_simulator core_storage websvr)
