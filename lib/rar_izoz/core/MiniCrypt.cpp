// The RSA, SHA-1 and AES calls of the old low-level interface stay here, and
// only here; the byte formats they produce are the ones peers rely on.
#define OPENSSL_SUPPRESS_DEPRECATED 1

#include "rar_izoz/core/MiniCrypt.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include <openssl/aes.h>
#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/sha.h>

#include "zuvo/text/CStringUtil.h"

namespace {

char const Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Alphabet characters to 0..63, every other byte to 128.
struct SDecodeTable {
    unsigned char value[256];
    SDecodeTable() {
        std::memset(value, 128, sizeof value);
        for (int i = 0; i < 64; ++i) value[static_cast<unsigned char>(Alphabet[i])] = static_cast<unsigned char>(i);
    }
};

SDecodeTable const& decodeTable() {
    static SDecodeTable const table;
    return table;
}

struct SVerifyContext {
    RSA* key;
    SHA_CTX digest;
};

struct SAESContext {
    AES_KEY encryption;
    AES_KEY decryption;
    int keyLength;
};

bool decodeText(char const* text, unsigned char*& data, int& length) {
    data = nullptr;
    length = 0;
    return text && miniCryptBase64Decode(data, length, text);
}

// Signs the 20-byte digest; the buffer has the key's size.
bool signDigest(unsigned char const* digest, RSA* key, unsigned char*& signature, int& signatureLength) {
    int const size = RSA_size(key);
    if (size <= 0) return false;
    unsigned char* buffer = static_cast<unsigned char*>(miniCryptAlloc(size));
    if (!buffer) return false;
    unsigned int written = 0;
    if (RSA_sign(NID_sha1, digest, SHA_DIGEST_LENGTH, buffer, &written, key) != 1) {
        miniCryptFree(buffer);
        return false;
    }
    signature = buffer;
    signatureLength = static_cast<int>(written);
    return true;
}

bool verifyDigest(unsigned char const* digest, unsigned char const* signature, int signatureLength, RSA* key) {
    if (!signature || signatureLength <= 0) return false;
    return RSA_verify(NID_sha1, digest, SHA_DIGEST_LENGTH, signature, static_cast<unsigned int>(signatureLength),
                      key) == 1;
}

bool digestOf(unsigned char const* data, int length, unsigned char* digest) {
    if (length < 0 || (!data && length > 0)) return false;
    static unsigned char const none = 0;
    SHA1(data ? data : &none, static_cast<size_t>(length), digest);
    return true;
}

template <typename Encode>
bool keyToData(rsa_st const* key, unsigned char*& data, int& length, Encode encode) {
    if (!key) return false;
    int const size = encode(key, nullptr);
    if (size <= 0) {
        length = size;
        return false;
    }
    unsigned char* buffer = static_cast<unsigned char*>(miniCryptAlloc(size));
    if (!buffer) {
        data = nullptr;
        return false;
    }
    unsigned char* cursor = buffer;
    if (encode(key, &cursor) != size) {
        miniCryptFree(buffer);
        data = nullptr;
        return false;
    }
    data = buffer;
    length = size;
    return true;
}

} // namespace

// ---------------------------------------------------------------- memory and keys

void* miniCryptAlloc(int size) {
    if (size < 0) return nullptr;
    return OPENSSL_malloc(static_cast<size_t>(size > 0 ? size : 1));
}

void miniCryptFree(void* buffer) {
    OPENSSL_free(buffer);
}

bool miniCrypt_RSAPublicKeyToData(rsa_st const* key, unsigned char*& data, int& length) {
    return keyToData(key, data, length,
                     [](rsa_st const* k, unsigned char** out) { return i2d_RSAPublicKey(k, out); });
}

bool miniCrypt_RSAPrivateKeyToData(rsa_st const* key, unsigned char*& data, int& length) {
    return keyToData(key, data, length,
                     [](rsa_st const* k, unsigned char** out) { return i2d_RSAPrivateKey(k, out); });
}

rsa_st* miniCrypt_RSAPublicKeyFromData(unsigned char const* data, int length) {
    if (!data || length <= 0) return nullptr;
    unsigned char const* cursor = data;
    return d2i_RSAPublicKey(nullptr, &cursor, length);
}

