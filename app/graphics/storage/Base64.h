// Base64 in the standard alphabet (A-Z, a-z, 0-9, "+", "/") without padding
// and without line breaks, as resources are embedded in XML. Buffers are
// allocated with the C allocator and released with miniCryptFree.
#ifndef GRAPHICS_STORAGE_BASE64_H
#define GRAPHICS_STORAGE_BASE64_H

namespace graphics {

// A new zero-terminated text of exactly ceil(8 · length / 6) characters:
// three bytes give four characters, a final byte two, a final two bytes
// three. Null when memory is exhausted or the length is negative or too large.
char* miniCryptBase64Encode(unsigned char const* data, int length);

// For a text of L characters: length = floor(6 · L / 8) and result a new
// buffer of length + 1 bytes (the last one 0). Every four characters give
// three bytes, a final two or three characters one or two, a final single
// character none. False (result null, length 0) when memory is exhausted or
// the text holds a character outside the alphabet ("=" and white space
// included).
bool miniCryptBase64Decode(unsigned char*& result, int& length, char const* text);

// Releases a buffer of either routine; null is allowed.
void miniCryptFree(void* buffer);

} // namespace graphics

#endif
