# Web publishing (protocol, asynchronous publishing with its outbox, network
# state), the console's and the online update's logic, and their windows.
# libcrypto is the only code that checks the signature of a downloaded program.
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
set_target_properties(OpenSSL::Crypto PROPERTIES IMPORTED_GLOBAL TRUE)
corvexa_core_module(web DIR ${CMAKE_CURRENT_LIST_DIR}
  DEPS core_common core_config core_storage Qt6::Network OpenSSL::Crypto)
if(CORVEXA_WITH_WIDGETS)
  corvexa_ui_module(web DIR ${CMAKE_CURRENT_LIST_DIR} DEPS core_web core_shell)
endif()
