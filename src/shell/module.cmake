# Application shell: start-up, login roles, exit, user rights, message windows.
corvexa_core_module(shell DIR ${CMAKE_CURRENT_LIST_DIR}
  DEPS core_common core_config core_storage Qt6::Gui)
target_compile_definitions(core_shell PRIVATE
  CORVEXA_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
  CORVEXA_VERSION_MINOR=${PROJECT_VERSION_MINOR}
  CORVEXA_VERSION_PATCH=${PROJECT_VERSION_PATCH})
if(CORVEXA_WITH_WIDGETS)
  corvexa_ui_module(shell DIR ${CMAKE_CURRENT_LIST_DIR} DEPS core_shell Qt6::Multimedia)
  # Sound playback needs Qt Multimedia, which the core never links.
  target_sources(ui_shell PRIVATE ${CMAKE_CURRENT_LIST_DIR}/sound/play_wav.cpp
                                  ${CMAKE_CURRENT_LIST_DIR}/sound/play_wav.h)
endif()