rsa_st* miniCrypt_RSAPrivateKeyFromData(unsigned char const* data, int length) {
    if (!data || length <= 0) return nullptr;
    unsigned char const* cursor = data;
    return d2i_RSAPrivateKey(nullptr, &cursor, length);
}

// ---------------------------------------------------------------- base64

char* miniCryptBase64Encode(unsigned char const* data, int length) {
    if (length < 0 || (!data && length > 0)) return nullptr;
    long long const characters = (8LL * length + 5) / 6;
    if (characters >= INT_MAX) return nullptr;
    char* text = static_cast<char*>(miniCryptAlloc(static_cast<int>(characters) + 1));
    if (!text) return nullptr;
    char* out = text;
    int i = 0;
    for (; i + 3 <= length; i += 3) {
        unsigned const b1 = data[i], b2 = data[i + 1], b3 = data[i + 2];
        *out++ = Alphabet[b1 >> 2];
        *out++ = Alphabet[((b1 & 0x03) << 4) | (b2 >> 4)];
        *out++ = Alphabet[((b2 & 0x0f) << 2) | (b3 >> 6)];
        *out++ = Alphabet[b3 & 0x3f];
    }
    int const rest = length - i;
    if (rest == 1) {
        unsigned const b1 = data[i];
        *out++ = Alphabet[b1 >> 2];
        *out++ = Alphabet[(b1 & 0x03) << 4];
    } else if (rest == 2) {
        unsigned const b1 = data[i], b2 = data[i + 1];
        *out++ = Alphabet[b1 >> 2];
        *out++ = Alphabet[((b1 & 0x03) << 4) | (b2 >> 4)];
        *out++ = Alphabet[(b2 & 0x0f) << 2];
    }
    *out = '\0';
    return text;
}

bool miniCryptBase64Decode(unsigned char*& data, int& length, char const* text) {
    if (!text) return false;
    size_t const characters = static_cast<size_t>(zuvo::stringLength(text));
    unsigned long long const bytes = 6ULL * characters / 8;
    if (bytes >= static_cast<unsigned long long>(INT_MAX)) return false;
    unsigned char* buffer = static_cast<unsigned char*>(miniCryptAlloc(static_cast<int>(bytes) + 1));
    if (!buffer) return false;
    unsigned char const* table = decodeTable().value;
    unsigned char const* in = reinterpret_cast<unsigned char const*>(text);
    unsigned char* out = buffer;
    size_t i = 0;
    for (; i + 4 <= characters; i += 4) {
        unsigned const c1 = table[in[i]], c2 = table[in[i + 1]], c3 = table[in[i + 2]], c4 = table[in[i + 3]];
        *out++ = static_cast<unsigned char>(((c1 << 2) | (c2 >> 4)) & 0xff);
        *out++ = static_cast<unsigned char>(((c2 << 4) | (c3 >> 2)) & 0xff);
        *out++ = static_cast<unsigned char>(((c3 << 6) | c4) & 0xff);
    }
    size_t const rest = characters - i;
    if (rest >= 2) {
        unsigned const c1 = table[in[i]], c2 = table[in[i + 1]];
        *out++ = static_cast<unsigned char>(((c1 << 2) | (c2 >> 4)) & 0xff);
        if (rest == 3) {
            unsigned const c3 = table[in[i + 2]];
            *out++ = static_cast<unsigned char>(((c2 << 4) | (c3 >> 2)) & 0xff);
        }
    }
    data = buffer;
    length = static_cast<int>(bytes);
    return true;
}

// ---------------------------------------------------------------- signatures

bool miniCryptRSACreateSignature(unsigned char const* data, int length, unsigned char*& signature,
                                 int& signatureLength, unsigned char const* privateKey, int privateKeyLength) {
    signature = nullptr;
    signatureLength = 0;
    unsigned char digest[SHA_DIGEST_LENGTH];
    if (!digestOf(data, length, digest)) return false;
    RSA* key = miniCrypt_RSAPrivateKeyFromData(privateKey, privateKeyLength);
    if (!key) return false;
    bool const signedIt = signDigest(digest, key, signature, signatureLength);
    RSA_free(key);
    if (!signedIt) {
        signature = nullptr;
        signatureLength = 0;
    }
    return signedIt;
}

