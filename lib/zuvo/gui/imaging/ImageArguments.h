// What several of the library's image sources hold their arguments to. Not
// part of the library's interface.
#ifndef ZUVO_GUI_IMAGEARGUMENTS_H
#define ZUVO_GUI_IMAGEARGUMENTS_H

#include "zuvo/core/Errors.h"

namespace zuvo {
namespace gui {

// A scan has one part, number 0 (ImageScan.h).
inline void checkPart(int part) {
    if (part != 0) throw CInvalidArgError(nil, nil, nullptr, nullptr);
}

// Opacity outside 0 ... 1 (NaN included) would make alpha values beyond the
// component; it is held to that range.
inline double holdOpacity(double opacity) {
    if (!(opacity >= 0.0)) return 0.0;
    if (opacity > 1.0) return 1.0;
    return opacity;
}

} // namespace gui
} // namespace zuvo

#endif
