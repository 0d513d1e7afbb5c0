# The console and update windows on the offscreen platform, and web publishing
# from the main screen during patrols on the simulator, against the test server.
corvexa_test(webui DIR ${CMAKE_CURRENT_LIST_DIR} UI
  DEPS ui_main ui_web ui_shell core_mainscreen core_acquisition core_simulator core_device
       core_storage websvr Qt6::Test)
if(TARGET test_webui)
  # The main screen fixture of the window tests.
  target_sources(test_webui PRIVATE ${PROJECT_SOURCE_DIR}/tests/ui/main_screen_fixture.cpp)
endif()
