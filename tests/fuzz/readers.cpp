// Harnesses of what the program reads from servers, drives and its own
// settings: message lists, settings files, tables of contents and CD-Text,
// update archives.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Harnesses.h"
#include "cdaccess/Platform.h"
#include "cdaccess/Volume.h"
#include "rar_izoz/channels/ChannelChecker.h"
#include "rar_izoz/channels/ChannelManager.h"
#include "rar_izoz/core/ConfigManager.h"
// wxWidgets' translation macro, once its headers came before, would hide the
// locale's lookup.
#undef _
#include "rar_izoz/core/Locale.h"
#include "rar_izoz/updates/FolderRemoval.h"
#include "rar_izoz/updates/InstallationHandlerLinux.h"
#include "support/temp_folder.h"
#include "zuvo/core/Exception.h"
#include "zuvo/services/System.h"
#include "zuvo/core/URI.h"
#include "zuvo/values/ValueStoreManager.h"
#include "zuvo/values/XmlValueStore.h"

namespace fuzz {

namespace {

// A new folder inside the process's scratch folder, which goes when the
// process ends.
std::string makeFolder() {
    static testsupport::CTempFolder const scratch("ziri-fuzz");
    std::string pattern = scratch.path() + "/folder-XXXXXX";
    if (scratch.path().empty() || !::mkdtemp(&pattern[0])) fail("no scratch folder");
    return pattern;
}

void writeFile(std::string const& path, unsigned char const* data, size_t size) {
    int const fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) fail("cannot write the input file");
    size_t done = 0;
    while (done < size) {
        ssize_t const written = ::write(fd, data + done, size - done);
        if (written <= 0) fail("cannot write the input file");
        done += static_cast<size_t>(written);
    }
    ::close(fd);
}

void writeText(std::string const& path, std::string const& text) {
    writeFile(path, reinterpret_cast<unsigned char const*>(text.data()), text.size());
}

zuvo::CURI fileURI(std::string const& path) {
    zuvo::P<zuvo::IURI> uri = zuvo::ISystem::getGlobalInstance()->nativePathToURI(zuvo::String(path.c_str()));
    return zuvo::CURI(*uri);
}

zuvo::P<zuvo::IValueStore> openStore(std::string const& path) {
    return zuvo::P<zuvo::IValueStore>(zuvo::IValueStoreManager::getGlobalInstance()->openValueStore(fileURI(path), 1));
}

// Removes what is in the folder (a descriptor), part by part relative to
// descriptors, without following links.
void emptyFolder(int folder) {
    std::vector<std::string> const names = rar_izoz::folderEntries(folder);
    for (std::string const& name : names) {
        struct stat info;
        if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            int const inner = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (inner >= 0) {
                emptyFolder(inner);
                ::close(inner);
            }
            ::unlinkat(folder, name.c_str(), AT_REMOVEDIR);
        } else {
            ::unlinkat(folder, name.c_str(), 0);
        }
    }
}

// The services' configuration over settings files of a scratch folder, with
// one news channel "news", made once.
struct SChannels {
    SChannels() : folder(makeFolder()) {
        std::string const store = "<?xml version=\"1.0\"?>\n<value-store InfoChannelID_0=\"news\"/>\n";
        std::string const empty = "<?xml version=\"1.0\"?>\n<value-store/>\n";
        writeText(folder + "/local.xml", store);
        writeText(folder + "/user.xml", empty);
        writeText(folder + "/product.xml", empty);
        config = zuvo::newObj<rar_izoz::CConfigManager>(zuvo::String("channels"), false);
        locale = zuvo::newObj<rar_izoz::CLocale>();
        config->setValueStore(openStore(folder + "/local.xml"), fileURI(folder + "/local.xml"));
        config->setUserValueStore(openStore(folder + "/user.xml"), fileURI(folder + "/user.xml"));
        config->setProductValueStore(openStore(folder + "/product.xml"), fileURI(folder + "/product.xml"));
        config->setProductID(zuvo::String("7361"));
        config->setBaseFolder(zuvo::String(folder.c_str()));
        channels = zuvo::newObj<rar_izoz::CChannelManager>(config.get(), locale.get());
        channels->loadChannels();
        channel = channels->findChannelByID(zuvo::String("news"));
        if (!channel) fail("the channel set has no news channel");
    }

