// Drawing layers of a skin and the per-window states that draw them.
#ifndef ZUVO_GUI_SKIN_LAYER_H
#define ZUVO_GUI_SKIN_LAYER_H

#include "zuvo/services/Math.h"
#include "zuvo/core/Object.h"
#include "zuvo/gui/layout/Layout.h"

namespace zuvo {
namespace gui {

class IDraw;
class IWindow;

namespace skin {

class ILayerState;
class ITextSource;

// Four fixed margins in pixels and four factors, each adding a whole number of
// inner extents: against a box, inner width = width - left - right, resolved
// left = left + trunc(leftFactor) * inner width (the factor is cut to a whole
// number before it multiplies, so 0.5 adds nothing and 1.0 the whole extent);
// top and bottom likewise with the inner height.
class ZUVO_API CDynamicMargins : public CMargins {
public:
    CDynamicMargins() : leftFactor(0.0), topFactor(0.0), rightFactor(0.0), bottomFactor(0.0) {}
    CDynamicMargins(int l, int t, int r, int b, double lf = 0.0, double tf = 0.0, double rf = 0.0,
                    double bf = 0.0)
        : CMargins(l, t, r, b), leftFactor(lf), topFactor(tf), rightFactor(rf), bottomFactor(bf) {}

    bool operator==(CDynamicMargins const& other) const {
        return CMargins::operator==(other) && leftFactor == other.leftFactor && topFactor == other.topFactor &&
               rightFactor == other.rightFactor && bottomFactor == other.bottomFactor;
    }
    bool operator!=(CDynamicMargins const& other) const { return !(*this == other); }

    // The four margins in pixels for a box of that size; nothing is clamped.
    CMargins resolve(CSize const& size) const;

    double leftFactor;
    double topFactor;
    double rightFactor;
    double bottomFactor;
};

// One drawable layer of a skin; shared by every window that shows the skin.
class ZUVO_API ILayer : public virtual IBase {
public:
    // The drawing position: lower numbers are drawn first.
    virtual int getLayerNumber() const = 0;
    // The smallest size the layer can be drawn at for the window and text; the
    // layout size, when given, is what the layout offers.
    virtual CLayoutSize calcMinSize(IWindow* window, ITextSource const* textSource,
                                    TConstOptArg<CLayoutSize> layoutSize) const = 0;
    // A fresh drawing state of this layer for one window.
    virtual PT<ILayerState> createState(IWindow* window, ITextSource const* textSource,
                                        CSize const& size) const = 0;
};

// What one window needs to draw one layer.
class ZUVO_API ILayerState : public virtual IBase {
public:
    virtual PCT<ILayer> getLayer() const = 0;
    virtual void setSize(CSize const& size) = 0;
    virtual CSize getSize() const = 0;
    virtual void draw(IDraw& draw) = 0;
};

// Base of the concrete layers: number, content margins and opacity.
class ZUVO_API CLayer : public CObject, public virtual ILayer {
public:
    explicit CLayer(int layerNumber);
    ~CLayer() override;

    int getLayerNumber() const override;

    void setOpacity(double opacity) { m_opacity = opacity; }
    double getOpacity() const { return m_opacity; }
    void setContentMargins(CDynamicMargins const& margins) { m_contentMargins = margins; }
    CDynamicMargins const& getContentMargins() const { return m_contentMargins; }

private:
    int m_layerNumber;
    CDynamicMargins m_contentMargins;
    double m_opacity;
};

// Base of the concrete states: holds the layer and the text source counted,
// the window without a reference, and the size. Draws nothing by itself.
class ZUVO_API CLayerState : public CObject, public virtual ILayerState {
public:
    CLayerState(CLayer const* layer, IWindow* window, ITextSource const* textSource, CSize const& size);
    ~CLayerState() override;

    PCT<ILayer> getLayer() const override;
    void setSize(CSize const& size) override;
    CSize getSize() const override;
    void draw(IDraw& draw) override;

    // The state's size less the layer's content margins resolved against it;
    // width and height come out negative when the margins exceed the size.
    CRect getContentRect() const;

protected:
    IWindow* getWindow() const { return m_window; }
    ITextSource const* getTextSource() const { return m_textSource.get(); }
    CLayer const* getBaseLayer() const { return m_layer.get(); }

private:
    PC<CLayer> m_layer;
    IWindow* m_window;
    PC<ITextSource> m_textSource;
    CSize m_size;
};

} // namespace skin
} // namespace gui
} // namespace zuvo

#endif
