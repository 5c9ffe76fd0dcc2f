// Helpers of the skin tests: a scratch folder with "skin.xml" fixtures, URIs
// made the system's way, TinyXML elements and error texts.
#ifndef TESTS_ZUVO_GUI_SKIN_SKINTESTSUPPORT_H
#define TESTS_ZUVO_GUI_SKIN_SKINTESTSUPPORT_H

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include "zuvo/core/Errors.h"
#include "zuvo/core/Exception.h"
#include "zuvo/core/String.h"
#include "zuvo/services/System.h"
#include "zuvo/core/URI.h"

namespace skintest {

inline std::string utf8(zuvo::String const& text) {
    if (text->isNull()) return "<null>";
    zuvo::String bytes = zuvo::toUTF8N(text);
    return std::string(reinterpret_cast<char const*>(bytes->getData()), static_cast<size_t>(bytes->getDataBytes()));
}

inline zuvo::String str(std::string const& text) {
    return zuvo::toStringObjectFromUTF8(text.data(), static_cast<int>(text.size()));
}

// For literals, which would match gui_test::str (String to std::string) too.
inline zuvo::String str(char const* text) {
    return str(std::string(text));
}

// The process's scratch folder, removed when the process ends.
inline std::string const& scratchFolder() {
    static testsupport::CTempFolder const folder("zuvo-skin");
    return folder.path();
}

inline void removeTree(std::string const& path) {
    testsupport::removeTree(path);
}

// A new folder in the scratch folder holding "skin.xml" with these bytes
// (none when the bytes are null).
inline std::string packageFolder(std::string const& name, char const* bytes, size_t count = std::string::npos) {
    std::string path = scratchFolder() + "/" + name;
    removeTree(path);
    mkdir(path.c_str(), 0755);
    if (bytes) {
        std::ofstream out(path + "/skin.xml", std::ios::binary | std::ios::trunc);
        std::string content = count == std::string::npos ? std::string(bytes) : std::string(bytes, count);
        out << content;
    }
    return path;
}

inline zuvo::PT<zuvo::IURI> folderURI(std::string const& path) {
    return zuvo::ISystem::getGlobalInstance()->nativePathToURI(str(path + "/"));
}

inline zuvo::PT<zuvo::IURI> fileURI(std::string const& path) {
    return zuvo::ISystem::getGlobalInstance()->nativePathToURI(str(path));
}

// The text of the CParseError the call throws; "" when it throws none.
inline std::string parseErrorOf(std::function<void()> const& call) {
    try {
        call();
    } catch (zuvo::CParseError const& error) {
        return utf8(error.getText());
    }
    return "";
}

} // namespace skintest

#endif
