corvexa_test(common DIR ${CMAKE_CURRENT_LIST_DIR} DEPS core_common)
