// Tests on rectangles that several of the library's sources make. Not part of
// the library's interface.
#ifndef ZUVO_RECTTESTS_H
#define ZUVO_RECTTESTS_H

#include "zuvo/services/Math.h"

namespace zuvo {

// No column or no row.
inline bool isEmptyRect(CRect const& rect) {
    return rect.width <= 0 || rect.height <= 0;
}

// The point lies in one of the rectangle's columns and in one of its rows.
inline bool rectContains(CRect const& rect, CPoint const& point) {
    return point.x >= rect.x && point.x <= rect.x + rect.width - 1 && point.y >= rect.y &&
           point.y <= rect.y + rect.height - 1;
}

} // namespace zuvo

#endif
