# Analysis and reporting: the spreadsheet writer, the curve engine and the
# report logic (no widgets), and their windows.
corvexa_core_module(reports DIR ${CMAKE_CURRENT_LIST_DIR}
  DEPS core_common core_config core_storage Qt6::Gui PkgConfig::XLSXWRITER)
if(CORVEXA_WITH_WIDGETS)
  corvexa_ui_module(reports DIR ${CMAKE_CURRENT_LIST_DIR}
    DEPS core_reports ui_shell core_shell Qt6::PrintSupport)
endif()
