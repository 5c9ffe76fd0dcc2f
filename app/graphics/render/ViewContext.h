// The record handed to every painter and pixel hit test.
#ifndef GRAPHICS_RENDER_VIEWCONTEXT_H
#define GRAPHICS_RENDER_VIEWCONTEXT_H

#include "graphics/geometry/Matrix.h"
#include "graphics/geometry/Types.h"

class wxDC;
class wxRegion;

namespace graphics {

// One paint of a view that may leave part of what it shows for a later one:
// a container whose items would compose more than the budget paints them in
// passes, keeping what it composed from one paint to the next
// (CComposedPaint), and says so here. The view paints again while the
// program is idle until every container has painted all its items.
struct SPaintPass {
    // The device pixels of the items a paint composes at once (each item's
    // pixels on the part drawn that it shows, an item that may paint
    // anywhere the whole part): a few tenths of a second of a processor's
    // time at most.
    static constexpr long long DefaultBudget = 1LL << 25;

    // What the paint may still compose at once.
    long long budget = DefaultBudget;
    // The thread's processor time (seconds) past which a container painting
    // in passes stops before its next item; 0: none, it stops where its
    // items would go beyond the budget.
    double deadline = 0;
    // Whether every container painted all its items.
    bool complete = true;
    // Containers that went on from what they kept, and that began anew.
    int resumed = 0;
    int started = 0;
    // The items painted before the paint by the containers that went on,
    // and by every container painting in passes once the paint ended: a
    // paint that goes on from fewer than the last one reached lost what
    // that one composed.
    long long resumedAt = 0;
    long long reached = 0;
    // Items whose look is not known are taken as they were when kept (a
    // view that keeps losing what it composed past such an item sets it
    // while it goes on).
    bool keepUnknown = false;
    // Pictures shown that are being decoded aside (CPicture::DecodeAside):
    // the paint shows them once they are decoded.
    int waiting = 0;
};

class CGraphicBase;

// Long work that paints, told how far it is as it goes (a print): after
// each item of a container looked at (what it shows), and after each
// painted or left out, the container asks it whether to go on. It may let
// the program's windows answer meanwhile.
class IPaintSteps {
public:
    virtual ~IPaintSteps() = default;
    // False: stopped; the containers paint no further items.
    virtual bool ItemLookedAt() = 0;
    virtual bool ItemDone(CGraphicBase const& item) = 0;
    virtual bool IsStopped() const = 0;
};

struct SViewContext {
    // The drawing context painted into; not owned, shared by copies.
    wxDC* dc;
    // Document coordinates to device pixels of dc.
    CMatrix matrix;
    // Device pixels: the painting window's client area; empty without a window.
    SRect clientRect;
    // Device pixels: the painting view's view rectangle; empty without a view.
    SRect viewRect;
    // Document coordinates: the content box of the painted document.
    SRect contentBox;
    // True while a page is printed.
    bool printing;
    ViewTarget viewTarget;
    // Who paints (a view, a printout, an off-screen renderer); an identity only, not owned.
    void const* owner;
    GraphicUnits units;
    double zoom;
    // Device pixels: the part of the device that an element painted with the
    // context shows, where what lies above hides the rest; null for all of
    // it. Not owned; set by a container for one element.
    wxRegion const* shown;
    // Null: every container paints all its items. Not owned; a view sets it
    // for one paint.
    SPaintPass* pass;
    // Null: nobody is told. Not owned; a print sets it for a page.
    IPaintSteps* steps;

    // As a painting starts: the identity matrix, empty rectangles, screen, zoom 1.
    explicit SViewContext(wxDC* context = nullptr, void const* paintOwner = nullptr)
        : dc(context), matrix(CMatrix::Identity()), printing(false), viewTarget(ViewTargetView), owner(paintOwner),
          units(GraphicUnitsMillimetres), zoom(1.0), shown(nullptr), pass(nullptr), steps(nullptr) {}
};

} // namespace graphics

#endif
