# The main screen: its logic (no widgets, tested without windows) in model/,
# the window and its parts in this folder.
corvexa_core_module(mainscreen DIR ${CMAKE_CURRENT_LIST_DIR}/model
  DEPS core_common core_config core_storage core_device core_simulator core_hidapi_device
       core_acquisition core_shell Qt6::Gui)
if(CORVEXA_WITH_WIDGETS)
  corvexa_ui_module(main DIR ${CMAKE_CURRENT_LIST_DIR}
    DEPS core_mainscreen ui_shell core_shell core_acquisition
       ui_reports ui_web ui_factory ui_storage ui_backup ui_dialogs core_setup
       ui_relay core_relay
       ui_thermal core_thermal)
endif()
