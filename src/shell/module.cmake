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
# The documents of the help entries lie beside the executable, in the
# ProgramFolder of a build; packaging takes them from the same list.
file(GLOB shell_documents CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/documents/*)
foreach(doc ${shell_documents})
  get_filename_component(doc_name ${doc} NAME)
  configure_file(${doc} ${CMAKE_CURRENT_BINARY_DIR}/${doc_name} COPYONLY)
endforeach()
set_property(GLOBAL PROPERTY CORVEXA_SHELL_DOCUMENTS ${shell_documents})
