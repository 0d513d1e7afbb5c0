# The device link: the transport logic (UsbLink), the command set and the reply
# recognisers. The hidapi backend has its own folder (hidapi/), so that its tests
# can link a fake of the hidapi functions instead of the library.
corvexa_core_module(device DIR ${CMAKE_CURRENT_LIST_DIR} DEPS core_common)