    std::string folder;
    zuvo::P<rar_izoz::CConfigManager> config;
    zuvo::P<rar_izoz::CLocale> locale;
    zuvo::P<rar_izoz::CChannelManager> channels;
    zuvo::P<rar_izoz::CChannel> channel;
};

// Every value and sub-store that the store lists can be read back under the
// name it lists; at most this deep.
// Reads every value and sub-store the store lists, as the program reads its
// settings; each listed name must find what it lists.
void readStore(zuvo::IValueStore& store, int depth) {
    zuvo::P<zuvo::IConstEnum> values = store.getValueNameEnum();
    while (values->hasMore()) {
        zuvo::String const name(zuvo::cast<zuvo::IString>(zuvo::PCT<zuvo::IBase>(values->nextConst()).get()));
        bool found = false;
        store.loadString(name, zuvo::String(""), &found);
        if (!found) fail("a value the settings store listed was not found");
    }
    if (depth <= 0) return;
    zuvo::P<zuvo::IConstEnum> stores = store.getSubStoreNameEnum();
    while (stores->hasMore()) {
        zuvo::String const name(zuvo::cast<zuvo::IString>(zuvo::PCT<zuvo::IBase>(stores->nextConst()).get()));
        zuvo::P<zuvo::IValueStore> sub = store.openSubStore(name, 0);
        if (!sub) fail("a sub-store the settings store listed was not found");
        readStore(*sub, depth - 1);
    }
}

// A drive whose answers come from the input: byte 0 the first track, byte 1
// the last (a header error when byte 0 is 0xFF); then per track and for the
// lead-out five bytes, a big-endian start address and a flag byte (bit 0 a
// data track, bit 1 a failed request); the rest is the CD-Text reply.
class CInputDrive : public zuvo::CObject, public virtual cdaccess::IDeviceBackend {
public:
    CInputDrive(unsigned char const* data, size_t size) : m_bytes(data, data + size) {}

    int open(std::string const&) override { return 3; }
    void close(int) override {}
    int driveStatus(int) override { return cdaccess::DriveDiscOK; }
    int discStatus(int) override { return cdaccess::DiscAudio; }
    int readTocHeader(int, int& first, int& last) override {
        if (m_bytes.size() < 2) return EIO;
        if (m_bytes[0] == 0xFF) return ENOTTY;
        first = m_bytes[0];
        last = m_bytes[1];
        return 0;
    }
    int readTocEntry(int, int track, int& start, bool& data) override {
        if (m_bytes.size() < 2) return EIO;
        int const first = m_bytes[0];
        int const last = m_bytes[1];
        int index = track == cdaccess::LeadOutTrack ? std::max(last - first + 1, 0) : track - first;
        if (index < 0) return EINVAL;
        size_t const at = 2 + static_cast<size_t>(index) * 5;
        if (at + 5 > m_bytes.size()) return EIO;
        if (m_bytes[at + 4] & 2) return EIO;
        uint32_t const raw = (uint32_t(m_bytes[at]) << 24) | (uint32_t(m_bytes[at + 1]) << 16) |
                             (uint32_t(m_bytes[at + 2]) << 8) | uint32_t(m_bytes[at + 3]);
        start = static_cast<int>(raw);
        data = (m_bytes[at + 4] & 1) != 0;
        return 0;
    }
    bool readCDText(int, unsigned char* buffer, int size) override {
        size_t const first = m_bytes.size() >= 2 ? m_bytes[0] : 0;
        size_t const last = m_bytes.size() >= 2 ? m_bytes[1] : 0;
        size_t const entries = last >= first ? last - first + 2 : 1;
        size_t const at = 2 + entries * 5;
        if (at >= m_bytes.size() || size <= 0) return false;
        std::memset(buffer, 0, static_cast<size_t>(size));
        std::memcpy(buffer, m_bytes.data() + at, std::min(m_bytes.size() - at, static_cast<size_t>(size)));
        return true;
    }

private:
    std::vector<unsigned char> m_bytes;
};

} // namespace

