corvexa_core_module(simulator DIR ${CMAKE_CURRENT_LIST_DIR} DEPS core_common)
