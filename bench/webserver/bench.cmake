corvexa_bench(webserver SOURCES ${CMAKE_CURRENT_LIST_DIR}/webserver_bench.cpp
              DEPS core_webserver core_storage)
