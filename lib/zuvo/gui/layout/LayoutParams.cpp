/*
 * Stores and returns the two alignments exactly as given, with no range check and no notice to a
 * layout, so a changed value counts only when somebody next reads it.
 */
#include "zuvo/gui/layout/LayoutParams.h"

namespace zuvo {
namespace gui {

CLayoutParams::CLayoutParams(double horzAlign, double vertAlign) : m_horzAlign(horzAlign), m_vertAlign(vertAlign) {}

void CLayoutParams::setHorzAlign(double align) {
    m_horzAlign = align;
}

double CLayoutParams::getHorzAlign() const {
    return m_horzAlign;
}

void CLayoutParams::setVertAlign(double align) {
    m_vertAlign = align;
}

double CLayoutParams::getVertAlign() const {
    return m_vertAlign;
}

void CLayoutParams::setAligns(double horz, double vert) {
    m_horzAlign = horz;
    m_vertAlign = vert;
}

} // namespace gui
} // namespace zuvo