bool miniCryptRSACreateSignatureString(unsigned char const* data, int length, char*& signature,
                                       char const* privateKey) {
    signature = nullptr;
    unsigned char* key = nullptr;
    int keyLength = 0;
    if (!decodeText(privateKey, key, keyLength)) return false;
    unsigned char* binary = nullptr;
    int binaryLength = 0;
    bool const signedIt = miniCryptRSACreateSignature(data, length, binary, binaryLength, key, keyLength);
    OPENSSL_clear_free(key, static_cast<size_t>(keyLength));
    if (!signedIt) return false;
    signature = miniCryptBase64Encode(binary, binaryLength);
    miniCryptFree(binary);
    return signature != nullptr;
}

bool miniCryptRSAVerifySignature(unsigned char const* data, int length, unsigned char const* signature,
                                 int signatureLength, unsigned char const* publicKey, int publicKeyLength) {
    unsigned char digest[SHA_DIGEST_LENGTH];
    if (!digestOf(data, length, digest)) return false;
    RSA* key = miniCrypt_RSAPublicKeyFromData(publicKey, publicKeyLength);
    if (!key) return false;
    bool const verdict = verifyDigest(digest, signature, signatureLength, key);
    RSA_free(key);
    return verdict;
}

bool miniCryptRSAVerifySignatureString(unsigned char const* data, int length, char const* signature,
                                       char const* publicKey) {
    unsigned char* binary = nullptr;
    int binaryLength = 0;
    if (!decodeText(signature, binary, binaryLength)) return false;
    unsigned char* key = nullptr;
    int keyLength = 0;
    if (!decodeText(publicKey, key, keyLength)) {
        miniCryptFree(binary);
        return false;
    }
    bool const verdict = miniCryptRSAVerifySignature(data, length, binary, binaryLength, key, keyLength);
    miniCryptFree(binary);
    miniCryptFree(key);
    return verdict;
}

void* miniCryptRSAVerifyBegin(unsigned char const* publicKey, int publicKeyLength) {
    SVerifyContext* context = static_cast<SVerifyContext*>(miniCryptAlloc(sizeof(SVerifyContext)));
    if (!context) return nullptr;
    context->key = miniCrypt_RSAPublicKeyFromData(publicKey, publicKeyLength);
    if (!context->key || SHA1_Init(&context->digest) != 1) {
        RSA_free(context->key);
        miniCryptFree(context);
        return nullptr;
    }
    return context;
}

void* miniCryptRSAVerifyBeginString(char const* publicKey) {
    unsigned char* key = nullptr;
    int keyLength = 0;
    if (!decodeText(publicKey, key, keyLength)) return nullptr;
    void* context = miniCryptRSAVerifyBegin(key, keyLength);
    miniCryptFree(key);
    return context;
}

void miniCryptRSAVerifyContinue(void* context, unsigned char const* data, int length) {
    if (!context || !data || length <= 0) return;
    SHA1_Update(&static_cast<SVerifyContext*>(context)->digest, data, static_cast<size_t>(length));
}

bool miniCryptRSAVerifyEnd(void* context, unsigned char const* signature, int signatureLength) {
    if (!context) return false;
    SVerifyContext* verify = static_cast<SVerifyContext*>(context);
    unsigned char digest[SHA_DIGEST_LENGTH];
    bool verdict = SHA1_Final(digest, &verify->digest) == 1;
    verdict = verdict && verifyDigest(digest, signature, signatureLength, verify->key);
    RSA_free(verify->key);
    OPENSSL_clear_free(verify, sizeof(SVerifyContext));
    return verdict;
}

bool miniCryptRSAVerifyEndString(void* context, char const* signature) {
    if (!context) return false;
    unsigned char* binary = nullptr;
    int binaryLength = 0;
    if (!decodeText(signature, binary, binaryLength)) {
        // The context goes in every case.
        miniCryptRSAVerifyEnd(context, nullptr, 0);
        return false;
    }
    bool const verdict = miniCryptRSAVerifyEnd(context, binary, binaryLength);
    miniCryptFree(binary);
    return verdict;
}

