// Pictures from outside (files the user picks, downloads) for wxWidgets'
// image handlers. libpng allocates and clears what a chunk declares before it
// finds the data missing, so a PNG whose chunks run past its bytes never
// reaches wxWidgets' PNG handler.
#ifndef WXUTIL_PICTUREINPUT_H
#define WXUTIL_PICTUREINPUT_H

#include <cstddef>

#include <wx/image.h>
#include <wx/string.h>

namespace wxutil {

// Picture files larger than this are not read.
size_t const MaxPictureFileBytes = size_t(256) * 1024 * 1024;

// The picture of the bytes as wxWidgets' handlers decode it (the first one of
// several), or an invalid image for bytes that do not decode and for a PNG
// with a chunk past their end. wxWidgets' complaints are kept quiet.
wxImage DecodePicture(void const* bytes, size_t size, wxBitmapType type = wxBITMAP_TYPE_ANY);

// The same for a file, read whole first. A file that cannot be read or holds
// more than MaxPictureFileBytes gives an invalid image.
wxImage LoadPictureFile(wxString const& path, wxBitmapType type = wxBITMAP_TYPE_ANY);

} // namespace wxutil

#endif
