# The publishing server corvexa-web: requests of the sites, accounts, reading
# storage (SQLite or PostgreSQL), browsing pages and its small HTTP/1.1 front.
# No widgets.
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(PostgreSQL REQUIRED)
corvexa_core_module(webserver DIR ${CMAKE_CURRENT_LIST_DIR}
  DEPS core_web core_storage core_reports Qt6::Network OpenSSL::Crypto PostgreSQL::PostgreSQL)
# The pages judge the temperature-difference alarm by the program's own rule.
target_link_libraries(core_webserver PUBLIC core_acquisition)
