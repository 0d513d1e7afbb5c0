# The hidapi backend is linked without the library: fake_hidapi.cpp stands in
# for the hidapi functions it calls. The frame table is driven through the
# device simulator.
corvexa_test(device DIR ${CMAKE_CURRENT_LIST_DIR} DEPS core_device core_hidapi core_simulator)
