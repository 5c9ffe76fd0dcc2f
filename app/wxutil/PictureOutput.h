// Pictures the program makes (scaled, cut, copied without their file's
// bytes), encoded for a project or the clipboard. wxWidgets' JPEG handler
// writes every picture with three components and its PNG handler as colour:
// a grey one (every pixel's red, green and blue alike, as a scanned page
// decodes) is written here with one component, grey, in either format, so
// that it stays as small as its file was. A colour picture goes to the
// handler as before.
#ifndef WXUTIL_PICTUREOUTPUT_H
#define WXUTIL_PICTUREOUTPUT_H

#include <wx/image.h>
#include <wx/stream.h>

namespace wxutil {

// Whether every pixel of the picture is grey (red, green and blue alike).
bool IsGreyImage(wxImage const& image);

// Writes the picture as wxBITMAP_TYPE_JPEG or _PNG (its options kept: the
// JPEG quality, the resolution), grey where the picture is grey. False when
// it could not be written; wxWidgets' complaints are kept quiet.
bool SavePicture(wxImage const& image, wxOutputStream& stream, wxBitmapType type);

} // namespace wxutil

#endif
