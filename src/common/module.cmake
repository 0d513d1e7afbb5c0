corvexa_core_module(common DIR ${CMAKE_CURRENT_LIST_DIR} DEPS Qt6::Gui)
# The installed executable's folder (a program started from there keeps its
# files in the user's data folder) and the folder of its shipped documents.
include(GNUInstallDirs)
target_compile_definitions(core_common PRIVATE
  CORVEXA_INSTALL_BINDIR="${CMAKE_INSTALL_FULL_BINDIR}"
  CORVEXA_INSTALL_DATADIR="${CMAKE_INSTALL_FULL_DATADIR}/corvexa")
