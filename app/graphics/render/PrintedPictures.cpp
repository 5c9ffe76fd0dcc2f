/*
 * Chooses the pixel size of the form from which each picture of a printed page is drawn. Note
 * gathers the largest placement of each picture and marks the plan stale; Plan settles on the
 * forms chosen alone or on one common scale; FormSize plans again when stale, then answers from
 * the plan or gives a picture not noted a form out of a second budget. Pages and pauses share one
 * static pointer, each saving its former value and putting it back, so they must end in the
 * reverse order of their start.
 */
#include "graphics/render/PrintedPictures.h"

#include <algorithm>
#include <cmath>

namespace graphics {

namespace {

CPrintedPictures*& ActivePage() {
    static CPrintedPictures* active = nullptr;
    return active;
}

// A side of a form: the placement's at the scale, rounded up, within the
// picture's own.
int SideOf(int own, double placed, double scale) {
    // The small subtraction keeps a product that rounding error lifts just over a whole number
    // from gaining a pixel: 100.0000000001 gives 100, not 101.
    double const wanted = std::ceil(placed * scale - 1e-9);
    return std::max(1, static_cast<int>(std::min<double>(own, std::max(1.0, wanted))));
}

long long FormPixels(wxSize const& size) {
    return static_cast<long long>(size.x) * size.y;
}

// A form chosen alone, within the picture's own size (a larger one is not
// a form of it).
wxSize Within(wxSize const& alone, wxSize const& own) {
    if (alone.x < 1 || alone.y < 1) return own;
    return wxSize(std::min(alone.x, own.x), std::min(alone.y, own.y));
}

} // namespace

CPrintedPictures::CPrintedPictures(long long budget, long long unplanned)
    : m_budget(std::max(1LL, budget)), m_unplannedBudget(std::max(0LL, unplanned)), m_previous(ActivePage()) {
    ActivePage() = this;
}

CPrintedPictures::~CPrintedPictures() {
    ActivePage() = m_previous;
}

CPrintedPictures* CPrintedPictures::Active() {
    return ActivePage();
}

CPrintedPictures::CPause::CPause() : m_paused(ActivePage()) {
    ActivePage() = nullptr;
}

CPrintedPictures::CPause::~CPause() {
    ActivePage() = m_paused;
}

// Width and height grow separately, so placements of 100 x 20 and 50 x 80 give 100 x 80. The form
// chosen alone is replaced as a whole, and only by one of more pixels.
void CPrintedPictures::Grow(SPlaced& placed, double width, double height, wxSize const& alone) {
    placed.width = std::max(placed.width, width);
    placed.height = std::max(placed.height, height);
    wxSize const form = Within(alone, placed.own);
    if (FormPixels(form) > FormPixels(placed.alone)) placed.alone = form;
}

void CPrintedPictures::Note(uint64_t picture, wxSize const& own, double width, double height, wxSize const& alone) {
    // The negated tests turn away NaN as well as zero and negative sizes.
    if (own.x < 1 || own.y < 1 || !(width > 0) || !(height > 0)) return;
    SPlaced& placed = m_pictures[picture];
    placed.own = own;
    Grow(placed, width, height, alone);
    placed.planned = true;
    m_stale = true;
}

wxSize CPrintedPictures::FormOf(SPlaced const& placed, double scale) const {
    if (m_alone) return placed.alone;
    return wxSize(SideOf(placed.own.x, placed.width, scale), SideOf(placed.own.y, placed.height, scale));
}

long long CPrintedPictures::PixelsAt(double scale) const {
    long long pixels = 0;
    for (auto const& picture : m_pictures) {
        if (!picture.second.planned) continue;
        SPlaced const& placed = picture.second;
        pixels += FormPixels(wxSize(SideOf(placed.own.x, placed.width, scale), SideOf(placed.own.y, placed.height, scale)));
    }
    return pixels;
}

long long CPrintedPictures::PixelsAlone() const {
    long long pixels = 0;
    for (auto const& picture : m_pictures)
        if (picture.second.planned) pixels += FormPixels(picture.second.alone);
    return pixels;
}

void CPrintedPictures::Plan() {
    m_stale = false;
    m_scale = 1;
    m_alone = PixelsAlone() <= m_budget;
    if (m_alone) {
        m_planned = PixelsAlone();
        return;
    }
    if (PixelsAt(1) > m_budget) {
        // The finest resolution that keeps the forms within the budget: the
        // pixels grow with the scale.
        double low = 0, high = 1;
        // Halves the range 48 times; low moves only to a scale that was found to fit. For one
        // picture of 1000 x 1000, placed at that size, and a budget of 250,000, the first middle
        // of 0.5 gives 500 x 500, which just fits, and the search closes in there.
        for (int i = 0; i < 48; ++i) {
            double const middle = (low + high) / 2;
            if (PixelsAt(middle) <= m_budget)
                low = middle;
            else
                high = middle;
        }
        m_scale = low;
    }
    m_planned = PixelsAt(m_scale);
}

wxSize CPrintedPictures::FormSize(uint64_t picture, wxSize const& own, double width, double height,
                                  wxSize const& alone) {
    if (m_stale) Plan();
    if (own.x < 1 || own.y < 1) return wxSize();
    auto const found = m_pictures.find(picture);
    // A planned picture gets its planned form whatever placement is passed here, so that all its
    // placements share one form.
    if (found != m_pictures.end() && found->second.planned) return FormOf(found->second, m_scale);
    // Beside the plan: within the share of those, each counted for what it
    // takes beyond what was given it before.
    SPlaced grown;
    grown.own = own;
    wxSize before;
    if (found != m_pictures.end()) {
        grown = found->second;
        before = FormOf(grown, m_scale);
    }
    Grow(grown, std::max(width, 1.0), std::max(height, 1.0), alone);
    wxSize const after = FormOf(grown, m_scale);
    // Only the growth is charged: going from 100 x 100 to 200 x 100 takes 10,000 from the share,
    // not 20,000. When the share cannot bear it, nothing is stored and the earlier form is given
    // again, (0, 0) for a picture seen first.
    long long const more = FormPixels(after) - FormPixels(before);
    if (more <= 0) return before;
    if (m_unplanned + more > m_unplannedBudget) return before;
    m_unplanned += more;
    m_pictures[picture] = grown;
    return after;
}

} // namespace graphics
