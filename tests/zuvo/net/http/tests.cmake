# The loopback TLS server and test authority.
target_link_libraries(${name} PRIVATE test_tls_server)
