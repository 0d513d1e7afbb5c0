corvexa_core_module(common DIR ${CMAKE_CURRENT_LIST_DIR} DEPS Qt6::Gui)
