# Factory mode: provisioning of new collectors and adapters on the bench.
corvexa_core_module(factory DIR ${CMAKE_CURRENT_LIST_DIR}
  DEPS core_common core_device)
if(CORVEXA_WITH_WIDGETS)
  corvexa_ui_module(factory DIR ${CMAKE_CURRENT_LIST_DIR} DEPS core_factory)
endif()
