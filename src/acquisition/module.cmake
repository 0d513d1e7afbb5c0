corvexa_core_module(acquisition DIR ${CMAKE_CURRENT_LIST_DIR} DEPS core_common core_config core_storage core_device)
