# The real USB-HID line through hidapi (hidraw) with plug events from udev.
# core_hidapi does not link hidapi itself, so that its tests can link a fake of
# the hidapi functions; the program and the tools link core_hidapi_device.
corvexa_core_module(hidapi DIR ${CMAKE_CURRENT_LIST_DIR} DEPS core_common PkgConfig::UDEV)
add_library(core_hidapi_device INTERFACE)
target_link_libraries(core_hidapi_device INTERFACE core_hidapi PkgConfig::HIDAPI)
set_property(GLOBAL APPEND PROPERTY CORVEXA_CORE_MODULES core_hidapi_device)
