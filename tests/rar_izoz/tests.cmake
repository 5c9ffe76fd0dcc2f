# Key objects of the crypto helpers are released with libcrypto's RSA_free.
find_package(OpenSSL 3 REQUIRED)
target_link_libraries(${name} PRIVATE OpenSSL::Crypto)
