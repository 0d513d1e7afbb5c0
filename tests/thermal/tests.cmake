# Thermal control: rules, pours, maturity and the watch over every reading.
corvexa_test(thermal DIR ${CMAKE_CURRENT_LIST_DIR}
  DEPS core_thermal core_simulator core_storage core_acquisition core_reports)
# Exported workbooks are read back with the spreadsheet program, as the report tests do.
if(TARGET test_thermal)
  target_sources(test_thermal PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../reports/calc_reader.cpp)
endif()
