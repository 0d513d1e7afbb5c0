# The documents shipped beside the executable, read back from the build.
corvexa_test(documents DIR ${CMAKE_CURRENT_LIST_DIR} DEPS core_relay core_vbscript core_shell)
if(TARGET test_documents)
  target_compile_definitions(test_documents PRIVATE
    SHIPPED_DOCUMENTS_DIR="${PROJECT_BINARY_DIR}/src")
endif()
