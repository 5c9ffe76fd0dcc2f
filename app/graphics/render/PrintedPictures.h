// The pictures of a page being printed, within a budget of pixels. A page
// (PDF, PostScript) holds every picture handed to it until the page is done,
// so that the pictures of a page together are handed at most PagePixels
// pixels. Each picture is drawn from one form for the page, for the largest
// size it is placed at on the page: where the forms its drawer would choose
// alone (the level of the picture covering the printer's resolution there,
// or its own pixels) take no more than the budget, those. Beyond, each is of
// its own pixels or of the printer's resolution, whichever is less, and
// where that takes more than the budget too, the pictures printed at the
// finest resolution are given less, all of them down to one resolution, the
// finest that keeps the page's forms within the budget; the others keep
// theirs.
//
// The printout notes every placement of a picture on the page before it is
// drawn and plans; a picture drawn without a placement noted (one of a text)
// is given its own placement at the planned resolution, within a share of
// the budget of its own. GUI thread only; while the object lives (and is not
// paused), it is the page's.
#ifndef GRAPHICS_RENDER_PRINTEDPICTURES_H
#define GRAPHICS_RENDER_PRINTEDPICTURES_H

#include <cstdint>
#include <functional>
#include <map>

#include <wx/gdicmn.h>

namespace graphics {

class CPrintedPictures {
public:
    // 40 Mi pixels (160 MiB of forms at 4 bytes a pixel): 4,096 distinct
    // pictures placed 16 mm wide print at 160 pixels an inch.
    static constexpr long long PagePixels = 5LL << 23;
    // What the pictures drawn without a placement noted may take beside.
    static constexpr long long UnplannedPixels = 1LL << 24;

    // The page's while it lives; the one before is the page's again after.
    explicit CPrintedPictures(long long budget = PagePixels, long long unplanned = UnplannedPixels);
    ~CPrintedPictures();
    CPrintedPictures(CPrintedPictures const&) = delete;
    CPrintedPictures& operator=(CPrintedPictures const&) = delete;

    // The page being printed; null outside every page, and while paused.
    static CPrintedPictures* Active();

    // While it lives no page is active (the program's windows paint while a
    // page waits).
    class CPause {
    public:
        CPause();
        ~CPause();
        CPause(CPause const&) = delete;
        CPause& operator=(CPause const&) = delete;

    private:
        CPrintedPictures* m_paused;
    };

    // A placement of the picture (its id, its own size) of width x height
    // device pixels of the printer, for which its drawer alone would draw a
    // form of the size `alone`.
    void Note(uint64_t picture, wxSize const& own, double width, double height, wxSize const& alone);
    // Fixes the forms of the placements noted; a later note plans again.
    void Plan();

    // The size of the form the picture is drawn from (at least 1 x 1, at
    // most its own size). Of a picture not noted, its placement is noted
    // now, beside the plan, within the share of those not planned; beyond
    // it, (0, 0): the picture is drawn from what its drawer holds already.
    wxSize FormSize(uint64_t picture, wxSize const& own, double width, double height, wxSize const& alone);

    // Lets the page wait for work done aside (a picture decoded on a worker)
    // while the program's windows answer; without a waiter, work is done
    // where it is asked for.
    using Waiter = std::function<void(std::function<bool()> const& done)>;
    void SetWaiter(Waiter waiter) { m_waiter = std::move(waiter); }
    bool CanWait() const { return static_cast<bool>(m_waiter); }
    void WaitUntil(std::function<bool()> const& done) {
        if (m_waiter) m_waiter(done);
    }

    // Whether the forms are those their drawers would choose alone.
    bool IsAsAlone() const { return m_alone; }
    // The resolution the plan gives the finest pictures, as a part of the
    // printer's (1: the printer's own, or finer where the forms are those
    // chosen alone).
    double GetScale() const { return m_scale; }
    // The pixels of the forms planned, and of those given beside the plan.
    long long GetPlannedPixels() const { return m_planned; }
    long long GetUnplannedPixels() const { return m_unplanned; }
    int GetPictureCount() const { return static_cast<int>(m_pictures.size()); }

private:
    struct SPlaced {
        wxSize own;
        // The largest placement, device pixels along each side.
        double width = 0;
        double height = 0;
        // The largest form chosen alone.
        wxSize alone;
        bool planned = false;
    };

    wxSize FormOf(SPlaced const& placed, double scale) const;
    long long PixelsAt(double scale) const;
    long long PixelsAlone() const;
    static void Grow(SPlaced& placed, double width, double height, wxSize const& alone);

    long long const m_budget;
    long long const m_unplannedBudget;
    std::map<uint64_t, SPlaced> m_pictures;
    double m_scale = 1;
    bool m_alone = true;
    bool m_stale = true;
    long long m_planned = 0;
    long long m_unplanned = 0;
    Waiter m_waiter;
    CPrintedPictures* const m_previous;
};

} // namespace graphics

#endif