bool miniCryptRSAGenerateKeyPair(int bits, unsigned char*& publicKey, int& publicKeyLength,
                                 unsigned char*& privateKey, int& privateKeyLength) {
    publicKey = nullptr;
    publicKeyLength = 0;
    privateKey = nullptr;
    privateKeyLength = 0;
    RSA* key = RSA_new();
    BIGNUM* exponent = BN_new();
    bool made = key && exponent && BN_set_word(exponent, RSA_F4) == 1 &&
                RSA_generate_key_ex(key, bits, exponent, nullptr) == 1;
    BN_free(exponent);
    made = made && miniCrypt_RSAPublicKeyToData(key, publicKey, publicKeyLength) &&
           miniCrypt_RSAPrivateKeyToData(key, privateKey, privateKeyLength);
    RSA_free(key);
    if (!made) {
        miniCryptFree(publicKey);
        if (privateKey) OPENSSL_clear_free(privateKey, static_cast<size_t>(privateKeyLength));
        publicKey = nullptr;
        publicKeyLength = 0;
        privateKey = nullptr;
        privateKeyLength = 0;
    }
    return made;
}

bool miniCryptRSAGenerateKeyPairStrings(int bits, char*& publicKey, char*& privateKey) {
    publicKey = nullptr;
    privateKey = nullptr;
    unsigned char* publicData = nullptr;
    unsigned char* privateData = nullptr;
    int publicLength = 0;
    int privateLength = 0;
    if (!miniCryptRSAGenerateKeyPair(bits, publicData, publicLength, privateData, privateLength)) return false;
    publicKey = miniCryptBase64Encode(publicData, publicLength);
    privateKey = miniCryptBase64Encode(privateData, privateLength);
    miniCryptFree(publicData);
    OPENSSL_clear_free(privateData, static_cast<size_t>(privateLength));
    if (publicKey && privateKey) return true;
    miniCryptFree(publicKey);
    miniCryptFree(privateKey);
    publicKey = nullptr;
    privateKey = nullptr;
    return false;
}

// ---------------------------------------------------------------- digests, ciphers, randomness

void miniCryptSHA1Hash(unsigned char const* data, int length, unsigned char* digest) {
    if (!digest) return;
    digestOf(data, length, digest);
}

void* miniCryptAESCreate(int keyLength) {
    if (keyLength != 16 && keyLength != 24 && keyLength != 32) return nullptr;
    SAESContext* context = static_cast<SAESContext*>(miniCryptAlloc(sizeof(SAESContext)));
    if (!context) return nullptr;
    std::memset(context, 0, sizeof(SAESContext));
    context->keyLength = keyLength;
    return context;
}

void miniCryptAESSetKey(void* context, unsigned char const* key) {
    if (!context || !key) return;
    SAESContext* aes = static_cast<SAESContext*>(context);
    int const bits = aes->keyLength * 8;
    AES_set_encrypt_key(key, bits, &aes->encryption);
    AES_set_decrypt_key(key, bits, &aes->decryption);
}

void miniCryptAESEncrypt(void* context, unsigned char const* in, unsigned char* out) {
    if (!context || !in || !out) return;
    AES_encrypt(in, out, &static_cast<SAESContext*>(context)->encryption);
}

void miniCryptAESDecrypt(void* context, unsigned char const* in, unsigned char* out) {
    if (!context || !in || !out) return;
    AES_decrypt(in, out, &static_cast<SAESContext*>(context)->decryption);
}

void miniCryptAESDestroy(void* context) {
    if (!context) return;
    OPENSSL_clear_free(context, sizeof(SAESContext));
}

void miniCryptDeriveKeyFromPassword_PKCS5_PKDF2_HMAC_SHA1(unsigned char const* password, int passwordLength,
                                                          unsigned char const* salt, int saltLength,
                                                          unsigned char* key, int keyLength, int iterations) {
    if (!key || keyLength <= 0 || passwordLength < 0 || saltLength < 0) return;
    static unsigned char const none = 0;
    PKCS5_PBKDF2_HMAC_SHA1(reinterpret_cast<char const*>(password ? password : &none), passwordLength,
                           salt ? salt : &none, saltLength, iterations, keyLength, key);
}

void miniCryptSeedRNG(unsigned char const* data, int length) {
    if (!data || length <= 0) return;
    RAND_seed(data, length);
}

void miniCryptSeedRNGUsingRand() {
    unsigned char* buffer = static_cast<unsigned char*>(miniCryptAlloc(256));
    if (!buffer) return;
    for (int i = 0; i < 256; ++i) buffer[i] = static_cast<unsigned char>(std::rand() & 0xff);
    RAND_seed(buffer, 256);
    miniCryptFree(buffer);
}
