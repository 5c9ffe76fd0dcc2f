// A container's items painted in passes: where what they would compose on
// the part of the device being drawn costs more than a view's paint may
// spend (SPaintPass), the items are painted bottom first until the budget
// is spent, and what they composed there is kept (the device's pixels of
// that part, in the one cache of what painting keeps), so that the next
// paint puts it back and goes on from there. What shows once every item is
// painted is what painting them all at once shows: the same compositions in
// the same order.
//
// What was kept holds while the context and what lies beneath the
// container's items on the device stay, up to the first item whose look
// (SPaintedArea::look) or whose part shown changed: what was composed below
// a change is kept (the passes' ends are kept, a few of them). GUI thread
// only.
#ifndef GRAPHICS_ELEMENTS_COMPOSEDPAINT_H
#define GRAPHICS_ELEMENTS_COMPOSEDPAINT_H

#include <cstdint>
#include <memory>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/region.h>

#include "graphics/elements/GraphicBase.h"

namespace graphics {

struct SViewContext;

// What a container found of its items before painting them, top first.
struct SPaintPlan {
    explicit SPaintPlan(std::vector<zuvo::P<CGraphicBase>> const& of);

    // Notes the item's painted area (false: it may paint anywhere) and
    // whether it shows anything of the part drawn.
    void Note(size_t item, bool known, SPaintedArea const& area, bool hidden, wxRect const& drawn);
    // Paints the item where it shows.
    void PaintItem(SViewContext const& context, size_t item) const;

    std::vector<zuvo::P<CGraphicBase>> items;
    std::vector<char> hidden;
    // What it shows of the part drawn; null for all it paints there.
    std::vector<std::unique_ptr<wxRegion>> shown;
    // The device pixels it paints on.
    std::vector<long long> costs;
    // What it paints, hashed: its look and the part it shows (0: not known;
    // an item hidden or not visible paints nothing), and whether its look
    // may be another once it painted.
    std::vector<uint64_t> looks;
    std::vector<char> relook;
    // The part shown, hashed.
    std::vector<uint64_t> parts;
    long long total;
};

class CComposedPaint {
public:
    // Paints the items (the plan's) in passes where the context has a pass
    // whose budget they go beyond and the context draws onto pixels it can
    // read, of a part drawn that the cache can keep; false, having painted
    // nothing, elsewhere. A pass that leaves items unpainted says so
    // (SPaintPass::complete).
    static bool Paint(void const* holder, SViewContext const& context, wxRect const& drawn, SPaintPlan const& plan);

    // The most ends of passes kept of one composition (fewer where they
    // would take more than half the cache of what painting keeps).
    static constexpr size_t KeptEnds = 8;
};

} // namespace graphics

#endif
