/*
 * Finds the link area of an image map that lies under a point. An area keeps a rectangle as four
 * 64-bit corners beside a centre and radius, and its shape value picks which of them the hit test
 * reads. The map holds references to its areas and asks them in the order added, so the earlier of
 * two overlapping areas wins.
 */
#include "minihtml/HTMLMap.h"

namespace minihtml {

using namespace zuvo;

CHTMLMapArea::CHTMLMapArea()
    : left(0), top(0), right(0), bottom(0), center(0, 0), linkURL(""), linkTargetWindow(""), shape(ShapeRect), radius(0) {}

CHTMLMapArea::~CHTMLMapArea() {}

void CHTMLMapArea::setLinkURL(String const& url, String const& target) {
    linkURL = url;
    linkTargetWindow = target;
}

void CHTMLMapArea::setRect(CRect const& value) {
    // Widened before the addition, so x + width can't overflow an int.
    setCorners(value.x, value.y, static_cast<long long>(value.x) + value.width,
               static_cast<long long>(value.y) + value.height);
}

void CHTMLMapArea::setCorners(long long x1, long long y1, long long x2, long long y2) {
    left = x1;
    top = y1;
    right = x2;
    bottom = y2;
}

namespace {

int clampToInt(long long value) {
    if (value > 2147483647LL) return 2147483647;
    if (value < -2147483647LL - 1) return -2147483647 - 1;
    return static_cast<int>(value);
}

} // namespace

CRect CHTMLMapArea::getRect() const {
    // Corners at -2000000000 and 2000000000 are 4000000000 apart, which comes back as a width of
    // 2147483647.
    return CRect(clampToInt(left), clampToInt(top), clampToInt(right - left), clampToInt(bottom - top));
}

bool CHTMLMapArea::hitTest(int x, int y) const {
    long long const px = x;
    long long const py = y;
    if (shape == ShapeRect) {
        // Left 10 and right 20 take every x from 9 to 20.
        return left - 1 <= px && px <= right && top - 1 <= py && py <= bottom;
    }
    if (shape == ShapeCircle) {
        typedef unsigned __int128 U;
        long long const dx = static_cast<long long>(center.x) - px;
        long long const dy = static_cast<long long>(center.y) - py;
        long long const r = radius;
        U const ax = static_cast<U>(dx < 0 ? -dx : dx);
        U const ay = static_cast<U>(dy < 0 ? -dy : dy);
        U const ar = static_cast<U>(r < 0 ? -r : r);
        // A difference of two ints can reach 2^32 - 1, so the sum of the squares may need 65 bits.
        // A radius of 0 hits nothing, and -5 acts like 5.
        return ax * ax + ay * ay < ar * ar;
    }
    return false;
}

CHTMLMap::CHTMLMap() : name("") {}

CHTMLMap::~CHTMLMap() {}

void CHTMLMap::addArea(CHTMLMapArea* area) {
    areas.push_back(P<CHTMLMapArea>(area));
}

PT<CHTMLMapArea> CHTMLMap::findAreaAtPosition(int x, int y) const {
    for (P<CHTMLMapArea> const& area : areas) {
        if (area->hitTest(x, y)) return PT<CHTMLMapArea>(area.get());
    }
    return nullptr;
}

} // namespace minihtml