void messageList(unsigned char const* data, size_t size) {
    prepareProgram();
    static SChannels* const setup = new SChannels();
    if (size > static_cast<size_t>(INT32_MAX)) return;
    // A checker per answer, so that messages do not pile up between inputs.
    zuvo::P<rar_izoz::CChannelChecker> checker =
        zuvo::newObj<rar_izoz::CChannelChecker>(setup->config.get(), setup->channels.get(), setup->locale.get());
    std::vector<char> answer(data, data + size);
    try {
        checker->handleResult(setup->channel.get(), answer.data(), static_cast<int>(answer.size()));
    } catch (zuvo::CException const&) {
    }
}

void valueStore(unsigned char const* data, size_t size) {
    static std::string const folder = makeFolder();
    std::string const path = folder + "/settings.xml";
    writeFile(path, data, size);
    zuvo::P<zuvo::CXmlValueStore> store;
    try {
        store = zuvo::newObj<zuvo::CXmlValueStore>(fileURI(path), 1);
    } catch (zuvo::CException const&) {
        // A file that does not parse is refused with its own error.
        return;
    }
    try {
        readStore(*store, 64);
    } catch (zuvo::CException const&) {
        fail("a name the settings store listed could not be read back");
    }
    // What the store writes back, with values that open subsets, written
    // in double quotes and in single ones, it reads again.
    try {
        store->storeString(zuvo::String("fuzz"), zuvo::String("['<&>]"));
        store->storeString(zuvo::String("fuzz2"), zuvo::String("[\"]"));
    } catch (zuvo::CException const&) {
        return;
    }
    store = nullptr;
    try {
        zuvo::newObj<zuvo::CXmlValueStore>(fileURI(path), 1);
    } catch (zuvo::CException const&) {
        fail("the settings store wrote a file it cannot read back");
    }
}

void tableOfContents(unsigned char const* data, size_t size) {
    zuvo::P<CInputDrive> drive = zuvo::newObj<CInputDrive>(data, size);
    cdaccess::CPlatform platform;
    platform.backend = drive;
    cdaccess::SetPlatform(platform);
    struct SRestore {
        ~SRestore() { cdaccess::SetPlatform(cdaccess::CPlatform()); }
    } restore;
    zuvo::P<cdaccess::CVolume> volume =
        zuvo::newObj<cdaccess::CVolume>(zuvo::String("/dev/sr-fuzz"), zuvo::String("Audio"), zuvo::String(""), true);
    cdaccess::VolumeItems items;
    try {
        items = volume->loadTOC();
    } catch (zuvo::CException const&) {
        return;
    }
    for (auto const& item : items) {
        if (item->getFrames() < 0 || item->getDurationSeconds() < 0) fail("a track of negative length");
        if (item->getStartFrame() < 0 || item->getStartFrame() > cdaccess::MaxDiscFrames) {
            fail("a track starting outside a disc");
        }
    }
}

void updateArchive(unsigned char const* data, size_t size) {
    static std::string const root = makeFolder();
    std::string pattern = root + "/dl-XXXXXX";
    if (!::mkdtemp(&pattern[0])) fail("no download folder");
    int const folder = ::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) fail("no download folder");
    writeFile(pattern + "/update.zip", data, size);
    int const archive = ::openat(folder, "update.zip", O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (archive < 0) fail("cannot read the archive back");
    // Smaller than the installer's bound: a run writes no more than this.
    rar_izoz::SUnpackLimits limits;
    limits.maxBytes = 16u << 20;
    bool const unpacked = rar_izoz::unpackUpdateArchive(archive, folder, limits);
    ::close(archive);
    if (!unpacked && rar_izoz::folderEntries(folder) != std::vector<std::string>{"update.zip"}) {
        fail("a failed unpack left something behind");
    }
    emptyFolder(folder);
    ::close(folder);
    ::rmdir(pattern.c_str());
}

} // namespace fuzz
