/*
 * Keeps a sorted list of font runs over one text and edits it by replacing runs, never by changing
 * them. The constructor and slice fill the list through setFontStyle, the one method that alters
 * it, so the order and the gaps between runs rest on that method. A cursor copies the list of run
 * pointers, so later edits of the styles do not show in it.
 */
#include "zuvo/gui/drawing/TextStyles.h"

#include <algorithm>

#include "zuvo/gui/drawing/Font.h"

namespace zuvo {
namespace gui {

// ---------------------------------------------------------------- runs

CTextStyles::CStyle::CStyle(int start, int length, IFont* font) : m_start(start), m_length(length), m_font(font) {}

CTextStyles::CStyle::~CStyle() {}

PT<IFont> CTextStyles::CStyle::getFont() const {
    return PT<IFont>(m_font.get());
}

PT<CTextStyles::CStyle> CTextStyles::CStyle::createSubAreaStyle(int start, int length) const {
    return newObj<CStyle>(start, length, m_font.get());
}

// ---------------------------------------------------------------- cursor

CTextStyles::CCursor::CCursor(std::vector<P<CStyle> > const& runs) : m_runs(runs), m_index(-1) {}

CTextStyles::CCursor::~CCursor() {}

bool CTextStyles::CCursor::next() {
    // At the last run the index stays put, so the getters go on answering for that run; with no
    // runs the first call already fails.
    if (m_index + 1 >= static_cast<int>(m_runs.size())) return false;
    ++m_index;
    return true;
}

void CTextStyles::CCursor::reset() {
    m_index = -1;
}

int CTextStyles::CCursor::getStart() const {
    return m_index < 0 ? 0 : m_runs[m_index]->getStart();
}

int CTextStyles::CCursor::getLength() const {
    return m_index < 0 ? 0 : m_runs[m_index]->getLength();
}

int CTextStyles::CCursor::getType() const {
    return 0;
}

PT<IFont> CTextStyles::CCursor::getFont() const {
    return m_index < 0 ? PT<IFont>() : m_runs[m_index]->getFont();
}

// ---------------------------------------------------------------- styles

CTextStyles::CTextStyles(String const& text) : m_text(text) {
    int const length = m_text->getLength();
    // Later calls cut pieces out of this run, so characters nobody styled stay covered.
    if (length > 0) setFontStyle(0, length, nullptr);
}

CTextStyles::~CTextStyles() {}

void CTextStyles::setFontStyle(int start, int length, IFont* font) {
    // A negative length would leave remainders that overlap each other.
    if (length <= 0) return;
    // Ends in 64 bits: a range near the int limit must not wrap around.
    long long const end = static_cast<long long>(start) + length;
    // The runs lie in order and apart: those the new one overlaps follow the
    // runs that end before it, so a text styled from its start to its end
    // takes linear time.
    auto const firstTouched = std::partition_point(m_runs.begin(), m_runs.end(), [start](P<CStyle> const& r) {
        return static_cast<long long>(r->getStart()) + r->getLength() <= start;
    });
    // With one run [0, 10), styling start 3, length 4 gives end 7: the run is taken out, [0, 3)
    // and [7, 10) go back with its font, and [3, 7) is inserted between them below.
    for (size_t i = static_cast<size_t>(firstTouched - m_runs.begin()); i < m_runs.size();) {
        P<CStyle> r = m_runs[i];
        long long const rStart = r->getStart();
        long long const rEnd = rStart + r->getLength();
        if (rStart >= end) break;
        // The next run moves to index i here, so i advances only past remainders put back; r keeps
        // the erased run alive for cutting them.
        m_runs.erase(m_runs.begin() + static_cast<std::ptrdiff_t>(i));
        if (rStart < start) {
            m_runs.insert(m_runs.begin() + static_cast<std::ptrdiff_t>(i),
                          r->createSubAreaStyle(r->getStart(), static_cast<int>(start - rStart)));
            ++i;
        }
        if (rEnd > end) {
            m_runs.insert(m_runs.begin() + static_cast<std::ptrdiff_t>(i),
                          r->createSubAreaStyle(static_cast<int>(end), static_cast<int>(rEnd - end)));
            ++i;
        }
    }
    // The remainders have shifted the indices, so the place is searched anew: after the runs that
    // start before the range, which by now also end before it.
    auto const place = std::partition_point(m_runs.begin(), m_runs.end(),
                                            [start](P<CStyle> const& r) { return r->getStart() < start; });
    m_runs.insert(place, newObj<CStyle>(start, length, font));
}

PT<ITextStyleCursor> CTextStyles::createStyleCursor() const {
    return newObj<CCursor>(m_runs);
}

PT<ITextStyles> CTextStyles::slice(int start, int end) const {
    P<CTextStyles> part = newObj<CTextStyles>(String(m_text->slice(start, end)));
    long long const last = end == -1 ? m_text->getLength() : end;
    for (P<CStyle> const& r : m_runs) {
        long long const rStart = r->getStart();
        long long const rEnd = rStart + r->getLength();
        if (last <= rStart) break;
        if (start >= rEnd) continue;
        // For runs [0, 3) and [3, 7), slice(2, 5) sets (0, 1) and then (1, 2) in the part.
        long long const s = std::max<long long>(start, rStart);
        long long const e = std::min(last, rEnd);
        P<IFont> font = r->getFont();
        part->setFontStyle(static_cast<int>(s - start), static_cast<int>(e - s), font);
    }
    return PT<ITextStyles>(part.get());
}

bool CTextStyles::isCompatibleWithText(String const& text) const {
    return m_text->equals(*text, 0, -1);
}

bool CTextStyles::isEmpty() const {
    // Ranges are not cut to the text, so an empty text can still have runs.
    return m_runs.empty() || m_text->isEmpty();
}

} // namespace gui
} // namespace zuvo
