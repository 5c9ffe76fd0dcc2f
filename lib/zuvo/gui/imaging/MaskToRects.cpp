/*
 * Splits a byte mask into rectangles by grouping equal neighbouring columns, then equal
 * neighbouring rows within a strip, and sorts the result. initRects drops the old rectangles,
 * allocates the pattern buffer and starts the column pass over the whole mask. That pass emits
 * full runs itself and hands each strip of columns with one mixed pattern to the row pass, which
 * treats its rows alike. Both passes write to m_work, so they need it allocated, which holds only
 * inside initRects.
 */
#include "zuvo/gui/imaging/MaskToRects.h"

#include "zuvo/gui/imaging/WindowShapeMask.h"

namespace zuvo {
namespace gui {

namespace {

enum LineKind { Empty, Full, Mixed };

// One column or row of the mask: count bytes step apart.
struct SLine {
    unsigned char const* first;
    int count;
    // The mask width for a column, 1 for a row.
    ptrdiff_t step;

    bool isSet(int i) const { return first[i * step] != 0; }

    // Stores the pattern when pattern is given.
    LineKind classify(int32_t* pattern) const {
        bool anySet = false;
        bool anyClear = false;
        for (int i = 0; i < count; ++i) {
            bool set = isSet(i);
            if (pattern) pattern[i] = set ? 1 : 0;
            if (set) {
                anySet = true;
            } else {
                anyClear = true;
            }
        }
        // Tested before anyClear, so a line of count 0 is Empty.
        if (!anySet) return Empty;
        return anyClear ? Mixed : Full;
    }

    bool matches(int32_t const* pattern) const {
        for (int i = 0; i < count; ++i) {
            if ((isSet(i) ? 1 : 0) != pattern[i]) return false;
        }
        return true;
    }
};

} // namespace

CMaskToRects::CMaskToRects() : m_rects(10), m_work(nullptr) {}

CMaskToRects::~CMaskToRects() {}

void CMaskToRects::initRects(IWindowShapeMask const& mask) {
    CSize size = mask.getSize();
    clear();
    if (size.width <= 0 || size.height <= 0 || !mask.getMaskData()) return;
    // Frees the buffer on every way out, also when an allocation or a pass throws.
    struct SWorkScope {
        std::unique_ptr<int32_t[]>& work;
        ~SWorkScope() { work.reset(); }
    } scope{m_work};
    // A pattern holds one entry per row of a column or per column of a row, so the longer side
    // fits both.
    m_work.reset(new int32_t[size.width > size.height ? size.width : size.height]);
    divideIntoRectsVertical(mask, CRect(0, 0, size.width, size.height));
    // The passes append strip by strip, so a low rectangle on the left can precede a higher one
    // further right.
    sortRects();
}

int CMaskToRects::getRectCount() const {
    return m_rects.count;
}

CRect CMaskToRects::getRect(int index) const {
    return m_rects[index];
}

void CMaskToRects::clear() {
    m_rects.count = 0;
}

void CMaskToRects::sortRects() {
    heapSort<CRect, &CMaskToRects::sortRectCompare>(m_rects.data, m_rects.count, nullptr);
}

int CMaskToRects::sortRectCompare(CRect& a, CRect& b, void*) {
    if (a.y < b.y) return -1;
    if (a.y > b.y) return 1;
    if (a.x < b.x) return -1;
    if (a.x > b.x) return 1;
    return 0;
}

void CMaskToRects::addRect(CRect const& rect) {
    int count = m_rects.count;
    m_rects.setCount(count + 1);
    m_rects[count] = rect;
}

// With mask rows 1 1 0 and 1 0 0, column 0 is full and gives (0, 0, 1, 2), column 1 is mixed and
// yields (1, 0, 1, 1) through the row pass, and column 2 is empty.
void CMaskToRects::divideIntoRectsVertical(IWindowShapeMask const& mask, CRect const& area) {
    int stride = mask.getSize().width;
    unsigned char const* data = mask.getMaskData();
    int x1 = area.x + area.width;
    auto column = [&](int x) { return SLine{data + static_cast<ptrdiff_t>(area.y) * stride + x, area.height, stride}; };
    int x = area.x;
    while (x < x1) {
        int start = x;
        LineKind kind = column(x).classify(m_work.get());
        ++x;
        if (kind == Empty) {
            while (x < x1 && column(x).classify(nullptr) == Empty) ++x;
        } else if (kind == Full) {
            while (x < x1 && column(x).classify(nullptr) == Full) ++x;
            addRect(CRect(start, area.y, x - start, area.height));
        } else {
            while (x < x1 && column(x).matches(m_work.get())) ++x;
            // The row pass overwrites m_work, which does no harm: the strip is finished and the
            // next turn classifies its first column afresh. All columns of the strip are equal, so
            // each of its rows is entirely set or entirely clear.
            divideIntoRectsHorizontal(mask, CRect(start, area.y, x - start, area.height));
        }
    }
}

void CMaskToRects::divideIntoRectsHorizontal(IWindowShapeMask const& mask, CRect const& area) {
    int stride = mask.getSize().width;
    unsigned char const* data = mask.getMaskData();
    int y1 = area.y + area.height;
    auto row = [&](int y) { return SLine{data + static_cast<ptrdiff_t>(y) * stride + area.x, area.width, 1}; };
    int y = area.y;
    while (y < y1) {
        int start = y;
        LineKind kind = row(y).classify(m_work.get());
        ++y;
        if (kind == Empty) {
            while (y < y1 && row(y).classify(nullptr) == Empty) ++y;
        } else if (kind == Full) {
            while (y < y1 && row(y).classify(nullptr) == Full) ++y;
            addRect(CRect(area.x, start, area.width, y - start));
        } else {
            while (y < y1 && row(y).matches(m_work.get())) ++y;
            divideIntoRectsVertical(mask, CRect(area.x, start, area.width, y - start));
        }
    }
}

} // namespace gui
} // namespace zuvo
