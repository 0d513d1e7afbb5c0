corvexa_core_module(vbscript DIR ${CMAKE_CURRENT_LIST_DIR} DEPS core_common)
