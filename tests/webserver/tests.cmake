# The publishing server: the program's own protocol code against a real
# corvexa-web front on 127.0.0.1, its validation, accounts and pages.
corvexa_test(webserver DIR ${CMAKE_CURRENT_LIST_DIR} DEPS core_webserver core_web core_acquisition)
