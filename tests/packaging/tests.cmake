corvexa_test(packaging DIR ${CMAKE_CURRENT_LIST_DIR} DEPS core_common)
target_compile_definitions(test_packaging PRIVATE
  CORVEXA_PACKAGING_DIR="${PROJECT_SOURCE_DIR}/packaging")
