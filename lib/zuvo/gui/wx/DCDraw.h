// The drawing surface of a window's paint, with an off-screen cache. For the
// wxWidgets back-end only.
#ifndef ZUVO_GUI_WX_DCDRAW_H
#define ZUVO_GUI_WX_DCDRAW_H

#include "zuvo/gui/wx/DCDrawBase.h"

namespace zuvo {
namespace gui {
namespace wx {

class CDIBDraw;

// A CDCDrawBase over a window's paint context. When a primitive's
// beginOpaqueDCDraw declines, the surface switches into a cache bitmap as large
// as its base clip entry: the window's pixels are copied in, that primitive and
// every later one is drawn there, state changes reach both, and flush (or the
// surface's end) copies the cache back and switches it off. The cache is made
// once and reused. With the base's beginOpaqueDCDraw, which always answers
// true, the cache stays off. Used on the GUI thread only.
class ZUVO_API CDCDraw : public CDCDrawBase {
public:
    // Without ownsDC the caller deletes the context after the surface.
    CDCDraw(wxDC* dc, wxWindow* window, bool ownsDC);
    CDCDraw(wxDC* dc, bool ownsDC);
    // Flushes an active cache while the context still exists.
    ~CDCDraw() override;

    void setColor(CColor const& color) override;
    void setOpacity(double opacity) override;
    void changeBaseOpacity(double factor) override;
    void setFont(IFont* font) override;
    void moveOrigin(CPoint const& delta) override;
    void drawPoint(CPoint const& point) override;
    void drawLine(CPoint const& from, CPoint const& to) override;
    void drawRect(CRect const& rect) override;
    void fillRect(CRect const& rect) override;
    void fillOval(CRect const& rect) override;
    void drawText(CPoint const& point, String const& text) override;
    void drawImage(CPoint const& point, IImage const& image, TConstOptArg<CRect> source = nil) override;
    // Copies an active cache onto the window and switches it off.
    void flush() override;

protected:
    void init(wxDC* dc, wxWindow* window, bool ownsDC) override;
    void drawPointAlpha(CPoint const& point) override;
    void drawLineAlpha(CPoint const& from, CPoint const& to) override;
    void drawRectAlpha(CRect const& rect) override;
    void fillRectAlpha(CRect const& rect) override;
    void drawOvalAlpha(CRect const& rect) override;
    void fillOvalAlpha(CRect const& rect) override;
    void drawTextAlpha(CPoint const& point, String const& text) override;
    // A rectangle equal to the current clip changes nothing; any other reaches
    // the context and, with the cache active, the cache's top clip.
    void setClipRect(CRect const& rect) override;

    // Makes the cache (or brings the kept one back to its first state), takes
    // over the drawing state and the window's pixels and activates it. A
    // failure drops the cache and leaves the surface inactive.
    void switchToCache();

    bool isCacheActive() const { return m_cacheActive; }
    CDIBDraw* getCache() const;

private:
    bool m_cacheActive;
    P<CDIBDraw> m_cache;
    P<IDrawState> m_cacheInitialState;
    // The clip at the last switch, in device coordinates.
    CRect m_cacheClipRect;
};

} // namespace wx
} // namespace gui
} // namespace zuvo

#endif
