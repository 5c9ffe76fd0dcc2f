/*
 * Converts bytes to Base64 text and back, working in groups of three bytes and four characters.
 * Both directions compute the exact output size from the input length, allocate once and then fill
 * the buffer without bounds checks, so the size formulas and the loops must agree. The decoding
 * table is built from the encoder's alphabet, which keeps the two directions inverse.
 */
#include "graphics/storage/Base64.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace graphics {

namespace {

char const alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The value of every byte as a Base64 digit; -1 for bytes outside the alphabet.
struct SDigits {
    // Explicitly signed, since plain char is unsigned on some platforms and -1 would then read as
    // 255.
    signed char value[256];
    SDigits() {
        for (int i = 0; i < 256; ++i) value[i] = -1;
        for (int i = 0; i < 64; ++i) value[static_cast<unsigned char>(alphabet[i])] = static_cast<signed char>(i);
    }
};

// Filled during static initialisation, so a decode must not run from another file's static
// initialiser.
SDigits const digits;

} // namespace

char* miniCryptBase64Encode(unsigned char const* data, int length) {
    if (length < 0 || (length > 0 && data == nullptr)) return nullptr;
    size_t const n = static_cast<size_t>(length);
    // Rounds 8n / 6 up: n = 1 gives 13 / 6 = 2, n = 2 gives 21 / 6 = 3, n = 3 gives 29 / 6 = 4.
    size_t const characters = (8 * n + 5) / 6;
    char* text = static_cast<char*>(std::malloc(characters + 1));
    if (text == nullptr) return nullptr;
    char* out = text;
    size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        unsigned long const v = (static_cast<unsigned long>(data[i]) << 16) | (data[i + 1] << 8) | data[i + 2];
        *out++ = alphabet[(v >> 18) & 63];
        *out++ = alphabet[(v >> 12) & 63];
        *out++ = alphabet[(v >> 6) & 63];
        *out++ = alphabet[v & 63];
    }
    if (n - i == 1) {
        // The missing low bits are zero: the byte 0xFF gives the digits 63 and 48, "/w".
        unsigned long const v = static_cast<unsigned long>(data[i]) << 16;
        *out++ = alphabet[(v >> 18) & 63];
        *out++ = alphabet[(v >> 12) & 63];
    } else if (n - i == 2) {
        unsigned long const v = (static_cast<unsigned long>(data[i]) << 16) | (data[i + 1] << 8);
        *out++ = alphabet[(v >> 18) & 63];
        *out++ = alphabet[(v >> 12) & 63];
        *out++ = alphabet[(v >> 6) & 63];
    }
    *out = '\0';
    return text;
}

bool miniCryptBase64Decode(unsigned char*& result, int& length, char const* text) {
    result = nullptr;
    length = 0;
    size_t const characters = text != nullptr ? std::strlen(text) : 0;
    size_t const bytes = 6 * characters / 8;
    if (bytes > static_cast<size_t>(INT_MAX) - 1) return false;
    // Checked before allocating, so a refusal has nothing to free and digit() below never meets a
    // -1.
    for (size_t i = 0; i < characters; ++i) {
        if (digits.value[static_cast<unsigned char>(text[i])] < 0) return false;
    }
    // The extra byte also gives an empty or null text a real buffer, with length 0.
    unsigned char* buffer = static_cast<unsigned char*>(std::malloc(bytes + 1));
    if (buffer == nullptr) return false;
    unsigned char* out = buffer;
    auto digit = [text](size_t at) { return static_cast<unsigned long>(digits.value[static_cast<unsigned char>(text[at])]); };
    size_t i = 0;
    for (; i + 4 <= characters; i += 4) {
        unsigned long const v = (digit(i) << 18) | (digit(i + 1) << 12) | (digit(i + 2) << 6) | digit(i + 3);
        *out++ = static_cast<unsigned char>(v >> 16);
        *out++ = static_cast<unsigned char>(v >> 8);
        *out++ = static_cast<unsigned char>(v);
    }
    size_t const rest = characters - i;
    // A single leftover character holds only six bits, too few for a byte, and is dropped.
    if (rest >= 2) {
        unsigned long v = (digit(i) << 18) | (digit(i + 1) << 12);
        if (rest == 3) v |= digit(i + 2) << 6;
        *out++ = static_cast<unsigned char>(v >> 16);
        if (rest == 3) *out++ = static_cast<unsigned char>(v >> 8);
    }
    *out = 0;
    result = buffer;
    length = static_cast<int>(bytes);
    return true;
}

void miniCryptFree(void* buffer) {
    std::free(buffer);
}

} // namespace graphics
