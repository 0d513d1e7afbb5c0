corvexa_core_module(storage DIR ${CMAKE_CURRENT_LIST_DIR} DEPS core_common PkgConfig::SQLITE3)
if(CORVEXA_WITH_WIDGETS)
  # The data maintenance window.
  corvexa_ui_module(storage DIR ${CMAKE_CURRENT_LIST_DIR} DEPS core_storage)
endif()
