#include "zuvo/System.h"

#include <atomic>

namespace zuvo {

ZUVO_DEFINE_GLOBAL_INSTANCE(ISystem, createGlobalSystem)

namespace {

// "/" as one UTF-32 character.
bool startsWithSlash(String const& text) {
    return text->getLength() > 0 && text->getCharAt(0) == '/';
}

// The text without its first character.
String dropFirstChar(String const& text) {
    String utf32 = toUTF32N(text);
    int chars = utf32->getDataBytes() / 4;
    return toUTF32StringObject(reinterpret_cast<unsigned int const*>(utf32->getData()) + 1, chars - 1);
}

// The part of the host's system service that the framework needs before the
// platform services stand: exit signalling and native paths of file URIs.
class CBasicSystem : public CObject, public virtual ISystem {
public:
    CBasicSystem() : m_exitSignalled(false) {}

    void signalExit() override { m_exitSignalled.store(true, std::memory_order_release); }

    bool isExitSignalled() const override { return m_exitSignalled.load(std::memory_order_acquire); }

    String uriToNativePath(IURI const& uri, bool otherSchemesAsText) const override {
        if (uri.isEmpty()) return String();
        if (uri.hasScheme(String("file")) || !uri.hasScheme()) {
            String path = uri.hasPath() ? uri.getPath() : String();
            if (startsWithSlash(path)) path = dropFirstChar(path);
            if (uri.hasHost()) {
                String host = uri.getHost();
                if (host->getLength() > 0) {
                    String result = host->clonePrepend("//");
                    result = result->cloneAppend("//");
                    return result->cloneAppend(*path);
                }
            }
            return path;
        }
        return otherSchemesAsText ? uri.toString() : String();
    }

private:
    std::atomic<bool> m_exitSignalled;
};

} // namespace

PT<ISystem> createGlobalSystem() {
    return newObj<CBasicSystem>();
}

} // namespace zuvo
