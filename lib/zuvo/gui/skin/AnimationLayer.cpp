/*
 * Shows a possibly animated picture as one layer of a skin. The layer holds the settings and finds
 * the picture for a window; each state it creates holds the playing position and a timer for one
 * window. Every timer call moves one frame on, arms the timer for the next frame and asks the
 * window to repaint the content rectangle, and draw() then paints whatever frame is current. A
 * state looks its picture up once, at construction, but reads opacity, scaling and alignment from
 * the layer at each draw.
 */
#include "zuvo/gui/skin/AnimationLayer.h"

#include <climits>
#include <exception>

#include "zuvo/services/LogManager.h"
#include "zuvo/services/Timer.h"
#include "zuvo/core/URI.h"
#include "zuvo/containers/ValueList.h"
#include "zuvo/gui/imaging/Animation.h"
#include "zuvo/gui/imaging/AnimationCache.h"
#include "zuvo/gui/drawing/Draw.h"
#include "zuvo/gui/imaging/Image.h"
#include "zuvo/gui/imaging/ImagePainter.h"
#include "zuvo/gui/window/Window.h"

namespace zuvo {
namespace gui {
namespace skin {

namespace {

// A null text equals only another null text; otherwise the length must match and case is ignored.
bool sameText(String const& a, String const& b) {
    if (a->isNull() || b->isNull()) return a->isNull() == b->isNull();
    return a->getLength() == b->getLength() && a->equalsNoCase(*b, 0, a->getLength());
}

// The URI resolved against the base folder when it stays inside it: same
// scheme and authority, the folder's path as its start, and no "." or ".."
// segment (also none written with escapes).
P<IURI> resolveInsideFolder(IURI const& base, IURI const& uri) {
    P<CURI> resolved = newObj<CURI>(base, uri);
    if (resolved->isRelative() || !sameText(resolved->getScheme(), base.getScheme())) return nullptr;
    if (resolved->hasAuthority() != base.hasAuthority()) return nullptr;
    if (base.hasAuthority() && !sameText(resolved->getAuthority(), base.getAuthority())) return nullptr;
    String folder = base.getPath();
    String path = resolved->getPath();
    if (folder->isNull() || path->isNull()) return nullptr;
    // The closing slash makes the prefix test stop at a folder boundary: with the base "/skin",
    // the path "/skin2/a.png" does not start with "/skin/" and is refused. The length test also
    // refuses the folder itself.
    if (!folder->endsWith("/")) folder = String(folder->cloneAppend("/"));
    if (path->getLength() <= folder->getLength() || !path->startsWith(*folder, 0)) return nullptr;
    if (CURI::findPathSegmentFrom(String::PosStart, path, L"..").charIndex >= 0) return nullptr;
    if (CURI::findPathSegmentFrom(String::PosStart, path, L".").charIndex >= 0) return nullptr;
    return P<IURI>(resolved.get());
}

void logTimerError(char const* text) noexcept {
    try {
        ILogManager::getGlobalInstance()->logError(String("zuvo.gui.skin.CAnimationLayerState"), String(text));
    } catch (...) {
        // An error that cannot be logged is dropped.
    }
}

} // namespace

CAnimationLayer::CAnimationLayer(int layerNumber)
    : CLayer(layerNumber),
      m_propertyName(""),
      m_scalingEnabled(true),
      m_horzAlign(0.0),
      m_vertAlign(0.0),
      m_minSize(-1, -1) {}

CAnimationLayer::~CAnimationLayer() {}

// A fixed animation wins over the window property and needs neither cache nor window. Otherwise
// the property is read as a URI first and as text second, and the result must lie inside the
// cache's base folder. Null means there is no picture, which callers have to handle.
PT<IAnimation> CAnimationLayer::getAnimationForWindow(IWindow* window) const {
    if (m_fixedAnimation) return PT<IAnimation>(const_cast<IAnimation*>(m_fixedAnimation.get()));
    if (m_propertyName->isEmpty() || !m_cache || window == nullptr) return nullptr;
    PCT<IURI> base = m_cache->getBaseURI();
    if (!base) return nullptr;
    PCT<IValueList> properties = static_cast<IWindow const*>(window)->getProperties();
    if (!properties) return nullptr;
    P<IURI> uri = properties->getURIValue(m_propertyName, nullptr);
    if (!uri) {
        String text = properties->getStringValue(m_propertyName, String(nil));
        if (text->isNull()) return nullptr;
        uri = newObj<CURI>(text);
    }
    P<IURI> inside = resolveInsideFolder(*base, *uri);
    if (!inside) return nullptr;
    return PT<IAnimation>(m_cache->getAnimation(*inside));
}

// Content margins plus picture size, unless a minimum is set, which replaces the sum on its axis
// even when it is smaller. Margins of 4 and 4 around a picture 20 wide give 28; a minimum width of
// 10 then gives 10.
CLayoutSize CAnimationLayer::calcMinSize(IWindow* window, ITextSource const*, TConstOptArg<CLayoutSize>) const {
    CDynamicMargins const& margins = getContentMargins();
    int width = margins.left + margins.right;
    int height = margins.top + margins.bottom;
    P<IAnimation> animation = getAnimationForWindow(window);
    if (animation) {
        CSize size = animation->getSize();
        width += size.width;
        height += size.height;
    }
    if (m_minSize.width != -1) width = m_minSize.width;
    if (m_minSize.height != -1) height = m_minSize.height;
    return CLayoutSize(width, height, true, true);
}

PT<ILayerState> CAnimationLayer::createState(IWindow* window, ITextSource const* textSource, CSize const& size) const {
    return newObj<CAnimationLayerState>(this, window, textSource, size);
}

void CAnimationLayer::setAnimationCache(CAnimationCache* cache) { m_cache = cache; }
PT<CAnimationCache> CAnimationLayer::getAnimationCache() const { return PT<CAnimationCache>(m_cache); }
void CAnimationLayer::setFixedAnimation(IAnimation const* animation) { m_fixedAnimation = animation; }
PCT<IAnimation> CAnimationLayer::getFixedAnimation() const { return PCT<IAnimation>(m_fixedAnimation); }

// Without a picture there is neither animation state nor timer, so the other methods test for null
// before they use them.
CAnimationLayerState::CAnimationLayerState(CAnimationLayer const* layer, IWindow* window,
                                           ITextSource const* textSource, CSize const& size)
    : CLayerState(layer, window, textSource, size), m_animationLayer(layer), m_stopped(false) {
    P<IAnimation> animation = layer->getAnimationForWindow(window);
    if (!animation) {
        // Nothing to show and nothing to advance.
        m_stopped = true;
        return;
    }
    m_animationState = animation->createState();
    m_timer = ITimerManager::getGlobalInstance()->createTimer();
    m_timer->handlers().add(TDelegate1V<ITimer*>(this, &CAnimationLayerState::onTimer, false));
    updateTimerDelay();
}

CAnimationLayerState::~CAnimationLayerState() {
    if (m_timer) {
        // The timer still refers to this object through its handler, so it is stopped and the
        // handler removed before the object goes. Exceptions end here because a destructor must
        // not let them out.
        try {
            m_timer->stop();
            m_timer->handlers().remove(this, &CAnimationLayerState::onTimer);
        } catch (...) {
        }
    }
}

// Arms the timer for the current frame only. A delay of 0 or less means that this frame stays for
// good: m_stopped is set, and nothing here clears it again.
void CAnimationLayerState::updateTimerDelay() {
    if (m_stopped || !m_animationState || !m_timer) return;
    long long delay = m_animationState->getFrameDelayMillis();
    if (delay <= 0) {
        m_stopped = true;
        return;
    }
    // The delay is a long long but the timer takes an int, so a longer delay is cut to INT_MAX
    // instead of wrapping to a wrong value.
    m_timer->setDelay(delay > INT_MAX ? INT_MAX : static_cast<int>(delay));
    m_timer->startSingle();
}

// When there is no next frame the current one stays on screen and no repaint is asked for.
// Otherwise the repaint follows even if the new frame has no delay, so the last frame of a
// sequence is shown too.
void CAnimationLayerState::step() {
    if (m_stopped || !m_animationState) return;
    if (!m_animationState->nextFrame()) {
        m_stopped = true;
        return;
    }
    updateTimerDelay();
    IWindow* window = getWindow();
    CRect content = getContentRect();
    if (window != nullptr) window->repaint(&content);
}

void CAnimationLayerState::onTimer(ITimer*) {
    // The repaint or a handler may drop the last outside reference; this one keeps the object
    // alive until the call returns. Errors are logged rather than passed on to the timer.
    P<CAnimationLayerState> keep(this);
    try {
        step();
    } catch (std::exception const& error) {
        logTimerError(error.what());
    } catch (...) {
        logTimerError("Unknown error while advancing a skin animation.");
    }
}

void CAnimationLayerState::draw(IDraw& draw) {
    if (!m_animationState) return;
    CRect content = getContentRect();
    draw.setOpacity(m_animationLayer->getOpacity());
    try {
        CSize size = m_animationState->getAnimation()->getSize();
        // Scaling applies only if the sizes differ. A picture that fits exactly takes the unscaled
        // path, where the free space is 0 and the alignments have no effect.
        bool sameSize = size.width == content.width && size.height == content.height;
        if (!sameSize && m_animationLayer->getScalingEnabled()) {
            P<IImage> image = m_animationState->getFrameImage();
            if (image) {
                P<CImagePainter> painter = newObj<CImagePainter>();
                painter->paintScaledMultipartImage(draw, content, *image, m_animationLayer->getScaleMargins());
            }
        } else {
            // The free space times the alignment gives the offset: content 100 wide, picture 40
            // wide and alignment 0.5 shift it by 30. A picture larger than the content gives a
            // negative offset and sticks out on the left or top.
            int x = content.x + static_cast<int>((content.width - size.width) * m_animationLayer->getHorzAlign());
            int y = content.y + static_cast<int>((content.height - size.height) * m_animationLayer->getVertAlign());
            m_animationState->drawFrame(draw, CPoint(x, y));
        }
    } catch (...) {
        // The draw object is shared with whatever is painted next, so the opacity returns to 1.0
        // on the error path as well.
        draw.setOpacity(1.0);
        throw;
    }
    draw.setOpacity(1.0);
}

}  // namespace skin
}  // namespace gui
}  // namespace zuvo
