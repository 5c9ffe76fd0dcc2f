#include "zuvo/gui/imaging/ImageLimits.h"

namespace zuvo {
namespace gui {

namespace {

thread_local int64_t t_bound = MaxDecodedImagePixels;

} // namespace

CDecodedPixelBound::CDecodedPixelBound(int64_t pixels) : m_previous(t_bound) {
    if (pixels < t_bound) t_bound = pixels < 0 ? 0 : pixels;
}

CDecodedPixelBound::~CDecodedPixelBound() {
    t_bound = m_previous;
}

int64_t decodedPixelBoundOfThread() {
    return t_bound;
}

} // namespace gui
} // namespace zuvo
