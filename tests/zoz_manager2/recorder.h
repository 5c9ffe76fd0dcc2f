// A stand-in for the exported functions of the internet services: it writes
// every call into a journal, answers with configured results and hands out
// strings whose freeing it checks; and the services' texts as bytes.
#ifndef TESTS_ZOZ_MANAGER2_RECORDER_H
#define TESTS_ZOZ_MANAGER2_RECORDER_H

#include <map>
#include <set>
#include <string>
#include <vector>

#include "zoz_manager2/InetFunctions.h"
#include "zuvo/core/String.h"

namespace inettest {

struct Recorder {
    std::vector<std::string> journal;
    // Results by function name ("qinet_StartAllChecks", ...); 0 when not set.
    std::map<std::string, int> results;
    // Texts the string functions return, by function name; missing: null.
    std::map<std::string, std::wstring> texts;
    // Strings handed out and not yet freed: true for wide ones.
    std::map<void const*, bool> outstanding;
    int badFrees = 0;
    void (*closeCallback)(void*) = nullptr;
    void* closeData = nullptr;
};

Recorder& recorder();
// Puts the recorder's table in force, with a fresh recorder.
void installRecorder();
// Puts the library's exports back.
void removeRecorder();

// A window pointer that only identifies the host.
wxWindow* host();

std::string narrow(wchar_t const* text);

// A string's UTF-8 bytes.
inline std::string utf8(zuvo::String const& text) {
    zuvo::String bytes = zuvo::toUTF8N(text);
    return std::string(reinterpret_cast<char const*>(bytes->getData()), static_cast<size_t>(bytes->getDataBytes()));
}

} // namespace inettest

#endif
