#include "wxutil/PictureInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include <wx/log.h>
#include <wx/mstream.h>

#include "zuvo/gui/imaging/format/mng/PNGStill.h"

namespace wxutil {

namespace {

// The whole file, or false when it cannot be read or holds more than the limit.
bool ReadFile(wxString const& path, std::vector<unsigned char>& bytes, size_t limit) {
    wxCharBuffer const name = path.fn_str();
    if (name.data() == nullptr) return false;
    int const fd = ::open(name.data(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = true;
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        if (static_cast<unsigned long long>(info.st_size) > limit) ok = false;
        else bytes.reserve(static_cast<size_t>(info.st_size));
    }
    unsigned char buffer[65536];
    while (ok) {
        ssize_t const count = ::read(fd, buffer, sizeof(buffer));
        if (count < 0) {
            ok = errno == EINTR;
        } else if (count == 0) {
            break;
        } else if (static_cast<size_t>(count) > limit - bytes.size()) {
            ok = false;
        } else {
            bytes.insert(bytes.end(), buffer, buffer + count);
        }
    }
    ::close(fd);
    return ok;
}

} // namespace

wxImage DecodePicture(void const* bytes, size_t size, wxBitmapType type) {
    if (bytes == nullptr || size == 0) return wxImage();
    if (!zuvo::gui::format::mng::hasWholePNGChunks(static_cast<unsigned char const*>(bytes), size)) return wxImage();
    wxMemoryInputStream in(bytes, size);
    wxImage image;
    wxLogNull quiet;
    image.LoadFile(in, type);
    return image;
}

wxImage LoadPictureFile(wxString const& path, wxBitmapType type) {
    std::vector<unsigned char> bytes;
    if (!ReadFile(path, bytes, MaxPictureFileBytes)) return wxImage();
    return DecodePicture(bytes.data(), bytes.size(), type);
}

} // namespace wxutil
