// A URI made of its parts and a system service that renders file URIs as their
// paths, for the value-list and URI-error tests.
#ifndef TESTS_ZUVO_VALUES_FAKES_H
#define TESTS_ZUVO_VALUES_FAKES_H

#include <cstring>
#include <string>

#include "zuvo/services/System.h"
#include "zuvo/core/URI.h"

namespace values_test {

using namespace zuvo;

inline std::string utf8(String const& text) {
    if (text->isNull()) return "<null>";
    String z = toUTF8N(text);
    return std::string(reinterpret_cast<char const*>(z->getData()), static_cast<size_t>(z->getDataBytes()));
}

// A string from UTF-8 text; null gives the null string.
inline String str(char const* text) {
    return text ? toStringObjectFromUTF8(text, static_cast<int>(std::strlen(text))) : String(nil);
}

// A null part is absent.
class CFakeURI : public CObject, public virtual IURI {
public:
    CFakeURI(String const& text, String const& scheme, String const& path)
        : m_text(text), m_scheme(scheme), m_path(path) {}

    bool isEmpty() const override { return m_text->getLength() == 0; }
    bool hasScheme(String const& scheme) const override {
        return !m_scheme->isNull() && m_scheme->equalsNoCase(*scheme, 0, -1);
    }
    bool hasScheme() const override { return !m_scheme->isNull(); }
    bool hasHost() const override { return false; }
    String getHost() const override { return String(nil); }
    bool hasPath() const override { return !m_path->isNull(); }
    String getPath() const override { return m_path; }
    PT<IURI> clone() const override { return newObj<CFakeURI>(m_text, m_scheme, m_path); }
    String toStringImpl() const override { return m_text; }

private:
    String m_text, m_scheme, m_path;
};

inline PT<IURI> fakeURI(char const* text, char const* scheme, char const* path) {
    return newObj<CFakeURI>(str(text), str(scheme), str(path));
}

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

} // namespace values_test

#endif
