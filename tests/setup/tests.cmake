# The logic of the site set-up windows, without windows.
corvexa_test(setup DIR ${CMAKE_CURRENT_LIST_DIR}
  DEPS core_setup core_config core_storage core_device core_simulator)
