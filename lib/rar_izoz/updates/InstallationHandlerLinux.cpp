#include "rar_izoz/updates/InstallationHandlerLinux.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "rar_izoz/channels/UpdateMessage.h"
#include "rar_izoz/core/App.h"
#include "rar_izoz/core/Files.h"
#include "rar_izoz/core/Locale.h"
#include "rar_izoz/core/Texts.h"
#include "rar_izoz/updates/DownloadHandler.h"
#include "rar_izoz/updates/FolderRemoval.h"
#include "zuvo/services/System.h"
#include "zuvo/text/Values.h"

namespace rar_izoz {

using zuvo::P;
using zuvo::String;

namespace {

char const* const InstallationTraceSource = "CInstallationHandlerLinux";

void traceInstallation(String const& text) {
    CApp::_trace(String(InstallationTraceSource), text);
}

String textOf(std::string const& bytes) {
    return zuvo::toCPStringObject(bytes.data(), static_cast<int>(bytes.size()));
}

bool hasZipExtension(std::string const& name) {
    if (name.size() < 4) return false;
    std::string tail = name.substr(name.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail == ".zip";
}

// A descriptor closed with its holder.
class CDescriptor {
public:
    explicit CDescriptor(int fd = -1) : m_fd(fd) {}
    ~CDescriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    CDescriptor(CDescriptor const&) = delete;
    CDescriptor& operator=(CDescriptor const&) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }

private:
    int m_fd;
};

// ---------------------------------------------------------------- catalogue

// One entry of the archive's central directory, its name made relative and
// checked.
struct SEntry {
    std::string path;
    bool folder;
    unsigned mode;
    uint64_t size;
};

uint16_t read16(unsigned char const* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t read32(unsigned char const* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

bool readAt(int fd, std::vector<unsigned char>& buffer, off_t offset, size_t count) {
    buffer.resize(count);
    size_t done = 0;
    while (done < count) {
        ssize_t const got = ::pread(fd, buffer.data() + done, count - done, offset + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

// The name split into its parts; false for an absolute name, a "..", a
// zero byte or nothing left. "." and empty parts are dropped.
bool relativePath(std::string const& raw, std::string& path, bool& trailingSlash) {
    if (raw.empty() || raw[0] == '/' || raw.find('\0') != std::string::npos) return false;
    trailingSlash = raw.back() == '/';
    path.clear();
    size_t start = 0;
    while (start <= raw.size()) {
        size_t end = raw.find('/', start);
        if (end == std::string::npos) end = raw.size();
        std::string const part = raw.substr(start, end - start);
        if (part == "..") return false;
        if (!part.empty() && part != ".") {
            if (!path.empty()) path += '/';
            path += part;
        }
        start = end + 1;
    }
    return !path.empty();
}

// The number of parts of a relative path.
size_t depthOf(std::string const& path) {
    return static_cast<size_t>(std::count(path.begin(), path.end(), '/')) + 1;
}

// Reads and checks the whole catalogue before anything is written: every
// entry a file or a folder inside the folder, no name twice, no file where a
// folder must go, nothing that already exists in the folder, no path deeper
// and no sum of sizes larger than the limits.
bool readCatalogue(int archive, int folder, SUnpackLimits const& limits, std::vector<SEntry>& entries) {
    struct stat info;
    if (::fstat(archive, &info) != 0 || info.st_size < 22) return false;
    off_t const size = info.st_size;
    size_t const tailSize = static_cast<size_t>(std::min<off_t>(size, 22 + 65535));
    std::vector<unsigned char> tail;
    if (!readAt(archive, tail, size - static_cast<off_t>(tailSize), tailSize)) return false;
    long end = -1;
    for (long at = static_cast<long>(tailSize) - 22; at >= 0; --at) {
        if (read32(&tail[static_cast<size_t>(at)]) == 0x06054b50u) {
            end = at;
            break;
        }
    }
    if (end < 0) return false;
    unsigned char const* record = &tail[static_cast<size_t>(end)];
    uint16_t const count = read16(record + 10);
    uint32_t const directorySize = read32(record + 12);
    uint32_t const directoryOffset = read32(record + 16);
    off_t const endOffset = size - static_cast<off_t>(tailSize) + end;
    // One disk only; no 64-bit records.
    if (read16(record + 4) != 0 || read16(record + 6) != 0 || read16(record + 8) != count || count == 0xffff ||
        directoryOffset == 0xffffffffu || static_cast<off_t>(directoryOffset) + directorySize > endOffset) {
        return false;
    }
    std::vector<unsigned char> directory;
    if (!readAt(archive, directory, directoryOffset, directorySize)) return false;

    std::map<std::string, bool> kinds; // path -> is a folder
    uint64_t total = 0;
    size_t at = 0;
    for (unsigned i = 0; i < count; ++i) {
        if (directory.size() - at < 46 || read32(&directory[at]) != 0x02014b50u) return false;
        unsigned char const* header = &directory[at];
        uint16_t const madeBy = read16(header + 4);
        uint16_t const flags = read16(header + 8);
        uint32_t const uncompressed = read32(header + 24);
        size_t const nameLength = read16(header + 28);
        size_t const extraLength = read16(header + 30);
        size_t const commentLength = read16(header + 32);
        uint32_t const external = read32(header + 38);
        if (directory.size() - at - 46 < nameLength + extraLength + commentLength) return false;
        std::string const raw(reinterpret_cast<char const*>(header + 46), nameLength);
        at += 46 + nameLength + extraLength + commentLength;

        if (flags & 0x0001) return false; // encrypted
        SEntry entry;
        bool trailingSlash = false;
        if (!relativePath(raw, entry.path, trailingSlash)) return false;
        unsigned const unixMode = (madeBy >> 8) == 3 ? external >> 16 : 0;
        unsigned const type = unixMode & S_IFMT;
        if (type != 0 && type != S_IFREG && type != S_IFDIR) return false;
        if (type == S_IFREG && trailingSlash) return false;
        entry.folder = trailingSlash || type == S_IFDIR || (type == 0 && (external & 0x10) != 0);
        entry.mode = unixMode & 07777;
        entry.size = uncompressed;
        if (depthOf(entry.path) > static_cast<size_t>(std::max(limits.maxDepth, 0))) return false;
        total += entry.size;
        if (total > limits.maxBytes) return false;

        // Every folder on the way must not be a file.
        for (size_t slash = entry.path.find('/'); slash != std::string::npos;
             slash = entry.path.find('/', slash + 1)) {
            std::string const prefix = entry.path.substr(0, slash);
            auto found = kinds.find(prefix);
            if (found != kinds.end() && !found->second) return false;
            kinds[prefix] = true;
        }
        auto found = kinds.find(entry.path);
        if (found != kinds.end() && !(found->second && entry.folder)) return false;
        kinds[entry.path] = entry.folder;

        std::string const top = entry.path.substr(0, entry.path.find('/'));
        struct stat existing;
        if (::fstatat(folder, top.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT) return false;
        entries.push_back(entry);
    }
    return true;
}

// ---------------------------------------------------------------- unpacking

// What unpacking made, removed again when it fails. Each node is removed
// relative to its parent folder's descriptor, opened part by part without
// following a link, so that no path grows longer than one name.
class CMade {
public:
    explicit CMade(int folder) : m_folder(folder), m_keep(false) {}
    ~CMade() {
        if (m_keep) return;
        // Descriptors of the folders on the way to the current node's parent.
        std::vector<std::pair<std::string, int>> open;
        for (auto it = m_made.rbegin(); it != m_made.rend(); ++it) {
            std::vector<std::string> const parts = split(it->first);
            size_t const parents = parts.size() - 1;
            size_t same = 0;
            while (same < open.size() && same < parents && open[same].first == parts[same]) ++same;
            while (open.size() > same) {
                ::close(open.back().second);
                open.pop_back();
            }
            bool reached = true;
            while (open.size() < parents) {
                int const from = open.empty() ? m_folder : open.back().second;
                std::string const& part = parts[open.size()];
                int const next = ::openat(from, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (next < 0) {
                    reached = false;
                    break;
                }
                open.push_back({part, next});
            }
            if (!reached) continue;
            int const parent = open.empty() ? m_folder : open.back().second;
            ::unlinkat(parent, parts.back().c_str(), it->second ? AT_REMOVEDIR : 0);
        }
        for (auto const& entry : open) ::close(entry.second);
    }
    CMade(CMade const&) = delete;
    CMade& operator=(CMade const&) = delete;
    void add(std::string const& path, bool folder) { m_made.push_back({path, folder}); }
    void keep() { m_keep = true; }

private:
    static std::vector<std::string> split(std::string const& path) {
        std::vector<std::string> parts;
        size_t start = 0;
        for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', start)) {
            parts.push_back(path.substr(start, slash - start));
            start = slash + 1;
        }
        parts.push_back(path.substr(start));
        return parts;
    }

    int m_folder;
    bool m_keep;
    std::vector<std::pair<std::string, bool>> m_made;
};

// The folder of the path's parent, each part made (0700) or entered without
// following a link; -1 on failure.
int openParent(int folder, std::string const& path, CMade& made, std::string& leaf) {
    int current = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    size_t start = 0;
    for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', start)) {
        std::string const part = path.substr(start, slash - start);
        std::string const sofar = path.substr(0, slash);
        int next = ::openat(current, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0 && errno == ENOENT && ::mkdirat(current, part.c_str(), 0700) == 0) {
            made.add(sofar, true);
            next = ::openat(current, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        ::close(current);
        if (next < 0) return -1;
        current = next;
        start = slash + 1;
    }
    leaf = path.substr(start);
    return current;
}

bool writeAll(int fd, char const* data, size_t count) {
    while (count > 0) {
        ssize_t const written = ::write(fd, data, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

bool unpackEntry(wxZipInputStream& zip, SEntry const& entry, int folder, CMade& made) {
    std::string leaf;
    CDescriptor parent(openParent(folder, entry.path, made, leaf));
    if (!parent.valid()) return false;
    if (entry.folder) {
        if (::mkdirat(parent.get(), leaf.c_str(), 0700) == 0) {
            made.add(entry.path, true);
            return true;
        }
        // A folder named twice, or made on the way to an earlier entry.
        struct stat info;
        return errno == EEXIST && ::fstatat(parent.get(), leaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
               S_ISDIR(info.st_mode);
    }
    CDescriptor file(::openat(parent.get(), leaf.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file.valid()) return false;
    made.add(entry.path, false);
    char buffer[CopyBufferSize];
    uint64_t total = 0;
    for (;;) {
        zip.Read(buffer, sizeof buffer);
        size_t const got = zip.LastRead();
        if (got == 0) break;
        total += got;
        if (total > entry.size || !writeAll(file.get(), buffer, got)) return false;
    }
    if (zip.GetLastError() != wxSTREAM_EOF || total != entry.size) return false;
    mode_t const mode = (entry.mode & 0777) != 0 ? (entry.mode & 0700) : 0600;
    return ::fchmod(file.get(), mode) == 0;
}

// Unpacks the checked entries; on any failure removes what it made.
bool unpack(int archive, int folder, std::vector<SEntry> const& entries) {
    int const copy = ::fcntl(archive, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) return false;
    // A broken archive is reported by the caller's trace, not by wxWidgets'
    // own messages.
    wxLogNull quiet;
    wxFileInputStream file(copy);
    if (!file.IsOk()) return false;
    wxZipInputStream zip(file);
    CMade made(folder);
    size_t index = 0;
    for (;;) {
        std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry());
        if (!entry) break;
        // The reader must see exactly the catalogue that was checked.
        if (index >= entries.size()) return false;
        std::string const name(entry->GetInternalName().utf8_str());
        if (name != entries[index].path || entry->IsDir() != entries[index].folder) return false;
        if (!unpackEntry(zip, entries[index], folder, made)) return false;
        ++index;
    }
    if (index != entries.size() || zip.GetLastError() == wxSTREAM_READ_ERROR) return false;
    made.keep();
    return true;
}

// The folder's entries, sorted by name.
std::vector<std::string> sortedListing(int folder) {
    std::vector<std::string> names = folderEntries(folder);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

bool unpackUpdateArchive(int archive, int folder, SUnpackLimits const& limits) {
    std::vector<SEntry> entries;
    return readCatalogue(archive, folder, limits, entries) && unpack(archive, folder, entries);
}

CInstallationHandlerLinux::CInstallationHandlerLinux(CUpdateMessage* update, CConfigManager* configuration,
                                                     CLocale* locale, CDownloadHandler* downloads)
    : CInstallationHandler(update, configuration, locale, downloads) {}

int CInstallationHandlerLinux::execute(zuvo::gui::IWindow* parent) {
    CApp::_traceBegin(String(InstallationTraceSource), String("Start Installation"));
    int const result = startInstall(parent);
    if (result == 0) {
        CApp::_traceEnd(String(InstallationTraceSource), String());
        return 0;
    }
    CApp::_traceEnd(String(InstallationTraceSource),
                    cat("Installation ended with error code ", zuvo::CInt::toString(result)));
    return 1;
}

zuvo::PT<zuvo::IProcess> CInstallationHandlerLinux::getStartedProcess() const {
    return zuvo::PT<zuvo::IProcess>(m_startedProcess);
}

int CInstallationHandlerLinux::startInstall(zuvo::gui::IWindow* parent) {
    P<CDownload> download = m_downloads ? m_downloads->findDownload(String(UpdateDownloadName)) : P<CDownload>();
    if (!download) {
        traceInstallation(cat("Update not verified: ", String(UpdateDownloadName)));
        return -1;
    }
    String const path = zuvo::ISystem::getGlobalInstance()->uriToNativePath(download->getTargetURI(), false);
    std::string const nativePath = nativeBytes(path);

    // 1. Only a verified zip in a folder of the user's own.
    if (m_downloads->getResult() != CDownloadHandler::ResultDone || download->getSignature()->isEmpty()) {
        traceInstallation(cat("Update not verified: ", path));
        return -1;
    }
    size_t const slash = nativePath.rfind('/');
    std::string const name = slash == std::string::npos ? nativePath : nativePath.substr(slash + 1);
    if (!hasZipExtension(name)) {
        traceInstallation(cat("Not a zip archive: ", path));
        return -1;
    }
    std::string const folderPath = slash == std::string::npos || slash == 0 ? std::string() : nativePath.substr(0, slash);
    CDescriptor folder(folderPath.empty() ? -1
                                          : ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat folderInfo;
    bool const ownFolder = folder.valid() && ::fstat(folder.get(), &folderInfo) == 0 &&
                           S_ISDIR(folderInfo.st_mode) && folderInfo.st_uid == ::geteuid() &&
                           (folderInfo.st_mode & 07777) == 0700;
    CDescriptor archive(ownFolder ? ::openat(folder.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC) : -1);
    struct stat archiveInfo;
    if (!archive.valid() || ::fstat(archive.get(), &archiveInfo) != 0 || !S_ISREG(archiveInfo.st_mode)) {
        traceInstallation(cat("Could not extract ", path));
        return -1;
    }

    // 2. Nothing is unpacked without the user's Yes.
    String title("Install Update");
    String text("The update has been downloaded and its signature checked.\nStart its installer now?");
    if (m_locale) {
        title = m_locale->_(String("qinet.CInstallationHandlerLinux.confirm.title"), title);
        text = m_locale->_(String("qinet.CInstallationHandlerLinux.confirm.text"), text);
    }
    int const answer = messageBox(parent, text, title, zuvo::gui::IMessageBox::BoxTypeQuestion, 2);
    if (answer != 2) {
        traceInstallation(cat("Installation not confirmed: ", path));
        return -1;
    }

    // 3. The whole catalogue checked, then unpacked.
    if (!unpackUpdateArchive(archive.get(), folder.get())) {
        traceInstallation(cat("Could not extract ", path));
        return -1;
    }

    // 4. The first file, by name, that the owner may execute.
    std::fputs("Enumerating object files in current directory:\n", stdout);
    std::fflush(stdout);
    String const folderText = textOf(folderPath);
    for (std::string const& entry : sortedListing(folder.get())) {
        String const full = textOf(folderPath + "/" + entry);
        traceInstallation(cat("Found ", full));
        struct stat info;
        if (::fstatat(folder.get(), entry.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
            (info.st_mode & S_IXUSR) == 0) {
            continue;
        }
        P<zuvo::IProcess> process = createProcess(full, String(""), folderText);
        if (!process) {
            traceInstallation(cat("Could not execute ", path));
            return -1;
        }
        m_startedProcess = process;
        return 0;
    }
    traceInstallation(cat("Nothing found to execute in ", path));
    return -1;
}

} // namespace rar_izoz
