if(CORVEXA_WITH_WIDGETS)
  corvexa_bench(dialogs SOURCES ${CMAKE_CURRENT_LIST_DIR}/dialogs_bench.cpp
                DEPS ui_dialogs core_setup core_mainscreen core_config core_storage)
endif()
