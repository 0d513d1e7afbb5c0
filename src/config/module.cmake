corvexa_core_module(config DIR ${CMAKE_CURRENT_LIST_DIR} DEPS core_common core_storage)
