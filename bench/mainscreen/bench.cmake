if(CORVEXA_WITH_WIDGETS)
  corvexa_bench(mainscreen SOURCES ${CMAKE_CURRENT_LIST_DIR}/mainscreen_bench.cpp
                DEPS ui_main ui_shell core_mainscreen core_acquisition core_simulator)
endif()
