#include "zuvo/System.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>
#include <string>

#include <wx/filename.h>

#include "zuvo/Errors.h"

namespace zuvo {

ZUVO_DEFINE_GLOBAL_INSTANCE(ISystem, createGlobalSystem)

PT<IURI> ISystem::createTempFile(String const&, String const&) {
    throw CMethodNotImplementedError(String(""), nullptr, nullptr);
}

bool ISystem::deleteFile(IURI const&) {
    throw CMethodNotImplementedError(String(""), nullptr, nullptr);
}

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

std::string utf8(String const& text) {
    String z = toUTF8N(text);
    return std::string(reinterpret_cast<char const*>(z->getData()), static_cast<size_t>(z->getDataBytes()));
}

String fromUTF8(std::string const& text) {
    return toStringObjectFromUTF8(text.data(), static_cast<int>(text.size()));
}

// A file URI for an absolute native path: scheme "file", an empty host and the
// path "/" followed by the native path.
class CNativeFileURI : public CObject, public virtual IURI {
public:
    explicit CNativeFileURI(String const& nativePath) : m_path(String("/")->cloneAppend(*nativePath)) {}

    bool isEmpty() const override { return false; }
    bool hasScheme(String const& scheme) const override {
        std::string s = utf8(scheme);
        for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        return s == "file";
    }
    bool hasScheme() const override { return true; }
    bool hasHost() const override { return true; }
    String getHost() const override { return String(""); }
    bool hasPath() const override { return true; }
    String getPath() const override { return m_path; }
    PT<IURI> clone() const override { return newObj<CNativeFileURI>(*this); }
    String toStringImpl() const override { return String("file://")->cloneAppend(*m_path); }

private:
    String m_path;
};

// The text in the system code page; nothing for a null text.
std::string nativeBytes(String const& text) {
    if (text->isNull()) return std::string();
    String bytes = toCPN(text);
    return std::string(reinterpret_cast<char const*>(bytes->getData()), static_cast<size_t>(bytes->getDataBytes()));
}

// The numbers of temporary names; guarded, as several threads may ask.
unsigned int drawNameNumber() {
    static std::mutex g_Mutex;
    static std::mt19937 g_Generator{std::random_device{}()};
    std::lock_guard<std::mutex> lock(g_Mutex);
    return static_cast<unsigned int>(g_Generator());
}

// The system's temporary folder, with a trailing "/".
std::string tempFolder() {
    std::string folder(wxFileName::GetTempDir().fn_str());
    if (folder.empty()) folder = "/tmp";
    if (folder.back() != '/') folder += '/';
    return folder;
}

// The part of the host's system service that the framework needs before the
// platform services stand: exit signalling, native paths of file URIs and
// temporary files.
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

    PT<IURI> createTempFile(String const& prefix, String const& suffix) override {
        std::string folder = tempFolder();
        std::string before = nativeBytes(prefix);
        std::string after = nativeBytes(suffix);
        int error = 0;
        for (int attempt = 0; attempt < 10000; ++attempt) {
            char digits[9];
            std::snprintf(digits, sizeof digits, "%08X", drawNameNumber());
            std::string path = folder + before + digits + after;
            int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_RDONLY, 0600);
            if (fd >= 0) {
                ::close(fd);
                return newObj<CNativeFileURI>(toCPStringObject(path.data(), static_cast<int>(path.size())));
            }
            error = errno;
            if (error != EEXIST) break;
        }
        if (error == ENOENT) throw CFileNotFoundError();
        throw CFileError(String("Error creating unique file name. ")->cloneAppend(*fromUTF8(std::strerror(error))),
                         nil);
    }

    bool deleteFile(IURI const& file) override {
        std::string path = nativeBytes(uriToNativePath(file, false));
        if (path.empty()) return false;
        if (::unlink(path.c_str()) == 0) return true;
        int error = errno;
        if (error == ENOENT) return false;
        throw CFileError(String("Error deleting file '%URI%': ")->cloneAppend(*fromUTF8(std::strerror(error))),
                         &file);
    }

private:
    std::atomic<bool> m_exitSignalled;
};

} // namespace

PT<ISystem> createGlobalSystem() {
    return newObj<CBasicSystem>();
}

} // namespace zuvo
