// What the items of a container that lie above an item leave of it to show
// on the part of the device being drawn, the items taken top first.
//
// Cover: an item of alpha a over what lies beneath lets a change there of d
// steps of a colour's 256 change what shows by at most ceil(d (255 - a) /
// 255) (each composition rounds to the nearest step, so that one of alpha a
// may keep a difference of up to 255 / a steps for good however deep the
// stack: 31 at 8, 3 at 64). Where the items above leave at most 2 steps of
// it, what lies beneath is left out; items of alpha under 85 never get there.
//
// Repeats: a composition is a rising map of each channel's 256 values, which
// repeated settles within 255 times (one of a single alpha a within
// RepeatsToSettle(a)); so an item that paints over a pixel what that many
// items straight above it paint there (a run of equal `alike`, with nothing
// else painted between where the run paints, or anywhere unless
// `alikeBeside`) adds nothing and is left out there. What an item
// that is left out there would cover is not counted.
#ifndef GRAPHICS_ELEMENTS_PAINTCOVER_H
#define GRAPHICS_ELEMENTS_PAINTCOVER_H

#include <memory>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/region.h>

#include "graphics/elements/GraphicBase.h"

namespace graphics {

class CPaintCover {
public:
    explicit CPaintCover(wxRect const& drawn);

    // The next item down, by where it paints: false when it shows nothing of
    // the part drawn; else `shown` is the part it shows, null for all of it.
    bool Add(SPaintedArea const& area, std::unique_ptr<wxRegion>& shown);
    // The next item down paints anywhere: it hides nothing and ends a run.
    void AddAnywhere();

    // The rungs of the difference that what lies beneath may still make:
    // beneath the last it is left out.
    static constexpr int Rungs = 16;
    // The difference in steps at each rung.
    static int Difference(int rung);
    // The rung that an item of that alpha brings a pixel at rung `rung` to.
    static int RungAfter(int rung, int alpha);
    // How many equal items straight above make one more add nothing.
    static constexpr int Repeats = 255;
    // The same for items that compose one alpha at every pixel: how many
    // times a composition of that alpha (1 to 255), repeated, changes a
    // channel at most (the blend rounded to the nearest step, the sum
    // saturated), looked at once for each alpha.
    static int RepeatsToSettle(int alpha);

private:
    void EndRun();
    // Where at least Repeats of the run's areas lie; false when that takes
    // too much to find.
    bool FindRepeated(wxRegion& repeated) const;

    wxRect m_drawn;
    // m_covered[k]: where what lies beneath changes what shows by at most
    // Difference(k) (0: everywhere, left empty).
    std::vector<wxRegion> m_covered;
    int m_covers;
    bool m_covering;
    // The run of equal composites: their key, their areas, where they lie,
    // and where Repeats of them lie already.
    std::vector<double> m_runKey;
    bool m_runBeside;
    int m_runRepeats;
    std::vector<wxRect> m_runAreas;
    wxRect m_runBounds;
    wxRegion m_repeated;
    size_t m_repeatedAt;
    bool m_repeating;
};

} // namespace graphics

#endif
