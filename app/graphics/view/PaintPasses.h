// The rules by which a view paints a page in passes, from one paint to the
// next: the deadline and budget of each paint, when paints going on take
// items of no known look as they were, and when a paint draws everything at
// once. A view keeps one; a bench or a test that paints as a view does
// keeps one too. GUI thread only.
#ifndef GRAPHICS_VIEW_PAINTPASSES_H
#define GRAPHICS_VIEW_PAINTPASSES_H

#include <time.h>

#include <algorithm>
#include <limits>

#include "graphics/pictures/Picture.h"
#include "graphics/render/ViewContext.h"

namespace graphics {

class CPaintPasses {
public:
    // The processor time of the painting thread a paint may take.
    static constexpr double PassSeconds = 0.25;
    // Paints going on in a row that began anew (what they kept did not
    // hold) after which the next paints everything at once.
    static constexpr int MaxRestarts = 3;
    // Paints going on in a row that lost part of what the last one composed
    // (an item whose look is not known lies within it) after which those
    // going on take such items as they were.
    static constexpr int MaxLosses = 2;
    // Paints going on in a row after which the next paints everything at
    // once, whatever they kept.
    static constexpr int MaxPaintsGoingOn = 400;

    // The painting thread's processor time, in seconds.
    static double ThreadSeconds() {
        timespec now;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
    }

    // Sets the pass up for the next paint: goingOn where it goes on from the
    // last one (a paint while the program is idle), not where something
    // else asked for it.
    void Begin(SPaintPass& pass, bool goingOn) {
        m_goingOn = goingOn;
        if (m_restarts >= MaxRestarts || m_paintsGoingOn >= MaxPaintsGoingOn)
            pass.budget = std::numeric_limits<long long>::max();
        else
            pass.deadline = ThreadSeconds() + PassSeconds;
        pass.keepUnknown = goingOn && m_losses >= MaxLosses;
        // Counted as the paint begins: one that ends while it paints may
        // come too late for it.
        m_asideBefore = CPicture::GetAsideEnded();
    }

    // Notes what the paint begun last left.
    void End(SPaintPass const& pass) {
        bool const goingOn = m_goingOn;
        m_goingOn = false;
        m_restarts = goingOn && pass.started > 0 ? m_restarts + 1 : 0;
        bool const lost = goingOn && pass.resumed > 0 && pass.resumedAt < m_reached;
        // Once they are taken as they were, until the page is drawn in full.
        if (!goingOn || pass.complete)
            m_losses = 0;
        else if (lost || m_losses >= MaxLosses)
            m_losses = std::min(m_losses + 1, MaxLosses);
        else
            m_losses = 0;
        m_reached = pass.reached;
        m_paintsGoingOn = goingOn && !pass.complete ? m_paintsGoingOn + 1 : 0;
        m_drawnInPart = !pass.complete || pass.waiting > 0;
        // Drawn but for pictures decoded aside: painted again once one is
        // done.
        m_waitsAside = pass.complete && pass.waiting > 0;
        m_asideEnded = m_asideBefore;
    }

    // The last paint left items unpainted, or pictures being decoded aside.
    bool IsDrawnInPart() const { return m_drawnInPart; }
    // Whether a paint going on would show more now: drawn in part, and not
    // only waiting for decodings aside of which none has ended since.
    bool IsDue() const {
        return m_drawnInPart && (!m_waitsAside || CPicture::GetAsideEnded() != m_asideEnded);
    }

private:
    bool m_goingOn = false;
    bool m_drawnInPart = false;
    int m_restarts = 0;
    // Paints going on in a row that lost part of what the last one composed;
    // the items the last paint reached; paints going on in a row.
    int m_losses = 0;
    long long m_reached = 0;
    int m_paintsGoingOn = 0;
    // The last paint left only pictures being decoded aside, when that many
    // decodings aside had ended as it began.
    bool m_waitsAside = false;
    int m_asideEnded = 0;
    int m_asideBefore = 0;
};

} // namespace graphics

#endif
