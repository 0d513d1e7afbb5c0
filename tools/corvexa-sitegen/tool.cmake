# corvexa-sitegen: a ProgramFolder of a whole site and season, for measuring
# start-up and queries on a store of realistic size.
add_executable(corvexa-sitegen ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_compile_options(corvexa-sitegen PRIVATE ${CORVEXA_WARNINGS})
target_include_directories(corvexa-sitegen PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(corvexa-sitegen PRIVATE core_mainscreen core_storage core_common)
