# corvexa-script: syntax check and dry run of relay scripts.
add_executable(corvexa-script ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_compile_options(corvexa-script PRIVATE ${CORVEXA_WARNINGS})
target_include_directories(corvexa-script PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(corvexa-script PRIVATE core_relay core_vbscript core_common)
