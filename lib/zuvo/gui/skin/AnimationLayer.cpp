#include "zuvo/gui/skin/AnimationLayer.h"

#include "zuvo/gui/Animation.h"
#include "zuvo/gui/AnimationCache.h"

namespace zuvo {
namespace gui {
namespace skin {

CAnimationLayer::CAnimationLayer(int layerNumber)
    : CLayer(layerNumber),
      m_propertyName(""),
      m_scalingEnabled(true),
      m_horzAlign(0.0),
      m_vertAlign(0.0),
      m_minSize(-1, -1) {}

CAnimationLayer::~CAnimationLayer() {}

CLayoutSize CAnimationLayer::calcMinSize(IWindow*, ITextSource const*, TConstOptArg<CLayoutSize>) const {
    CDynamicMargins const& margins = getContentMargins();
    int width = margins.left + margins.right;
    int height = margins.top + margins.bottom;
    if (m_minSize.width != -1) width = m_minSize.width;
    if (m_minSize.height != -1) height = m_minSize.height;
    return CLayoutSize(width, height, true, true);
}

PT<ILayerState> CAnimationLayer::createState(IWindow* window, ITextSource const* textSource, CSize const& size) const {
    return newObj<CLayerState>(this, window, textSource, size);
}

void CAnimationLayer::setAnimationCache(CAnimationCache* cache) { m_cache = cache; }
PT<CAnimationCache> CAnimationLayer::getAnimationCache() const { return PT<CAnimationCache>(m_cache); }
void CAnimationLayer::setFixedAnimation(IAnimation const* animation) { m_fixedAnimation = animation; }
PCT<IAnimation> CAnimationLayer::getFixedAnimation() const { return PCT<IAnimation>(m_fixedAnimation); }

}  // namespace skin
}  // namespace gui
}  // namespace zuvo
