// The layer that shows a window's text, with halo, shadow, alignment and
// wrapping, and the state that draws it for one window.
#ifndef ZUVO_GUI_SKIN_TEXTLAYER_H
#define ZUVO_GUI_SKIN_TEXTLAYER_H

#include "zuvo/gui/drawing/Color.h"
#include "zuvo/gui/skin/Layer.h"

namespace zuvo {
namespace gui {

class IFont;
class ITextStyles;

namespace skin {

class ZUVO_API ITextLayer : public virtual ILayer {
public:
    // The text's size as the layer shows it for the window, halo and shadow
    // included (no extents for styled runs). A call that arrives while the
    // layer is measuring answers the window's plain measurement.
    virtual CSize calcTextSize(IWindow* window, String const& text, ITextStyles* styles, TConstOptArg<IFont> font,
                               bool multiLine) const = 0;
};

// Shared by every window that shows its skin; all per-window data lives in
// the states. A shadow is drawn exactly when its offset is not (0, 0).
class ZUVO_API CTextLayer : public CLayer, public virtual ITextLayer {
public:
    explicit CTextLayer(int layerNumber);
    ~CTextLayer() override;

    int getLayerNumber() const override;
    CLayoutSize calcMinSize(IWindow* window, ITextSource const* textSource,
                            TConstOptArg<CLayoutSize> layoutSize) const override;
    CSize calcTextSize(IWindow* window, String const& text, ITextStyles* styles, TConstOptArg<IFont> font,
                       bool multiLine) const override;
    PT<ILayerState> createState(IWindow* window, ITextSource const* textSource, CSize const& size) const override;

    // The height the text wrapped within the width needs, extents included;
    // outWidth (may be null) gets the widest line plus the extents.
    int calcHeightFromWidth(IWindow* window, String const& text, ITextStyles* styles, int width,
                            int* outWidth) const;

    // Null: the window's own font.
    void setFont(IFont* font);
    PT<IFont> getFont() const;
    void setTextColor(CColor const& color) { m_textColor = color; }
    CColor getTextColor() const { return m_textColor; }
    void setHaloEnabled(bool enabled) { m_haloEnabled = enabled; }
    bool getHaloEnabled() const { return m_haloEnabled; }
    void setHaloColor(CColor const& color) { m_haloColor = color; }
    CColor getHaloColor() const { return m_haloColor; }
    void setRelativeShadowPosition(CPoint const& offset) { m_shadowPosition = offset; }
    CPoint getRelativeShadowPosition() const { return m_shadowPosition; }
    void setShadowColor(CColor const& color) { m_shadowColor = color; }
    CColor getShadowColor() const { return m_shadowColor; }
    void setHorzAlign(double align) { m_horzAlign = align; }
    double getHorzAlign() const { return m_horzAlign; }
    void setVertAlign(double align) { m_vertAlign = align; }
    double getVertAlign() const { return m_vertAlign; }
    void setMultiLineEnabled(bool enabled) { m_multiLineEnabled = enabled; }
    bool getMultiLineEnabled() const { return m_multiLineEnabled; }
    void setLineSpacing(double spacing) { m_lineSpacing = spacing; }
    double getLineSpacing() const { return m_lineSpacing; }

private:
    P<IFont> m_font;
    CColor m_textColor;
    bool m_haloEnabled;
    CColor m_haloColor;
    CPoint m_shadowPosition;
    CColor m_shadowColor;
    double m_horzAlign;
    double m_vertAlign;
    bool m_multiLineEnabled;
    double m_lineSpacing;
    mutable bool m_measuring;
};

// Draws shadow, halo and text, clipped to the content rectangle, at the
// layer's opacity; reads the text anew on every draw.
class ZUVO_API CTextLayerState : public CLayerState {
public:
    CTextLayerState(CTextLayer const* layer, IWindow* window, ITextSource const* textSource, CSize const& size);
    ~CTextLayerState() override;

    void draw(IDraw& draw) override;

private:
    void drawSingleLine(IDraw& draw, CRect const& rect, String const& text, ITextStyles* styles);
    void drawWrapped(IDraw& draw, CRect const& rect, String const& text, ITextStyles* styles);

    PC<CTextLayer> m_textLayer;
};

} // namespace skin
} // namespace gui
} // namespace zuvo

#endif
