#include "wxutil/PictureInput.h"

#include <string>

#include <wx/log.h>
#include <wx/mstream.h>

#include "wxutil/FileInput.h"
#include "zuvo/gui/imaging/format/mng/PNGStill.h"

namespace wxutil {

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
    std::string bytes;
    bool tooLarge = false;
    if (!ReadWholeFile(path, bytes, MaxPictureFileBytes, tooLarge)) return wxImage();
    return DecodePicture(bytes.data(), bytes.size(), type);
}

} // namespace wxutil
