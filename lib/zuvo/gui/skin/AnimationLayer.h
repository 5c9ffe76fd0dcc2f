// The layer that shows a picture: its settings, shared by every window that
// shows the skin.
#ifndef ZUVO_GUI_SKIN_ANIMATIONLAYER_H
#define ZUVO_GUI_SKIN_ANIMATIONLAYER_H

#include "zuvo/gui/skin/Layer.h"

namespace zuvo {

class ITimer;

namespace gui {

class CAnimationCache;
class IAnimation;
class IAnimationState;

namespace skin {

// The picture is the fixed animation, or the one whose URI the window property
// of the given name holds, loaded through the animation cache; a property URI
// is taken only when, resolved against the cache's base folder, it stays in
// that folder. A window without an animation gets the fixed content margins
// (and the minimum size) as its minimum size and a state that draws nothing.
class ZUVO_API CAnimationLayer : public CLayer {
public:
    explicit CAnimationLayer(int layerNumber);
    ~CAnimationLayer() override;

    CLayoutSize calcMinSize(IWindow* window, ITextSource const* textSource,
                            TConstOptArg<CLayoutSize> layoutSize) const override;
    PT<ILayerState> createState(IWindow* window, ITextSource const* textSource, CSize const& size) const override;

    void setAnimationPropertyName(String const& name) { m_propertyName = name; }
    String getAnimationPropertyName() const { return m_propertyName; }
    void setScaleMargins(CMargins const& margins) { m_scaleMargins = margins; }
    CMargins const& getScaleMargins() const { return m_scaleMargins; }
    void setScalingEnabled(bool enabled) { m_scalingEnabled = enabled; }
    bool getScalingEnabled() const { return m_scalingEnabled; }
    // -1 on an axis: no minimum on that axis.
    void setMinSize(CSize const& size) { m_minSize = size; }
    CSize getMinSize() const { return m_minSize; }
    // Fractions of the free space: 0 left or top, 0.5 centred, 1 right or bottom.
    void setHorzAlign(double align) { m_horzAlign = align; }
    double getHorzAlign() const { return m_horzAlign; }
    void setVertAlign(double align) { m_vertAlign = align; }
    double getVertAlign() const { return m_vertAlign; }
    // Each keeps a reference on the new object and drops the old one.
    void setAnimationCache(CAnimationCache* cache);
    PT<CAnimationCache> getAnimationCache() const;
    void setFixedAnimation(IAnimation const* animation);
    PCT<IAnimation> getFixedAnimation() const;

    // The animation shown on the window, or null; the cache's loading error
    // passes through.
    PT<IAnimation> getAnimationForWindow(IWindow* window) const;

private:
    PC<IAnimation> m_fixedAnimation;
    String m_propertyName;
    P<CAnimationCache> m_cache;
    CMargins m_scaleMargins;
    bool m_scalingEnabled;
    double m_horzAlign;
    double m_vertAlign;
    CSize m_minSize;
};

// One window's position in the layer's animation, advanced by a single-shot
// timer of its own; stopped for good once a frame has no delay or no next frame.
class ZUVO_API CAnimationLayerState : public CLayerState {
public:
    CAnimationLayerState(CAnimationLayer const* layer, IWindow* window, ITextSource const* textSource,
                         CSize const& size);
    ~CAnimationLayerState() override;

    void draw(IDraw& draw) override;

    // Arms the timer with the current frame's delay, or stops.
    void updateTimerDelay();
    void onTimer(ITimer* timer);

    bool isStopped() const { return m_stopped; }

private:
    void step();

    PC<CAnimationLayer> m_animationLayer;
    P<IAnimationState> m_animationState;
    P<ITimer> m_timer;
    bool m_stopped;
};

} // namespace skin
} // namespace gui
} // namespace zuvo

#endif
