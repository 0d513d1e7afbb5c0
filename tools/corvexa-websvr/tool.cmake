# corvexa-websvr: a web publishing and update server on 127.0.0.1 for the tests
# and for trying the program's web functions without the real server. The
# server itself is a library the tests link.
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
add_library(websvr STATIC ${CMAKE_CURRENT_LIST_DIR}/web_test_server.cpp
                          ${CMAKE_CURRENT_LIST_DIR}/web_test_server.h)
target_include_directories(websvr PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_compile_options(websvr PRIVATE ${CORVEXA_WARNINGS})
target_link_libraries(websvr PUBLIC Qt6::Network OpenSSL::Crypto)

add_executable(corvexa-websvr ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_compile_options(corvexa-websvr PRIVATE ${CORVEXA_WARNINGS})
target_link_libraries(corvexa-websvr PRIVATE websvr)
