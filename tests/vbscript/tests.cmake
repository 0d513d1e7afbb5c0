corvexa_test(vbscript DIR ${CMAKE_CURRENT_LIST_DIR} DEPS core_vbscript core_relay)
if(TARGET test_vbscript)
  target_compile_definitions(test_vbscript PRIVATE
    VBS_TEST_DATA="${CMAKE_CURRENT_LIST_DIR}/data"
    CORVEXA_SCRIPT_TOOL="$<TARGET_FILE:corvexa-script>")
  add_dependencies(test_vbscript corvexa-script)
endif()
