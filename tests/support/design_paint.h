// A project's designs painted small, or as the page editor shows them: each in a view
// of its own size, at a zoom, the view on the design's centre, through an
// effect context over the view's picture as the editor paints; and a pointer
// moved over a design, which looks up the element under it and paints the
// view again.
#ifndef TESTS_SUPPORT_DESIGN_PAINT_H
#define TESTS_SUPPORT_DESIGN_PAINT_H

#include <time.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "graphics/elements/GraphicDocument.h"
#include "graphics/geometry/Matrix.h"
#include "graphics/render/EffectDC.h"
#include "graphics/render/ViewContext.h"
#include "graphics/view/PaintPasses.h"
#include "slv/document/Document.h"
#include "slv/document/Item.h"
#include "slv/project/Project.h"

namespace designpaint {

// The processor time of the process so far, in seconds.
inline double CpuSeconds() {
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The same of the thread, as a view's paint counts it.
inline double ThreadSeconds() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Each designed item's document of the project.
inline void ForEachDesign(slv::CProject const& project,
                          std::function<void(graphics::CGraphicDocument&)> const& visit) {
    for (int target = 0; target < slv::CProject::TargetCount; ++target) {
        zuvo::P<slv::CDocument> document = project.GetDocument(static_cast<slv::TargetType>(target));
        if (!document || !document->GetDesign()) continue;
        for (int item = 0; item < document->GetItemCount(); ++item) {
            zuvo::P<graphics::CGraphicDocument> design = document->GetItem(item)->GetGraphicDocument();
            if (design) visit(*design);
        }
    }
}

// Every design painted once onto a canvas of that side at that scale from
// its top left, as a small view shows them (the pictures of texts are
// decoded then).
inline void PaintDesignsSmall(slv::CProject const& project, int side = 240, double scale = 2) {
    wxBitmap canvas(side, side);
    wxMemoryDC dc(canvas);
    graphics::SViewContext context(&dc, nullptr);
    context.matrix = graphics::Scale(scale, scale);
    ForEachDesign(project, [&](graphics::CGraphicDocument& design) { design.PaintTo(context); });
}

// The view's matrix: the design's content box centred, at pixelsPerMM.
inline graphics::CMatrix ViewMatrix(graphics::CGraphicDocument& design, double pixelsPerMM, wxSize const& view) {
    graphics::SPoint const centre = design.GetContentBox().GetCenter();
    return graphics::Translate(view.x / 2.0 - centre.x * pixelsPerMM, view.y / 2.0 - centre.y * pixelsPerMM) *
           graphics::Scale(pixelsPerMM, pixelsPerMM);
}

// Every design painted once in a white view; the painter is `owner`. The
// longest processor time a design's paint took.
inline double PaintDesigns(slv::CProject const& project, double pixelsPerMM, wxSize const& view, void const* owner) {
    wxBitmap picture(view.x, view.y, 24);
    double longest = 0;
    ForEachDesign(project, [&](graphics::CGraphicDocument& design) {
        double const start = CpuSeconds();
        graphics::TEffectDC<wxMemoryDC, wxBitmap&> dc(picture);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        graphics::SViewContext context(&dc, owner);
        context.clientRect = graphics::SRect(0, 0, view.x, view.y);
        context.viewRect = context.clientRect;
        context.viewTarget = graphics::ViewTargetEditor;
        context.zoom = pixelsPerMM;
        context.matrix = ViewMatrix(design, pixelsPerMM, view);
        design.PaintTo(context);
        longest = std::max(longest, CpuSeconds() - start);
    });
    return longest;
}

// What painting the designs as the view paints them took: each through the
// view's own rules (graphics::CPaintPasses), its first paint and then the
// paints a view makes while the program is idle, until it is drawn in full.
struct SPasses {
    // The processor time of the painting thread in the longest single
    // paint; of the process (a picture decoded aside included) from the
    // first paint until drawn in full, of every design.
    double longest = 0;
    double total = 0;
    // The most paints a design took, and the paints that began anew where
    // they went on (what they kept did not hold).
    int paints = 0;
    int restarts = 0;
    // Whether every design was drawn in full within the paints allowed.
    bool complete = true;
};

// One paint of the design by the view's rules into the view's picture
// (white first); goingOn where it goes on from the last one. What the paint
// left.
inline graphics::SPaintPass PaintAsTheView(graphics::CGraphicDocument& design, double pixelsPerMM, wxBitmap& picture,
                                           void const* owner, graphics::CPaintPasses& rules, bool goingOn) {
    graphics::SPaintPass pass;
    rules.Begin(pass, goingOn);
    {
        graphics::TEffectDC<wxMemoryDC, wxBitmap&> dc(picture);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        graphics::SViewContext context(&dc, owner);
        wxSize const view = picture.GetSize();
        context.clientRect = graphics::SRect(0, 0, view.x, view.y);
        context.viewRect = context.clientRect;
        context.viewTarget = graphics::ViewTargetEditor;
        context.zoom = pixelsPerMM;
        context.matrix = ViewMatrix(design, pixelsPerMM, view);
        context.pass = &pass;
        design.PaintTo(context);
    }
    rules.End(pass);
    return pass;
}

// Every design painted in a white view in passes, at most maxPaints paints
// each; the painter is `owner`. Where a paint left only pictures being
// decoded aside, the next waits until a decoding aside ends, as the view
// does. `shown`, where given, receives the view's picture as the last paint
// left it (of the last design).
inline SPasses PaintDesignsInPasses(slv::CProject const& project, double pixelsPerMM, wxSize const& view,
                                    void const* owner, int maxPaints = 1000, wxImage* shown = nullptr) {
    wxBitmap picture(view.x, view.y, 24);
    SPasses passes;
    ForEachDesign(project, [&](graphics::CGraphicDocument& design) {
        graphics::CPaintPasses rules;
        double const first = CpuSeconds();
        for (int paint = 1; paint <= maxPaints; ++paint) {
            double const start = ThreadSeconds();
            graphics::SPaintPass const pass = PaintAsTheView(design, pixelsPerMM, picture, owner, rules, paint > 1);
            passes.longest = std::max(passes.longest, ThreadSeconds() - start);
            passes.paints = std::max(passes.paints, paint);
            if (paint > 1 && pass.started > 0) ++passes.restarts;
            if (!rules.IsDrawnInPart()) break;
            if (paint == maxPaints) passes.complete = false;
            // As the view's idle paints: once a decoding aside has ended.
            for (int waited = 0; !rules.IsDue() && waited < 600000; ++waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        passes.total += CpuSeconds() - first;
    });
    if (shown != nullptr) *shown = picture.ConvertToImage();
    return passes;
}

// Every design painted in two white views in turn, each of its own painter
// and rules, as the editor page beside a designer window paints: a paint of
// one, then of the other, until both are drawn in full (at most maxPaints
// paints each).
inline SPasses PaintDesignsInTurn(slv::CProject const& project, double pixelsPerMM, wxSize const& view,
                                  void const* first, void const* second, int maxPaints = 1000) {
    SPasses passes;
    ForEachDesign(project, [&](graphics::CGraphicDocument& design) {
        wxBitmap pictures[2] = {wxBitmap(view.x, view.y, 24), wxBitmap(view.x, view.y, 24)};
        void const* const owners[2] = {first, second};
        graphics::CPaintPasses rules[2];
        int paints[2] = {0, 0};
        double const start = CpuSeconds();
        for (bool done = false; !done;) {
            done = true;
            for (int who = 0; who < 2; ++who) {
                if (paints[who] > 0 && !rules[who].IsDrawnInPart()) continue;
                if (paints[who] == maxPaints) {
                    passes.complete = false;
                    continue;
                }
                for (int waited = 0; paints[who] > 0 && !rules[who].IsDue() && waited < 600000; ++waited)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                double const began = ThreadSeconds();
                graphics::SPaintPass const pass =
                    PaintAsTheView(design, pixelsPerMM, pictures[who], owners[who], rules[who], paints[who] > 0);
                passes.longest = std::max(passes.longest, ThreadSeconds() - began);
                if (paints[who] > 0 && pass.started > 0) ++passes.restarts;
                passes.paints = std::max(passes.paints, ++paints[who]);
                done = done && !rules[who].IsDrawnInPart();
            }
        }
        passes.total += CpuSeconds() - start;
    });
    return passes;
}

// The pointer over each design, a quarter of the view from its top left: the
// element under it looked up as the view does. The longest processor time
// that took for a design.
inline double PointerLookUp(slv::CProject const& project, double pixelsPerMM, wxSize const& view,
                            void const* owner) {
    wxBitmap picture(1, 1, 24);
    wxMemoryDC dc(picture);
    double longest = 0;
    ForEachDesign(project, [&](graphics::CGraphicDocument& design) {
        double const start = CpuSeconds();
        graphics::SViewContext context(&dc, owner);
        context.zoom = pixelsPerMM;
        context.matrix = ViewMatrix(design, pixelsPerMM, view);
        graphics::SPoint const at =
            graphics::Inverse(context.matrix) * graphics::SPoint(view.x / 4.0, view.y / 4.0);
        design.GetNonTransparentElementAtPosition(static_cast<int>(at.x), static_cast<int>(at.y), context, ~0);
        longest = std::max(longest, CpuSeconds() - start);
    });
    return longest;
}

// The same, and the view painted again.
inline double PointerOver(slv::CProject const& project, double pixelsPerMM, wxSize const& view, void const* owner) {
    return PointerLookUp(project, pixelsPerMM, view, owner) + PaintDesigns(project, pixelsPerMM, view, owner);
}

} // namespace designpaint

#endif
