// A fake URI, a fake string localizer and a fake system service for the error tests.
#ifndef TESTS_ZUVO_ERRORS_FAKES_H
#define TESTS_ZUVO_ERRORS_FAKES_H

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <string>

#include "zuvo/values/StringLocalizer.h"
#include "zuvo/services/System.h"
#include "zuvo/core/URI.h"

namespace errors_test {

using namespace zuvo;

inline std::string utf8(String const& text) {
    String z = toUTF8Z(text);
    return std::string(reinterpret_cast<char const*>(z->getData()), z->getDataBytes());
}

inline std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A URI made of its parts; a null part is absent.
class CFakeURI : public CObject, public virtual IURI {
public:
    CFakeURI(String const& text, String const& scheme, String const& host, String const& path)
        : m_text(text), m_scheme(scheme), m_host(host), m_path(path) {}

    bool isEmpty() const override { return m_text->getLength() == 0; }
    bool hasScheme(String const& scheme) const override {
        return !m_scheme->isNull() && lower(utf8(m_scheme)) == lower(utf8(scheme));
    }
    bool hasScheme() const override { return !m_scheme->isNull(); }
    bool hasHost() const override { return !m_host->isNull(); }
    String getHost() const override { return m_host; }
    bool hasPath() const override { return !m_path->isNull(); }
    String getPath() const override { return m_path; }
    PT<IURI> clone() const override { return newObj<CFakeURI>(*this); }
    String toStringImpl() const override { return m_text; }

private:
    String m_text, m_scheme, m_host, m_path;
};

// A string from UTF-8 text; null gives the null string.
inline String str(char const* text) {
    return text ? toStringObjectFromUTF8(text, static_cast<int>(std::strlen(text))) : String(nil);
}

inline PT<IURI> fakeURI(char const* text, char const* scheme, char const* host, char const* path) {
    return newObj<CFakeURI>(str(text), str(scheme), str(host), str(path));
}

// Answers every key with the key itself, or with the default when asked to,
// unless a translation is set for the key.
struct FakeLocalizerState {
    static inline bool answerKey = true;
    static inline int lookups = 0;
    static inline std::map<std::string, std::string> translations;
};

class CFakeLocalizer : public CObject, public virtual IStringLocalizer {
public:
    String getLocalString(String const& key, String const& defaultText) const override {
        ++FakeLocalizerState::lookups;
        auto found = FakeLocalizerState::translations.find(utf8(key));
        if (found != FakeLocalizerState::translations.end()) return str(found->second.c_str());
        return FakeLocalizerState::answerKey ? key : defaultText;
    }
};

inline PT<IStringLocalizer> createFakeLocalizer() {
    return newObj<CFakeLocalizer>();
}

// Renders a file URI as its path, so a native path is told apart from the URI's text.
class CFakeSystem : public CObject, public virtual ISystem {
public:
    void signalExit() override {}
    bool isExitSignalled() const override { return false; }
    String uriToNativePath(IURI const& uri, bool otherSchemesAsText) const override {
        if (uri.isEmpty()) return String();
        if (!uri.hasScheme() || uri.hasScheme(String("file"))) return uri.getPath();
        return otherSchemesAsText ? uri.toString() : String();
    }
};

inline PT<ISystem> createFakeSystem() {
    return newObj<CFakeSystem>();
}

} // namespace errors_test

#endif
