corvexa_core_module(storage DIR ${CMAKE_CURRENT_LIST_DIR} DEPS core_common PkgConfig::SQLITE3)
