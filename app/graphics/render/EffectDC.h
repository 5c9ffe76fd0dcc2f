// Drawing contexts with effects. They are ordinary wxDCs, so any painting code
// that holds only a wxDC& draws with the effects: a greyscale mode, an alpha
// mode that paints the coverage of a drawing in white (for masks), a fixed pen
// and brush that override what the painters ask for, a font cache, text laid
// around a circle, outlined text and an outline that keeps text legible on a
// background of its own colour.
//
// Effects act when drawing state is set: a pen, brush or text colour is
// converted as it is set, and a mode switched on later leaves the one in force
// alone. Bitmaps and text are handled as they are drawn.
//
// Code that holds a wxDC finds out whether it paints through an effect context
// with dynamic_cast<IEffectDC*>(&dc).
#ifndef GRAPHICS_RENDER_EFFECTDC_H
#define GRAPHICS_RENDER_EFFECTDC_H

#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <tuple>
#include <vector>

#include "graphics/geometry/Geometry.h"
#include "zuvo/core/Object.h"

namespace graphics {

class CEffectDCImpl;

class IEffectDC {
public:
    virtual ~IEffectDC() {}
    virtual bool HasFixedBrush() = 0;
    virtual bool HasFixedPen() = 0;
    // A brush fixes it (set as it is, without effects); null unfixes the
    // current one, which stays in force.
    virtual void SetFixedBrush(wxBrush const* brush) = 0;
    // The current brush, fixed or not.
    virtual wxBrush const* GetFixedBrush() const = 0;
    virtual void SetFixedPen(wxPen const* pen) = 0;
    virtual wxPen const* GetFixedPen() const = 0;
    // On: white text colour, brush and pen at once; off: only the flag.
    virtual void SetAlphaMode(bool on) = 0;
    virtual bool GetAlphaMode() = 0;
};

// The circle state after a run of circle text.
struct SCircleTextResult {
    double radius;
    double angle;
    double ringAngle;
    bool overflow;
};

// DC: the wxWidgets context class derived from; Arg: what it is made from.
// Instantiated for <wxDC, wxMemoryDC&> (over an existing memory context, into
// whose bitmap and graphics context it draws), <wxPaintDC, wxWindow*> (a window
// in its paint event) and <wxMemoryDC, wxBitmap&> (a bitmap, selected into it).
template <class DC, class Arg>
class TEffectDCBase : public DC, public virtual IEffectDC {
public:
    explicit TEffectDCBase(Arg arg);
    ~TEffectDCBase() override;
    TEffectDCBase(TEffectDCBase const&) = delete;
    TEffectDCBase& operator=(TEffectDCBase const&) = delete;

    void SetFixedBrush(wxBrush const* brush) override;
    void SetFixedPen(wxPen const* pen) override;
    void SetAlphaMode(bool on) override;
    bool GetAlphaMode() override;
    bool HasFixedBrush() override;
    bool HasFixedPen() override;
    wxBrush const* GetFixedBrush() const override;
    wxPen const* GetFixedPen() const override;
    // On: a font equal to the last one set (by its native description) is not set again.
    virtual void SetGdiPlusMode(bool on);
    virtual bool GetGdiPlusMode();
    // Pens, brushes and text colours set from now on become grey.
    virtual void SetGreyscaleMode(bool on);
    virtual bool GetGreyscaleMode();
    // The device's pixels per inch as GetResolution reports them, where they
    // are not the context's own: a memory context that draws onto a printer
    // has the printer's, while its PPI stays the one its fonts are measured
    // at. 0 or less: the context's own. An effect context made over another
    // context reports that one's.
    void SetResolution(int ppi);
    // Text drawn in circle mode runs clockwise around the circle, each run
    // going on where the last stopped. Switching (on or off) clears the overflow.
    virtual void SetCircleMode(bool on);
    virtual bool GetCircleMode();
    // Radians, growing clockwise; 0 points right.
    virtual void SetCircleAngle(double radians);
    virtual double GetCircleAngle();
    // Device units.
    virtual void SetCircleRadius(double radius);
    virtual double GetCircleRadius();
    virtual void SetCircleCenter(SPoint const& centre);
    virtual SPoint GetCircleCenter();
    // One run around the circle; the circle state is not touched.
    virtual void DrawCircleText(wxString const& text, wxPoint centre, double radius, double angle);
    // The text's lines with a one-pixel ring of the outline colour around
    // every glyph; empty lines are skipped.
    virtual void DrawShadowedText(wxString const& text, int x, int y, wxColour const& textColour,
                                  wxColour const& outlineColour);
    // Draws the characters around the circle from the given state and returns
    // the state after them; radius below 15 draws nothing (overflow).
    virtual SCircleTextResult DoDrawCircleText(wxString const& text, wxPoint centre, double radius, double angle,
                                               double ringAngle);

    // Text with weight commands: "font[BOLD]", "font[NORMAL]" and "font[LIGHT]"
    // (which gives bold as well) switch the weight of the current font from
    // there on, case ignored; other commands change nothing. The font stays
    // switched after the call. Without a complete command the text is drawn
    // as it stands. Returns the width drawn.
    int DrawFormattedText(wxString const& text, int x, int y);
    // As DrawFormattedText, with "img[name]" drawing the skin bitmap of that
    // name inline, centred on the text height; a name the skin has no bitmap
    // for draws nothing and takes no room.
    void DrawEffectText(wxString const& text, int x, int y);

