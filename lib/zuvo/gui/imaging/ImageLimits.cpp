/*
 * Holds a pixel bound and a chain of stop objects per thread; scoped objects set them when built
 * and put the previous value back when destroyed, so they must end in reverse order of creation.
 */
#include "zuvo/gui/imaging/ImageLimits.h"

#include "zuvo/core/Signal.h"

namespace zuvo {
namespace gui {

namespace {

thread_local int64_t t_bound = MaxDecodedImagePixels;
thread_local CDecodeStop const* t_stop = nullptr;

} // namespace

CDecodedPixelBound::CDecodedPixelBound(int64_t pixels) : m_previous(t_bound) {
    // A looser bound changes nothing; a negative one counts as 0.
    if (pixels < t_bound) t_bound = pixels < 0 ? 0 : pixels;
}

CDecodedPixelBound::~CDecodedPixelBound() {
    t_bound = m_previous;
}

int64_t decodedPixelBoundOfThread() {
    return t_bound;
}

CDecodeStop::CDecodeStop(ISignal const* stop) : m_stop(stop), m_previous(t_stop) {
    t_stop = this;
}

CDecodeStop::~CDecodeStop() {
    t_stop = m_previous;
}

bool isDecodeStopped() {
    for (CDecodeStop const* at = t_stop; at; at = at->m_previous) {
        if (at->m_stop && at->m_stop->isSet()) return true;
    }
    return false;
}

} // namespace gui
} // namespace zuvo
