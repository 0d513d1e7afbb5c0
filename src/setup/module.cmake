# Site set-up: the logic behind the layout editor, the station parameter dialog
# and the system parameter dialogs (no widgets; the windows are in ui/dialogs).
corvexa_core_module(setup DIR ${CMAKE_CURRENT_LIST_DIR}
  DEPS core_common core_config core_device Qt6::Gui)
