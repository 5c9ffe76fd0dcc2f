/*
 * Draws straight onto a wxDC until a primitive comes in through one of the Alpha methods, then
 * sends it and the later overridden drawing calls to an off-screen CDIBDraw. m_cacheActive decides
 * the path: state setters write to both surfaces, drawing calls to one. switchToCache copies
 * pixels and state in, and flush copies the pixels back under the clip that held at the switch.
 * The same user coordinates serve both surfaces, because the cache's origin is shifted once and
 * then follows each move.
 */
#include "zuvo/gui/wx/DCDraw.h"

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/graphics.h>
#include <wx/pen.h>

#include "zuvo/gui/drawing/Font.h"
#include "zuvo/gui/wx/DIBDraw.h"

namespace zuvo {
namespace gui {
namespace wx {

namespace {

// Gives every pixel of the context's area full alpha: what was translucent
// becomes as if drawn over black.
void makeOpaque(wxDC& dc, int width, int height) {
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    if (!gc) return;
    wxPen const pen = dc.GetPen();
    wxBrush const brush = dc.GetBrush();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    // DEST_OVER paints beneath what is there: half-transparent white at alpha 128 ends as opaque
    // grey 128, while opaque pixels stay as they are.
    gc->SetCompositionMode(wxCOMPOSITION_DEST_OVER);
    dc.DrawRectangle(0, 0, width, height);
    gc->SetCompositionMode(wxCOMPOSITION_OVER);
    dc.SetPen(pen);
    dc.SetBrush(brush);
}

} // namespace

CDCDraw::CDCDraw(wxDC* dc, wxWindow* window, bool ownsDC) : m_cacheActive(false) {
    CDCDrawBase::init(dc, window, ownsDC);
    m_cacheActive = false;
}

CDCDraw::CDCDraw(wxDC* dc, bool ownsDC) : m_cacheActive(false) {
    CDCDrawBase::init(dc, nullptr, ownsDC);
    m_cacheActive = false;
}

CDCDraw::~CDCDraw() {
    try {
        // Has to happen here, since the base destructor can no longer reach this override. An
        // exception leaving a destructor would end the program.
        flush();
    } catch (...) {
        // The paint ends either way; the cache goes with the surface.
    }
    m_cacheInitialState = nullptr;
    m_cache = nullptr;
}

void CDCDraw::init(wxDC* dc, wxWindow* window, bool ownsDC) {
    CDCDrawBase::init(dc, window, ownsDC);
    m_cacheActive = false;
}

CDIBDraw* CDCDraw::getCache() const {
    return m_cache.get();
}

// ---------------------------------------------------------------- the cache

void CDCDraw::switchToCache() {
    if (m_cacheActive) return;
    CRect const base = getBaseClipRect();
    CPoint const origin = getOrigin();
    try {
        if (!m_cache) {
            m_cache = newObj<CDIBDraw>(CSize(base.width, base.height));
            // Saved while the cache is untouched. Restoring it on reuse undoes the earlier
            // switch's origin shift and clip, which would otherwise add up.
            m_cacheInitialState = m_cache->saveState();
        } else {
            m_cache->restoreState(*m_cacheInitialState);
        }
        // The opacities go first, so that the colour carries the surface's alpha.
        m_cache->setOpacity(getOpacity());
        m_cache->changeBaseOpacity(getBaseOpacity());
        m_cache->setColor(getColor());
        P<IFont> font = getFont();
        m_cache->setFont(font.get());
        wxDC* cacheDC = m_cache->getWxDC();
        // Copied before the origin shift and the clip, as the target position is that of the
        // unshifted cache and the clip would cut the copy.
        cacheDC->Blit(-origin.x, -origin.y, base.width, base.height, getWxDC(), base.x - origin.x, base.y - origin.y,
                      wxCOPY, false);
        wxSize const cacheSize = cacheDC->GetSize();
        makeOpaque(*cacheDC, cacheSize.x, cacheSize.y);
        // With the origin at (0, 0) and a base clip starting at (20, 30), window pixel (20, 30)
        // lies at (0, 0) of the cache; this shift makes a point drawn at (20, 30) land there too.
        m_cache->moveOrigin(CPoint(-base.x, -base.y));
        m_cache->pushClipRect(getClipRect());
        m_cacheClipRect = toDevice(getClipRect());
        m_cacheActive = true;
    } catch (...) {
        // A half-prepared cache is not reused: the next switch makes a new one. The exception
        // reaches the caller, and its primitive is not drawn.
        m_cacheInitialState = nullptr;
        m_cache = nullptr;
        m_cacheActive = false;
        throw;
    }
}

void CDCDraw::flush() {
    if (!m_cacheActive) return;
    // The copy back runs under the clip of the switch.
    CRect const current = getClipRect();
    // Kept in device coordinates because the origin may have moved since. A switch clip at x 0,
    // followed by a move of 5, comes back as x -5 and covers the same pixels.
    CRect const atSwitch = toUser(m_cacheClipRect);
    bool const clipChanged = current != atSwitch;
    if (clipChanged) setClipRect(atSwitch);
    CRect const base = getBaseClipRect();
    CPoint const origin = getOrigin();
    wxDC* cacheDC = m_cache->getWxDC();
    wxSize const cacheSize = cacheDC->GetSize();
    getWxDC()->Blit(base.x - origin.x, base.y - origin.y, cacheSize.x, cacheSize.y, cacheDC, base.x - origin.x,
                    base.y - origin.y, wxCOPY, false);
    m_cacheActive = false;
    // Comes after the flag is cleared, so the caller's clip goes to the window alone; the next
    // switch gives the cache its clip anew.
    if (clipChanged) setClipRect(current);
}

void CDCDraw::setClipRect(CRect const& rect) {
    if (rect == getClipRect()) return;
    CDCDrawBase::setClipRect(rect);
    if (m_cacheActive) m_cache->replaceTopClipRect(rect);
}

// ---------------------------------------------------------------- state reaching both

void CDCDraw::setColor(CColor const& color) {
    if (m_cacheActive) m_cache->setColor(color);
    CDCDrawBase::setColor(color);
}

void CDCDraw::setOpacity(double opacity) {
    if (m_cacheActive) m_cache->setOpacity(opacity);
    CDCDrawBase::setOpacity(opacity);
}

void CDCDraw::changeBaseOpacity(double factor) {
    if (m_cacheActive) m_cache->changeBaseOpacity(factor);
    CDCDrawBase::changeBaseOpacity(factor);
}

void CDCDraw::setFont(IFont* font) {
    if (m_cacheActive) m_cache->setFont(font);
    CDCDrawBase::setFont(font);
}

void CDCDraw::moveOrigin(CPoint const& delta) {
    if (m_cacheActive) m_cache->moveOrigin(delta);
    CDCDrawBase::moveOrigin(delta);
}

// ---------------------------------------------------------------- drawing, here or in the cache

void CDCDraw::drawPoint(CPoint const& point) {
    // Even a primitive the window could take directly must go to the cache now, or flush would
    // cover it with the cache's older pixels.
    if (m_cacheActive) {
        m_cache->drawPoint(point);
    } else {
        CDCDrawBase::drawPoint(point);
    }
}

void CDCDraw::drawLine(CPoint const& from, CPoint const& to) {
    if (m_cacheActive) {
        m_cache->drawLine(from, to);
    } else {
        CDCDrawBase::drawLine(from, to);
    }
}

void CDCDraw::drawRect(CRect const& rect) {
    if (m_cacheActive) {
        m_cache->drawRect(rect);
    } else {
        CDCDrawBase::drawRect(rect);
    }
}

void CDCDraw::fillRect(CRect const& rect) {
    if (m_cacheActive) {
        m_cache->fillRect(rect);
    } else {
        CDCDrawBase::fillRect(rect);
    }
}

void CDCDraw::fillOval(CRect const& rect) {
    if (m_cacheActive) {
        m_cache->fillOval(rect);
    } else {
        CDCDrawBase::fillOval(rect);
    }
}

void CDCDraw::drawText(CPoint const& point, String const& text) {
    if (m_cacheActive) {
        m_cache->drawText(point, text);
    } else {
        CDCDrawBase::drawText(point, text);
    }
}

void CDCDraw::drawImage(CPoint const& point, IImage const& image, TConstOptArg<CRect> source) {
    if (m_cacheActive) {
        m_cache->drawImage(point, image, source);
    } else {
        CDCDrawBase::drawImage(point, image, source);
    }
}

// ---------------------------------------------------------------- declined primitives

void CDCDraw::drawPointAlpha(CPoint const& point) {
    switchToCache();
    // switchToCache either leaves an active cache or throws, so m_cache is not null here. The
    // cache stays on until flush, so following calls skip the switch.
    m_cache->drawPoint(point);
}

void CDCDraw::drawLineAlpha(CPoint const& from, CPoint const& to) {
    switchToCache();
    m_cache->drawLine(from, to);
}

void CDCDraw::drawRectAlpha(CRect const& rect) {
    switchToCache();
    m_cache->drawRect(rect);
}

void CDCDraw::fillRectAlpha(CRect const& rect) {
    switchToCache();
    m_cache->fillRect(rect);
}

void CDCDraw::drawOvalAlpha(CRect const& rect) {
    switchToCache();
    m_cache->drawOval(rect, 1);
}

void CDCDraw::fillOvalAlpha(CRect const& rect) {
    switchToCache();
    m_cache->fillOval(rect);
}

void CDCDraw::drawTextAlpha(CPoint const& point, String const& text) {
    switchToCache();
    m_cache->drawText(point, text);
}

} // namespace wx
} // namespace gui
} // namespace zuvo
