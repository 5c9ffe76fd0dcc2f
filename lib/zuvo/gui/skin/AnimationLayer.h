// The layer that shows a picture: its settings, shared by every window that
// shows the skin.
#ifndef ZUVO_GUI_SKIN_ANIMATIONLAYER_H
#define ZUVO_GUI_SKIN_ANIMATIONLAYER_H

#include "zuvo/gui/skin/Layer.h"

namespace zuvo {
namespace gui {

class CAnimationCache;
class IAnimation;

namespace skin {

// The picture is the fixed animation, or the one whose URI the window property
// of the given name holds, loaded through the animation cache. Drawing the
// picture is not here yet: the minimum size comes from the fixed content
// margins and the minimum size alone, and a state draws nothing.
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

} // namespace skin
} // namespace gui
} // namespace zuvo

#endif
