# corvexa-web: the publishing server that receives the readings of many sites
# and shows them in a browser.
add_executable(corvexa-web ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_compile_options(corvexa-web PRIVATE ${CORVEXA_WARNINGS})
target_link_libraries(corvexa-web PRIVATE core_webserver)
