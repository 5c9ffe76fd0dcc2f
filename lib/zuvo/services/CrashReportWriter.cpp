#include "zuvo/services/CrashReportWriter.h"

#include <cstddef>
#include <cstdint>

namespace zuvo {

namespace {

const int MaxDigits = 100;

int textLength(char const* text) {
    int n = 0;
    while (text[n] != '\0') ++n;
    return n;
}

bool isContinuation(unsigned char c, unsigned char low, unsigned char high) {
    return c >= low && c <= high;
}

// The length of the XML-safe UTF-8 sequence at text, or 0 when the byte there
// is not the start of one. The three special characters count as safe here.
int safeSequenceLength(unsigned char const* text) {
    unsigned char c = text[0];
    if (c < 0x80) {
        if (c >= 0x20 || c == '\t' || c == '\n' || c == '\r') return 1;
        return 0;
    }
    if (c >= 0xc2 && c <= 0xdf) return isContinuation(text[1], 0x80, 0xbf) ? 2 : 0;
    if (c >= 0xe0 && c <= 0xef) {
        unsigned char low = c == 0xe0 ? 0xa0 : 0x80;
        unsigned char high = c == 0xed ? 0x9f : 0xbf;
        if (!isContinuation(text[1], low, high) || !isContinuation(text[2], 0x80, 0xbf)) return 0;
        // U+FFFE and U+FFFF are no XML characters.
        if (c == 0xef && text[1] == 0xbf && text[2] >= 0xbe) return 0;
        return 3;
    }
    if (c >= 0xf0 && c <= 0xf4) {
        unsigned char low = c == 0xf0 ? 0x90 : 0x80;
        unsigned char high = c == 0xf4 ? 0x8f : 0xbf;
        if (!isContinuation(text[1], low, high) || !isContinuation(text[2], 0x80, 0xbf) ||
            !isContinuation(text[3], 0x80, 0xbf)) {
            return 0;
        }
        return 4;
    }
    return 0;
}

bool isSpecial(char c) {
    return c == '&' || c == '"' || c == '<';
}

} // namespace

bool CCrashToolsBase::storeXMLCrashReport(char const* path) {
    if (!path) return false;
    void* handle = fileOpen(path, OpenReadWriteTruncate);
    if (!handle) return false;
    bool ok = fileWriteXMLCrashReport(handle, true);
    fileClose(handle);
    return ok;
}

bool CCrashToolsBase::fileWriteUInt(void* handle, unsigned long long value, int base, int minDigits) {
    if (base < 2 || base > 36 || minDigits > MaxDigits) return false;
    char digits[MaxDigits + 1];
    int n = 0;
    unsigned long long b = static_cast<unsigned long long>(base);
    while (value != 0) {
        if (n == MaxDigits) return false;
        unsigned digit = static_cast<unsigned>(value % b);
        digits[n++] = static_cast<char>(digit < 10 ? '0' + digit : 'a' + (digit - 10));
        value /= b;
    }
    while (n < minDigits) digits[n++] = '0';
    digits[n] = '\0';
    for (int i = 0, j = n - 1; i < j; ++i, --j) {
        char c = digits[i];
        digits[i] = digits[j];
        digits[j] = c;
    }
    return fileWriteText(handle, digits);
}

bool CCrashToolsBase::fileWriteInt(void* handle, long long value, int base, int minDigits) {
    if (value >= 0) return fileWriteUInt(handle, static_cast<unsigned long long>(value), base, minDigits);
    if (base < 2 || base > 36 || minDigits > MaxDigits) return false;
    if (!fileWriteText(handle, "-")) return false;
    unsigned long long magnitude = 0ull - static_cast<unsigned long long>(value);
    return fileWriteUInt(handle, magnitude, base, minDigits);
}

bool CCrashToolsBase::fileWritePointer(void* handle, void* pointer) {
    if (!fileWriteText(handle, "0x")) return false;
    return fileWriteUInt(handle, static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(pointer)), 16, 8);
}

bool CCrashToolsBase::fileWriteText(void* handle, char const* text) {
    if (!text) text = "";
    return fileWrite(handle, text, textLength(text));
}

bool CCrashToolsBase::fileWriteXMLEscaped(void* handle, char const* text) {
    if (!text) return true;
    unsigned char const* bytes = reinterpret_cast<unsigned char const*>(text);
    int start = 0;
    int i = 0;
    while (bytes[i] != 0) {
        int length = safeSequenceLength(bytes + i);
        if (length > 0 && !isSpecial(text[i])) {
            i += length;
            continue;
        }
        if (i > start && !fileWrite(handle, text + start, i - start)) return false;
        char const* replacement = "?";
        if (text[i] == '&') replacement = "&amp;";
        else if (text[i] == '"') replacement = "&quot;";
        else if (text[i] == '<') replacement = "&lt;";
        if (!fileWriteText(handle, replacement)) return false;
        i += 1;
        start = i;
    }
    if (i > start && !fileWrite(handle, text + start, i - start)) return false;
    return true;
}

int CCrashToolsBase::findNextSpecialXMLChar(char const* text) {
    if (!text) return -1;
    for (int i = 0; text[i] != '\0'; ++i) {
        if (isSpecial(text[i])) return i;
    }
    return -1;
}

bool CCrashToolsBase::writeElement(void* handle, char const* open, char const* text, char const* close) {
    return fileWriteText(handle, open) && fileWriteXMLEscaped(handle, text) && fileWriteText(handle, close);
}

bool CCrashToolsBase::writePointerElement(void* handle, char const* open, void* pointer, char const* close) {
    return fileWriteText(handle, open) && fileWritePointer(handle, pointer) && fileWriteText(handle, close);
}

bool CCrashToolsBase::fileWriteXMLCrashReport(void* handle, bool withHeader) {
    if (withHeader && !fileWriteText(handle, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n")) return false;
    if (!writeElement(handle, "<crash>\n  <type>", getCrashTypeString(), "</type>\n")) return false;
    char const* moduleName = getCrashModuleName();
    if (moduleName && !writeElement(handle, "  <moduleName>", moduleName, "</moduleName>\n")) return false;
    char const* modulePath = getCrashModulePath();
    if (modulePath && !writeElement(handle, "  <modulePath>", modulePath, "</modulePath>\n")) return false;
    void* address = nullptr;
    if (getCrashModuleBaseAddress(address) &&
        !writePointerElement(handle, "  <moduleBaseAddress>", address, "</moduleBaseAddress>\n")) {
        return false;
    }
    address = nullptr;
    if (getCrashCodeAddress(address) && !writePointerElement(handle, "  <codeAddress>", address, "</codeAddress>\n")) {
        return false;
    }
    address = nullptr;
    if (getCrashMemoryAddress(address) && !writePointerElement(handle, "  <memAddress>", address, "</memAddress>\n")) {
        return false;
    }
    if (!fileWriteXMLCrashReportExtendedInfo(handle)) return false;
    return fileWriteText(handle, "</crash>\n");
}

bool CCrashToolsBase::fileWriteXMLCrashReportExtendedInfo(void*) {
    return true;
}

} // namespace zuvo
