# The publishing server: the program's own protocol code against a real
# corvexa-web front on 127.0.0.1, its validation, accounts and pages.
corvexa_test(webserver DIR ${CMAKE_CURRENT_LIST_DIR} DEPS core_webserver core_web core_acquisition)
if(TARGET test_webserver)
  target_compile_definitions(test_webserver PRIVATE CORVEXA_WEB_PROGRAM="$<TARGET_FILE:corvexa-web>")
  add_dependencies(test_webserver corvexa-web)
endif()
