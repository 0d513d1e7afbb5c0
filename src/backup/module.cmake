# Collector backup retrieval: reading back the half-hour records a collector
# keeps in its own memory (logic without widgets), and its window.
corvexa_core_module(backup DIR ${CMAKE_CURRENT_LIST_DIR}
  DEPS core_common core_config core_storage core_device core_acquisition)
if(CORVEXA_WITH_WIDGETS)
  corvexa_ui_module(backup DIR ${CMAKE_CURRENT_LIST_DIR} DEPS core_backup)
endif()
