# Site set-up windows: layout editor, station parameter dialog, system
# parameter, alarm and background picture dialogs (their logic is in setup/).
if(CORVEXA_WITH_WIDGETS)
  corvexa_ui_module(dialogs DIR ${CMAKE_CURRENT_LIST_DIR}
    DEPS core_setup core_mainscreen ui_shell core_shell)
endif()
