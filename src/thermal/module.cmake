# Thermal control of the pours: rule sets and pours (kept in the settings
# store), the evaluation of every reading, maturity, and their windows.
corvexa_core_module(thermal DIR ${CMAKE_CURRENT_LIST_DIR}
  DEPS core_common core_config core_storage core_acquisition core_reports Qt6::Gui)
if(CORVEXA_WITH_WIDGETS)
  corvexa_ui_module(thermal DIR ${CMAKE_CURRENT_LIST_DIR}
    DEPS core_thermal ui_reports Qt6::Widgets Qt6::PrintSupport)
endif()