    // Hands what was drawn to the target now.
    void Flush() { this->GetImpl()->Flush(); }

    // Outline text whose colour equals the contrast colour (when the brush
    // has that colour too or nothing is painted behind the text).
    bool& m_bContrastOutline;
    // Opaque white at first.
    wxColour& m_contrastColour;

protected:
    CEffectDCImpl& Effects() const;
};

// Takes the alpha mode and the fixed pen and brush over from an argument that
// is itself an effect context.
template <class DC, class Arg>
class TEffectDC : public TEffectDCBase<DC, Arg> {
public:
    explicit TEffectDC(Arg arg);
    ~TEffectDC() override;
};

extern template class TEffectDCBase<wxDC, wxMemoryDC&>;
extern template class TEffectDCBase<wxPaintDC, wxWindow*>;
extern template class TEffectDCBase<wxMemoryDC, wxBitmap&>;
extern template class TEffectDC<wxDC, wxMemoryDC&>;
extern template class TEffectDC<wxMemoryDC, wxBitmap&>;

// While a scope of it is open, a bitmap drawn through an effect graphics
// context is made into a graphics bitmap once and drawn from that one again:
// a printout that shows a picture on several labels holds it, and writes it
// into its file, once, while it keeps it. It keeps at most PixelLimit pixels
// beside the forms of the picture made last (its levels, coloured or grey);
// the one drawn least recently goes first and is made again where it is
// drawn again. GUI thread only.
class CGraphicsBitmapCache {
public:
    CGraphicsBitmapCache();
    ~CGraphicsBitmapCache();
    CGraphicsBitmapCache(CGraphicsBitmapCache const&) = delete;
    CGraphicsBitmapCache& operator=(CGraphicsBitmapCache const&) = delete;

    // Makes the cache the one in use while it lives (none for null); the one
    // before is used again afterwards.
    class CScope {
    public:
        explicit CScope(CGraphicsBitmapCache* cache);
        explicit CScope(CGraphicsBitmapCache& cache) : CScope(&cache) {}
        ~CScope();
        CScope(CScope const&) = delete;
        CScope& operator=(CScope const&) = delete;

    private:
        CGraphicsBitmapCache* m_previous;
    };

    // 2^24 pixels: 64 MiB of 4 bytes a pixel.
    static constexpr long long PixelLimit = 1LL << 24;

    // The cache in use; null outside every scope.
    static CGraphicsBitmapCache* Active();
    // The bitmap (the same one, not an equal one) as a graphics bitmap of
    // the context's renderer; of the picture given (its id), if any.
    wxGraphicsBitmap Get(wxGraphicsContext& context, wxBitmap const& bitmap, uint64_t picture = 0);
    // The graphics bitmap of the renderer kept under the key (a picture,
    // its level, or -1 and the size of a form of it, and its colouring),
    // made of the image `make` gives where it is not kept; null when that
    // image is not OK.
    typedef std::tuple<uint64_t, int, int, int, bool> Key;
    wxGraphicsBitmap Get(wxGraphicsContext& context, Key const& key, std::function<wxImage()> const& make);
    // The pixels kept, and how many graphics bitmaps were made.
    long long GetPixels() const { return m_pixels; }
    int GetMadeCount() const { return m_made; }

private:
    typedef std::pair<Key, wxGraphicsRenderer*> Keyed;
    struct SEntry {
        // Not OK for one kept under a key.
        wxBitmap bitmap;
        Keyed keyed;
        wxGraphicsRenderer* renderer = nullptr;
        wxGraphicsBitmap converted;
        long long pixels = 0;
        // The picture it is a form of; 0 for none.
        uint64_t picture = 0;
    };
    typedef std::list<SEntry> Order;

    // Keeps the entry as the one drawn last, and drops the ones drawn least
    // recently beyond the limit.
    wxGraphicsBitmap Keep(SEntry entry);

    // The one drawn last first.
    Order m_order;
    std::map<Keyed, Order::iterator> m_keyed;
    long long m_pixels = 0;
    int m_made = 0;
};

// Draws bitmaps transformed through the graphics context of an effect context
// over a memory context. The graphics context is borrowed; what is drawn lands
// in the memory context's bitmap. Its transform is the memory context's again
// once the effect context ends.
class TEffectGraphicsContext : public zuvo::CObject {
public:
    explicit TEffectGraphicsContext(TEffectDC<wxDC, wxMemoryDC&>* dc);
    ~TEffectGraphicsContext() override;

    // In alpha mode bitmaps are drawn as their coverage in white.
    virtual void DrawBitmap(wxBitmap const& bitmap, double x, double y, double width, double height);
    virtual wxGraphicsMatrix CreateMatrix(double a, double b, double c, double d, double tx, double ty) const;
    virtual wxGraphicsMatrix GetTransform() const;
    virtual void SetTransform(wxGraphicsMatrix const& matrix);
    virtual void* GetNativeContext();

    // The graphics context itself; null when the effect context has none.
    wxGraphicsContext* GetGraphicsContext() const { return m_context; }

    // Set by the creator from the effect context's alpha mode.
    bool m_bAlphaMode;

private:
    wxGraphicsContext* m_context;
};

} // namespace graphics

#endif
