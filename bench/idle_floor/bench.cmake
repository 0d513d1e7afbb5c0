if(CORVEXA_WITH_WIDGETS)
  # Not a Google Benchmark: a timed tool that runs for seconds on the real clock.
  add_executable(bench_idle_floor ${CMAKE_CURRENT_LIST_DIR}/idle_floor.cpp)
  target_compile_options(bench_idle_floor PRIVATE ${CORVEXA_WARNINGS})
  target_link_libraries(bench_idle_floor PRIVATE Qt6::Widgets)
endif()
