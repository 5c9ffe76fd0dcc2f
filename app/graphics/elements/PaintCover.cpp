#include "graphics/elements/PaintCover.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace graphics {

namespace {

// The difference in steps at each rung, about 0.7 of the one before: an item
// of alpha 85 (a third) takes each rung to the next.
int const ladder[CPaintCover::Rungs] = {255, 180, 128, 90, 64, 45, 32, 23, 16, 12, 9, 7, 5, 4, 3, 2};

// The areas that cover take at most this many rectangles together; areas
// beyond cover nothing.
int const maxCoverRectangles = 16384;

// A run keeps at most this many areas, and finds where enough of them lie
// over at most this many cells of their edges.
size_t const maxRunAreas = 1 << 16;
size_t const maxRunCells = 1 << 18;

// For each alpha and rung, the least rung from which an item of that alpha
// brings a pixel to at least that rung (-1: from none).
struct SRungTable {
    SRungTable() {
        for (int alpha = 0; alpha < 256; ++alpha) {
            moves[alpha] = false;
            for (int rung = 0; rung < CPaintCover::Rungs; ++rung) {
                if (CPaintCover::RungAfter(rung, alpha) > rung) moves[alpha] = true;
                from[alpha][rung] = -1;
                for (int k = 0; k < CPaintCover::Rungs; ++k) {
                    if (CPaintCover::RungAfter(k, alpha) >= rung) {
                        from[alpha][rung] = k;
                        break;
                    }
                }
            }
        }
    }
    std::array<std::array<int, CPaintCover::Rungs>, 256> from;
    // Whether an item of that alpha brings any rung further.
    std::array<bool, 256> moves;
};

SRungTable const& RungTable() {
    static SRungTable const table;
    return table;
}

int RectanglesOf(wxRegion const& region) {
    int count = 0;
    for (wxRegionIterator at(region); at; ++at) ++count;
    return count;
}

// The whole device pixels inside the rectangle.
wxRect Inner(SRect const& rect) {
    int const left = static_cast<int>(std::ceil(rect.x));
    int const top = static_cast<int>(std::ceil(rect.y));
    int const right = static_cast<int>(std::floor(rect.x + rect.width));
    int const bottom = static_cast<int>(std::floor(rect.y + rect.height));
    return wxRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

// The device pixels the rectangle touches.
wxRect Outer(SRect const& rect) {
    int const left = static_cast<int>(std::floor(rect.x));
    int const top = static_cast<int>(std::floor(rect.y));
    int const right = static_cast<int>(std::ceil(rect.x + rect.width));
    int const bottom = static_cast<int>(std::ceil(rect.y + rect.height));
    return wxRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

} // namespace

int CPaintCover::Difference(int rung) {
    return ladder[rung];
}

int CPaintCover::RungAfter(int rung, int alpha) {
    alpha = std::max(0, std::min(255, alpha));
    int const left = (ladder[rung] * (255 - alpha) + 254) / 255;
    int after = rung;
    while (after + 1 < Rungs && ladder[after + 1] >= left) ++after;
    return after;
}

int CPaintCover::RepeatsToSettle(int alpha) {
    static int settle[256] = {};
    alpha = std::max(1, std::min(255, alpha));
    if (settle[alpha] > 0) return settle[alpha];
    // Every channel's value of the colour (at most the alpha, premultiplied)
    // over every value beneath.
    int most = 1;
    for (int colour = 0; colour <= alpha; ++colour) {
        for (int beneath = 0; beneath < 256; ++beneath) {
            int value = beneath;
            for (int times = 0; times < Repeats; ++times) {
                int blend = value * (255 - alpha) + 128;
                blend = (blend + (blend >> 8)) >> 8;
                int const next = std::min(255, colour + blend);
                if (next == value) break;
                value = next;
                most = std::max(most, times + 1);
            }
        }
    }
    settle[alpha] = std::min(most, static_cast<int>(Repeats));
    return settle[alpha];
}

CPaintCover::CPaintCover(wxRect const& drawn)
    : m_drawn(drawn), m_covered(Rungs), m_covers(0), m_covering(true), m_runBeside(false), m_runRepeats(Repeats),
      m_repeatedAt(0),      m_repeating(true) {}

bool CPaintCover::Add(SPaintedArea const& area, std::unique_ptr<wxRegion>& shown) {
    shown.reset();
    wxRegion const& hiding = m_covered.back();
    wxRect const painted = Outer(area.painted).Intersect(m_drawn);
    if (painted.IsEmpty() || hiding.Contains(painted) == wxInRegion) return false;
    if (!hiding.IsEmpty() && hiding.Contains(painted) == wxPartRegion) {
        shown.reset(new wxRegion(painted));
        shown->Subtract(hiding);
    }
    // A run of equal composites: where enough lie straight above, this one
    // adds nothing.
    bool const meetsRun = !m_runKey.empty() && painted.Intersects(m_runBounds);
    if (area.alike.empty() || (area.alike != m_runKey && !m_runKey.empty() && !meetsRun)) {
        // Painted between the run's items where it meets them; beside
        // them, neither, but where the run's form drawn may change.
        if (meetsRun || !m_runBeside) EndRun();
    } else {
        if (area.alike != m_runKey) {
            EndRun();
            m_runKey = area.alike;
            m_runBeside = area.alikeBeside;
            m_runRepeats = area.alikeAlpha > 0 ? RepeatsToSettle(area.alikeAlpha) : Repeats;
        }
        if (!m_repeated.IsEmpty() && m_repeated.Contains(painted) != wxOutRegion) {
            if (!shown) shown.reset(new wxRegion(painted));
            shown->Subtract(m_repeated);
            if (shown->IsEmpty()) return false;
        }
        if (m_runAreas.size() < maxRunAreas) {
            m_runAreas.push_back(painted);
            m_runBounds = m_runBounds.IsEmpty() ? painted : m_runBounds.Union(painted);
        }
        // Looked for now and then, the more seldom the longer the run.
        size_t const count = m_runAreas.size();
        if (m_repeating && count >= static_cast<size_t>(m_runRepeats) &&
            count - m_repeatedAt >= std::max<size_t>(16, count / 8)) {
            m_repeatedAt = count;
            m_repeating = FindRepeated(m_repeated);
        }
    }
    if (!m_covering) return true;
    // What it covers (but where it paints nothing), each pixel brought from
    // its rung to the one its alpha gives; from the last rung, so that each
    // step reads the cover as it was.
    std::vector<std::pair<int, wxRegion>> covers;
    for (SPaintedArea::SCover const& cover : area.covers) {
        if (cover.alpha <= 0 || !RungTable().moves[std::min(cover.alpha, 255)]) continue;
        wxRegion region;
        for (SRect const& rect : cover.rects) {
            wxRect const inner = Inner(rect).Intersect(m_drawn);
            if (!inner.IsEmpty()) region.Union(inner);
        }
        if (!m_repeated.IsEmpty()) region.Subtract(m_repeated);
        if (!region.IsEmpty()) covers.emplace_back(std::min(cover.alpha, 255), region);
    }
    if (covers.empty()) return true;
    for (int rung = Rungs - 1; rung >= 1; --rung) {
        for (auto const& cover : covers) {
            int const from = RungTable().from[cover.first][rung];
            if (from < 0 || from >= rung) continue;
            if (from == 0) {
                m_covered[rung].Union(cover.second);
            } else if (!m_covered[from].IsEmpty()) {
                wxRegion more(cover.second);
                more.Intersect(m_covered[from]);
                m_covered[rung].Union(more);
            }
        }
    }
    // Now and then: many scattered areas make regions of many parts.
    if (++m_covers % 16 == 0) {
        int rectangles = 0;
        for (wxRegion const& covered : m_covered) rectangles += RectanglesOf(covered);
        m_covering = rectangles <= maxCoverRectangles;
    }
    return true;
}

void CPaintCover::AddAnywhere() {
    EndRun();
}

void CPaintCover::EndRun() {
    m_runKey.clear();
    m_runBeside = false;
    m_runRepeats = Repeats;
    m_runAreas.clear();
    m_runBounds = wxRect();
    m_repeated.Clear();
    m_repeatedAt = 0;
    m_repeating = true;
}

bool CPaintCover::FindRepeated(wxRegion& repeated) const {
    // The grid of the areas' edges; each cell counts the areas over it.
    std::vector<int> xs;
    std::vector<int> ys;
    for (wxRect const& area : m_runAreas) {
        xs.push_back(area.x);
        xs.push_back(area.x + area.width);
        ys.push_back(area.y);
        ys.push_back(area.y + area.height);
    }
    for (std::vector<int>* edges : {&xs, &ys}) {
        std::sort(edges->begin(), edges->end());
        edges->erase(std::unique(edges->begin(), edges->end()), edges->end());
    }
    size_t const columns = xs.size();
    size_t const rows = ys.size();
    if (columns * rows > maxRunCells) return false;
    std::vector<int> counts(columns * rows, 0);
    auto const column = [&xs](int x) {
        return static_cast<size_t>(std::lower_bound(xs.begin(), xs.end(), x) - xs.begin());
    };
    auto const row = [&ys](int y) {
        return static_cast<size_t>(std::lower_bound(ys.begin(), ys.end(), y) - ys.begin());
    };
    for (wxRect const& area : m_runAreas) {
        size_t const left = column(area.x), right = column(area.x + area.width);
        size_t const top = row(area.y), bottom = row(area.y + area.height);
        ++counts[top * columns + left];
        --counts[top * columns + right];
        --counts[bottom * columns + left];
        ++counts[bottom * columns + right];
    }
    for (size_t y = 0; y < rows; ++y) {
        for (size_t x = 0; x < columns; ++x) {
            int& count = counts[y * columns + x];
            if (x > 0) count += counts[y * columns + x - 1];
            if (y > 0) count += counts[(y - 1) * columns + x];
            if (x > 0 && y > 0) count -= counts[(y - 1) * columns + x - 1];
        }
    }
    wxRegion found;
    for (size_t y = 0; y + 1 < rows; ++y) {
        for (size_t x = 0; x + 1 < columns;) {
            if (counts[y * columns + x] < m_runRepeats) {
                ++x;
                continue;
            }
            size_t end = x;
            while (end + 1 < columns && counts[y * columns + end] >= m_runRepeats) ++end;
            found.Union(wxRect(xs[x], ys[y], xs[end] - xs[x], ys[y + 1] - ys[y]));
            x = end;
        }
    }
    repeated = found;
    return true;
}

} // namespace graphics
