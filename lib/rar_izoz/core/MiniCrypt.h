// Small crypto helpers over libcrypto: RSA keys as PKCS#1 DER data, an
// unpadded one-line base64 codec, RSA signatures over SHA-1 (whole or
// streamed, binary or base64), key pairs, AES blocks, SHA-1, PBKDF2 and the
// random generator's seed.
//
// Buffers and texts handed out are the caller's, released with miniCryptFree.
// Nothing throws: failures are null pointers and false results. Streamed
// verification and AES contexts belong to one thread at a time.
#ifndef RAR_IZOZ_MINICRYPT_H
#define RAR_IZOZ_MINICRYPT_H

#include "zuvo/core/Global.h"

struct rsa_st;

// ---------------------------------------------------------------- memory and keys

// Null when memory is exhausted.
ZUVO_API void* miniCryptAlloc(int size);
ZUVO_API void miniCryptFree(void* buffer);

// The key as PKCS#1 RSAPublicKey / RSAPrivateKey DER in a new buffer of
// exactly its length. When the first encoding step fails the buffer is left
// alone and the length holds the library's negative answer.
ZUVO_API bool miniCrypt_RSAPublicKeyToData(rsa_st const* key, unsigned char*& data, int& length);
ZUVO_API bool miniCrypt_RSAPrivateKeyToData(rsa_st const* key, unsigned char*& data, int& length);
// A new key object (RSA_free), or null when the data is no such key.
ZUVO_API rsa_st* miniCrypt_RSAPublicKeyFromData(unsigned char const* data, int length);
ZUVO_API rsa_st* miniCrypt_RSAPrivateKeyFromData(unsigned char const* data, int length);

// ---------------------------------------------------------------- base64

// Standard alphabet, no padding, no line breaks: (8n + 5) / 6 characters.
ZUVO_API char* miniCryptBase64Encode(unsigned char const* data, int length);
// Decodes every byte of the text (anything outside the alphabet counts as
// 128); the length is 6 * characters / 8. False only without memory.
ZUVO_API bool miniCryptBase64Decode(unsigned char*& data, int& length, char const* text);

// ---------------------------------------------------------------- signatures
// PKCS#1 v1.5 over the SHA-1 digest of the data.

ZUVO_API bool miniCryptRSACreateSignature(unsigned char const* data, int length, unsigned char*& signature,
                                          int& signatureLength, unsigned char const* privateKey,
                                          int privateKeyLength);
ZUVO_API bool miniCryptRSACreateSignatureString(unsigned char const* data, int length, char*& signature,
                                                char const* privateKey);
ZUVO_API bool miniCryptRSAVerifySignature(unsigned char const* data, int length, unsigned char const* signature,
                                          int signatureLength, unsigned char const* publicKey,
                                          int publicKeyLength);
ZUVO_API bool miniCryptRSAVerifySignatureString(unsigned char const* data, int length, char const* signature,
                                                char const* publicKey);

// Streamed verification: Begin gives a context (null when the key does not
// read), Continue adds a piece, End gives the verdict and always releases the
// context.
ZUVO_API void* miniCryptRSAVerifyBegin(unsigned char const* publicKey, int publicKeyLength);
ZUVO_API void* miniCryptRSAVerifyBeginString(char const* publicKey);
ZUVO_API void miniCryptRSAVerifyContinue(void* context, unsigned char const* data, int length);
ZUVO_API bool miniCryptRSAVerifyEnd(void* context, unsigned char const* signature, int signatureLength);
ZUVO_API bool miniCryptRSAVerifyEndString(void* context, char const* signature);

// Exponent 65537. On failure every output is null and 0.
ZUVO_API bool miniCryptRSAGenerateKeyPair(int bits, unsigned char*& publicKey, int& publicKeyLength,
                                          unsigned char*& privateKey, int& privateKeyLength);
ZUVO_API bool miniCryptRSAGenerateKeyPairStrings(int bits, char*& publicKey, char*& privateKey);

// ---------------------------------------------------------------- digests, ciphers, randomness

// Writes 20 bytes.
ZUVO_API void miniCryptSHA1Hash(unsigned char const* data, int length, unsigned char* digest);

// A context for keys of 16, 24 or 32 bytes, else null; set its key before the
// first block. Blocks are 16 bytes. Destroying wipes the key schedules.
ZUVO_API void* miniCryptAESCreate(int keyLength);
ZUVO_API void miniCryptAESSetKey(void* context, unsigned char const* key);
ZUVO_API void miniCryptAESEncrypt(void* context, unsigned char const* in, unsigned char* out);
ZUVO_API void miniCryptAESDecrypt(void* context, unsigned char const* in, unsigned char* out);
ZUVO_API void miniCryptAESDestroy(void* context);

// PBKDF2 (RFC 2898) with HMAC-SHA-1.
ZUVO_API void miniCryptDeriveKeyFromPassword_PKCS5_PKDF2_HMAC_SHA1(unsigned char const* password,
                                                                   int passwordLength, unsigned char const* salt,
                                                                   int saltLength, unsigned char* key,
                                                                   int keyLength, int iterations);

ZUVO_API void miniCryptSeedRNG(unsigned char const* data, int length);
// 256 bytes of the C library's rand, low 8 bits each.
ZUVO_API void miniCryptSeedRNGUsingRand();

#endif
