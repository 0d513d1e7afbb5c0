# Web publishing, the console's and the update's logic: real HTTP exchanges
# with the test server of tools/corvexa-websvr on 127.0.0.1.
corvexa_test(web DIR ${CMAKE_CURRENT_LIST_DIR} DEPS core_web websvr)
