# A real soft restart: a probe program (the program's own start-up with a
# restart asked for as soon as its main screen is up) hands over to the real
# executable, in two processes on one ProgramFolder.
if(CORVEXA_WITH_WIDGETS)
  add_executable(restart_probe ${CMAKE_CURRENT_LIST_DIR}/probe/restart_probe.cpp)
  target_compile_options(restart_probe PRIVATE ${CORVEXA_WARNINGS})
  target_link_libraries(restart_probe PRIVATE ui core Qt6::Widgets)
  corvexa_test(restart DIR ${CMAKE_CURRENT_LIST_DIR} UI DEPS core_shell)
  target_compile_definitions(test_restart PRIVATE
    CORVEXA_PROGRAM="$<TARGET_FILE:corvexa>"
    RESTART_PROBE="$<TARGET_FILE:restart_probe>"
    CORVEXA_USER_UNIT="${PROJECT_SOURCE_DIR}/scripts/systemd/corvexa.service")
  add_dependencies(test_restart corvexa restart_probe)
endif()
