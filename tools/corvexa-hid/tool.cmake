# corvexa-hid: the field engineer's probe of the USB line and the bus behind it.
add_executable(corvexa-hid
  ${CMAKE_CURRENT_LIST_DIR}/main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/probe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/probe.h
  ${CMAKE_CURRENT_LIST_DIR}/traffic_recorder.h)
target_compile_options(corvexa-hid PRIVATE ${CORVEXA_WARNINGS})
target_include_directories(corvexa-hid PRIVATE ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(corvexa-hid PRIVATE core_device core_hidapi_device core_simulator
                      core_acquisition)

if(CORVEXA_BUILD_TESTS)
  # The probe reads a collector of the built-in simulated bus and recognises its reply.
  add_test(NAME corvexa_hid_reads_a_collector
           COMMAND corvexa-hid --simulator read-collector 1001)
  set_tests_properties(corvexa_hid_reads_a_collector PROPERTIES LABELS device
    PASS_REGULAR_EXPRESSION "R1 1001: valid, layout 250.*1#=[0-9]")
  add_test(NAME corvexa_hid_silent_collector_fails
           COMMAND corvexa-hid --simulator read-collector 4321)
  set_tests_properties(corvexa_hid_silent_collector_fails PROPERTIES LABELS device WILL_FAIL TRUE)
  # Relays without a mask: the usage, and no frame that would open every relay.
  add_test(NAME corvexa_hid_set_relays_needs_a_mask
           COMMAND corvexa-hid --simulator set-relays 0222)
  set_tests_properties(corvexa_hid_set_relays_needs_a_mask PROPERTIES LABELS device
    PASS_REGULAR_EXPRESSION "usage: corvexa-hid" FAIL_REGULAR_EXPRESSION "send SetRelays")
endif()
