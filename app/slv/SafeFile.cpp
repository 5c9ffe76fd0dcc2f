#include "slv/SafeFile.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "wxutil/FileInput.h"
#include "zuvo/io/SafeFile.h"

namespace slv {

namespace {

std::string NativePath(wxString const& path) {
    wxCharBuffer const bytes = path.fn_str();
    return bytes.data() != nullptr ? std::string(bytes.data()) : std::string();
}

bool Finish(int result, int* error) {
    if (error != nullptr) *error = result;
    return result == 0;
}

} // namespace

bool WriteAll(int fd, char const* data, size_t size) {
    int const result = zuvo::writeAllBytes(fd, data, size);
    if (result != 0) errno = result;
    return result == 0;
}

bool WriteBytes(int fd, std::string const& bytes) {
    return WriteAll(fd, bytes.data(), bytes.size());
}

bool ReplaceFileContents(wxString const& path, std::string const& bytes, int* error) {
    return Finish(zuvo::replaceFile(NativePath(path),
                                    [&bytes](int fd) { return zuvo::writeAllBytes(fd, bytes.data(), bytes.size()); }),
                  error);
}

bool ReplaceFileWith(wxString const& path, std::function<bool(int fd)> const& writer, int* error,
                     unsigned long long* otherNames) {
    return Finish(zuvo::replaceFile(
                      NativePath(path),
                      [&writer](int fd) {
                          errno = 0;
                          if (writer(fd)) return 0;
                          return errno != 0 ? errno : EIO;
                      },
                      otherNames),
                  error);
}

bool ReadWholeFile(wxString const& path, std::string& bytes, size_t limit) {
    bytes.clear();
    bool tooLarge = false;
    if (wxutil::ReadWholeFile(path, bytes, limit, tooLarge)) return true;
    bytes.clear();
    return false;
}

bool KeepBackup(wxString const& path, int* error) {
    std::string const source = NativePath(path);
    int const in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return Finish(errno != 0 ? errno : EIO, error);
    int const result = zuvo::replaceFile(source + ".bak", [in](int out) {
        char buffer[65536];
        for (;;) {
            ssize_t const count = ::read(in, buffer, sizeof(buffer));
            if (count < 0 && errno == EINTR) continue;
            if (count < 0) return errno != 0 ? errno : EIO;
            if (count == 0) return 0;
            if (int const failed = zuvo::writeAllBytes(out, buffer, static_cast<size_t>(count))) return failed;
        }
    });
    ::close(in);
    return Finish(result, error);
}

void RemoveStaleTemporaries(wxString const& path) {
    zuvo::removeStaleTemporaries(NativePath(path));
}

SUnfinishedSave FindUnfinishedSave(wxString const& path, std::function<bool(wxString const& path)> const& readsWhole,
                                   std::function<bool(int fd, unsigned long long size)> const& keptReadsWhole) {
    SUnfinishedSave result;
    zuvo::FileReadCheck check;
    if (readsWhole) {
        check = [&readsWhole](std::string const& file) { return readsWhole(wxString(file.c_str(), wxConvFile)); };
    }
    zuvo::KeptReadCheck keptCheck;
    if (keptReadsWhole) keptCheck = keptReadsWhole;
    zuvo::findUnfinishedSave(NativePath(path), result.found, check, keptCheck);
    result.copy = wxString(result.found.copy.c_str(), wxConvFile);
    result.host = wxString::FromUTF8(result.found.host.c_str());
    for (std::string const& ignored : result.found.ignored)
        result.ignored.push_back(wxString(ignored.c_str(), wxConvFile));
    for (zuvo::SUnfinishedSave::SOthers const& others : result.found.others)
        result.others.push_back({wxString(others.path.c_str(), wxConvFile), UserName(others.owner)});
    for (std::string const& retired : result.found.retired)
        result.retired.push_back(wxString(retired.c_str(), wxConvFile));
    result.savedSince = result.found.savedSince;
    result.remoteCopy = wxString(result.found.remoteCopy.c_str(), wxConvFile);
    result.remoteHost = wxString::FromUTF8(result.found.remoteHost.c_str());
    return result;
}

bool RestoreUnfinishedSave(wxString const& path, SUnfinishedSave const& offered, int* error,
                           unsigned long long* otherNames) {
    return Finish(zuvo::restoreUnfinishedSave(NativePath(path), offered.found, otherNames), error);
}

void DiscardUnfinishedSave(wxString const& path, SUnfinishedSave const& offered) {
    zuvo::discardUnfinishedSave(NativePath(path), offered.found);
}

bool DiscardRemoteSave(wxString const& path, SUnfinishedSave const& offered) {
    return zuvo::discardRemoteSave(NativePath(path), offered.found) == 0;
}

wxString UserName(unsigned long long user) {
    uid_t const id = static_cast<uid_t>(user);
    if (static_cast<unsigned long long>(id) == user) {
        std::vector<char> buffer(16384);
        struct passwd entry;
        struct passwd* found = nullptr;
        if (::getpwuid_r(id, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
            return wxString(entry.pw_name, wxConvLocal);
    }
    return wxString::Format("user %llu", user);
}

} // namespace slv
