corvexa_core_module(relay DIR ${CMAKE_CURRENT_LIST_DIR}
  DEPS core_common core_vbscript core_config core_device core_acquisition)
if(CORVEXA_WITH_WIDGETS)
  corvexa_ui_module(relay DIR ${CMAKE_CURRENT_LIST_DIR} DEPS core_relay core_shell ui_shell)
endif()
