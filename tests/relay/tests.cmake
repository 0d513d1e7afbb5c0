# Relay control without windows, on the device simulator; the relay window on the
# offscreen platform is tested with the main screen (tests/ui).
corvexa_test(relay DIR ${CMAKE_CURRENT_LIST_DIR}
  DEPS core_relay core_acquisition core_simulator core_storage)
