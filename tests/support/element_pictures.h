// The picture an image element shows, for tests that look at its pixels: the
// element keeps a picture (graphics::CPicture) decoded to the level a paint
// needs; these decode it whole.
#ifndef TESTS_SUPPORT_ELEMENT_PICTURES_H
#define TESTS_SUPPORT_ELEMENT_PICTURES_H

#include <memory>

#include <wx/bitmap.h>

#include "graphics/elements/GraphicImage.h"

namespace picturetest {

// The element's picture at its full size; null when it has none (or one
// that does not decode).
template <typename Image>
std::unique_ptr<wxBitmap> BitmapOf(Image const& image) {
    if (image == nullptr || image->IsEmpty()) return nullptr;
    wxBitmap const whole = image->GetWholeBitmap();
    return whole.IsOk() ? std::make_unique<wxBitmap>(whole) : nullptr;
}

} // namespace picturetest

#endif
