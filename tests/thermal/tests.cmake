# Thermal control: rules, pours, maturity and the watch over every reading.
corvexa_test(thermal DIR ${CMAKE_CURRENT_LIST_DIR}
  DEPS core_thermal core_simulator core_storage core_acquisition)
