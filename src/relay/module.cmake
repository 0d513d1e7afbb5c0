corvexa_core_module(relay DIR ${CMAKE_CURRENT_LIST_DIR} DEPS core_common core_vbscript)
