#include "support.h"
#include "support/temp_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace streamtest {

using namespace zuvo;

std::string utf8(String const& text) {
    String bytes = toUTF8N(text);
    return std::string(reinterpret_cast<char const*>(bytes->getData()), static_cast<size_t>(bytes->getDataBytes()));
}

String str(std::string const& text) {
    return toStringObjectFromUTF8(text.data(), static_cast<int>(text.size()));
}

bool CFakeURI::hasScheme(String const& scheme) const {
    std::string asked = utf8(scheme);
    if (asked.size() != m_scheme.size()) return false;
    for (size_t i = 0; i < asked.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(asked[i])) != std::tolower(static_cast<unsigned char>(m_scheme[i])))
            return false;
    }
    return true;
}

PT<IURI> uri(std::string const& path, std::string const& scheme) {
    return newObj<CFakeURI>(path, scheme);
}

// ---------------------------------------------------------------- test folder

namespace {
std::string g_testFolder;
}

std::string const& testFolder() {
    return g_testFolder;
}

void makeTestFolder() {
    g_testFolder = testsupport::makeTempFolder("zuvo-streams");
    if (g_testFolder.empty()) throw std::runtime_error("cannot make the test folder");
}

std::vector<std::string> filesInTestFolder() {
    std::vector<std::string> names;
    DIR* dir = opendir(g_testFolder.c_str());
    if (!dir) return names;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    return names;
}

void removeTestFolder() {
    testsupport::removeTree(g_testFolder);
}

// ---------------------------------------------------------------- fake system

FakeSystemLog& fakeSystemLog() {
    static FakeSystemLog g_Log;
    return g_Log;
}

namespace {

class CFakeSystem : public CObject, public virtual ISystem {
public:
    void signalExit() override {}
    bool isExitSignalled() const override { return false; }
    String uriToNativePath(IURI const& u, bool otherSchemesAsText) const override {
        if (u.isEmpty()) return String();
        if (!u.hasScheme() || u.hasScheme(String("file"))) return u.getPath();
        return otherSchemesAsText ? u.toString() : String();
    }
    PT<IURI> createTempFile(String const& prefix, String const& suffix) override {
        FakeSystemLog& log = fakeSystemLog();
        if (log.failCreate) throw CFileNotFoundError();
        char digits[16];
        std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned int>(++m_counter));
        std::string path = testFolder() + "/" + (prefix->isNull() ? "" : utf8(prefix)) + digits +
                           (suffix->isNull() ? "" : utf8(suffix));
        int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
        if (fd < 0) throw CFileNotFoundError();
        ::close(fd);
        ++log.created;
        return uri(path);
    }
    bool deleteFile(IURI const& file) override {
        std::string path = utf8(uriToNativePath(file, false));
        if (::unlink(path.c_str()) == 0) {
            ++fakeSystemLog().deleted;
            return true;
        }
        if (errno == ENOENT) return false;
        throw CFileError(String("cannot delete '%URI%'"), &file);
    }

private:
    unsigned int m_counter = 0;
};

} // namespace

PT<ISystem> createFakeSystem() {
    return newObj<CFakeSystem>();
}

// ---------------------------------------------------------------- fake factory

PT<IResetableIOStream> CFakeCacheFactory::tryCreateResetableIOStream(IURI const& u, IOShare share, OpenType openType,
                                                                     bool flag) {
    std::string path = utf8(u.getPath());
    if (path.compare(0, testFolder().size(), testFolder()) != 0) return nullptr;
    requests.push_back(Request{path, static_cast<int>(share), static_cast<int>(openType), flag});
    lastStream = newObj<CMemoryIOStream>(nil, &u);
    return PT<IResetableIOStream>(lastStream.get());
}

// ---------------------------------------------------------------- forward source

int CForwardSource::take(void* buffer, int count) {
    if (m_closed) throw CStreamClosedError();
    size_t left = m_data.size() - m_offset;
    size_t n = static_cast<size_t>(count) < left ? static_cast<size_t>(count) : left;
    if (buffer && n > 0) std::memcpy(buffer, m_data.data() + m_offset, n);
    m_offset += n;
    return static_cast<int>(n);
}

int CForwardSource::read(void* buffer, int count) {
    readCalls.push_back(count);
    if (take(buffer, count) < count) throw CEndOfStreamError();
    return count;
}

int CForwardSource::readLax(void* buffer, int count) {
    readCalls.push_back(count);
    return take(buffer, count);
}

int CForwardSource::readAvailable(void* buffer, int count) {
    readCalls.push_back(count);
    return take(buffer, count < m_available ? count : m_available);
}

int CForwardSource::skip(int count) {
    skipCalls.push_back(count);
    if (take(nullptr, count) < count) throw CEndOfStreamError();
    return count;
}

int CForwardSource::skipLax(int count) {
    skipCalls.push_back(count);
    return take(nullptr, count);
}

int CForwardSource::skipAvailable(int count) {
    skipCalls.push_back(count);
    return take(nullptr, count < m_available ? count : m_available);
}

std::vector<unsigned char> sequence(int count, int first) {
    std::vector<unsigned char> bytes(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) bytes[static_cast<size_t>(i)] = static_cast<unsigned char>((first + i) % 251);
    return bytes;
}

} // namespace streamtest
