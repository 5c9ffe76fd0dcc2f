/*
 * Lets a still image be used wherever an animation is expected. The loader asks once, when it is
 * made, whether its image loader can load animations too; if so it forwards each request there,
 * otherwise it loads an image and wraps it. The animation and its states share that one image, and
 * a state's only changing part is the flag that nextFrame sets and restart clears.
 */
#include "zuvo/gui/imaging/Animation.h"

#include "zuvo/core/Errors.h"
#include "zuvo/core/String.h"
#include "zuvo/gui/drawing/Draw.h"
#include "zuvo/gui/imaging/ImageManager.h"

namespace zuvo {
namespace gui {

namespace {

P<IAnimation> wrap(P<IImage> const& image) {
    // A null from the try methods passes through; an animation around it would fail in getSize,
    // which uses the image untested.
    if (!image) return nullptr;
    return P<IAnimation>(newObj<CImageAnimation>(image.get()));
}

} // namespace

// ---------------------------------------------------------------- state

CImageAnimation::CState::CState(IAnimation const* animation, IImage* image)
    : m_animation(const_cast<IAnimation*>(animation)), m_image(image), m_frameShown(false) {}

CImageAnimation::CState::~CState() {}

PT<IAnimation> CImageAnimation::CState::getAnimation() const {
    return PT<IAnimation>(m_animation.get());
}

void CImageAnimation::CState::restart() {
    m_frameShown = false;
}

bool CImageAnimation::CState::nextFrame() {
    // Calls after creation give true, false, false; after restart the next one gives true again.
    if (m_frameShown) return false;
    m_frameShown = true;
    return true;
}

long long CImageAnimation::CState::getFrameDelayMillis() const {
    return -1;
}

void CImageAnimation::CState::drawFrame(IDraw& draw, CPoint const& at, TConstOptArg<CRect> source) const {
    draw.drawImage(at, *m_image, source);
}

P<IImage> CImageAnimation::CState::getFrameImage() const {
    // The shared image itself, not a copy for this state.
    return m_image;
}

// ---------------------------------------------------------------- animation

CImageAnimation::CImageAnimation(IImage* image) : m_image(image) {}

CImageAnimation::~CImageAnimation() {}

CSize CImageAnimation::getSize() const {
    return m_image->getSize();
}

bool CImageAnimation::isOpaque() const {
    return m_image->isOpaque();
}

PT<IAnimationState> CImageAnimation::createState() const {
    // The state's constructor casts away the const of this, because getAnimation hands out a
    // non-const animation.
    return newObj<CState>(this, m_image.get());
}

// ---------------------------------------------------------------- loader

CImageAnimationLoader::CImageAnimationLoader(IImageLoader* imageLoader)
    : m_imageLoader(imageLoader), m_animationLoader(tryCast<IAnimationLoader>(imageLoader)) {
    // The load methods call through m_imageLoader without a test, so null has to be stopped here.
    if (!imageLoader) {
        throw CInvalidArgError(String("imageLoader"), String("CImageAnimationLoader"), nullptr,
                               &typeid(CImageAnimationLoader));
    }
}

CImageAnimationLoader::~CImageAnimationLoader() {}

P<IAnimation> CImageAnimationLoader::tryLoadAnimation(IURI const& uri, TConstOptArg<IValueList> options) {
    if (m_animationLoader) return m_animationLoader->tryLoadAnimation(uri, options);
    return wrap(m_imageLoader->tryLoadImage(uri, options));
}

P<IAnimation> CImageAnimationLoader::tryLoadAnimation(IInStream& stream, TConstOptArg<IValueList> options) {
    // Only one side ever gets the stream: a null from the animation loader is final, and the image
    // route is not tried on a stream that may be partly read.
    if (m_animationLoader) return m_animationLoader->tryLoadAnimation(stream, options);
    return wrap(m_imageLoader->tryLoadImage(stream, options));
}

P<IAnimation> CImageAnimationLoader::loadAnimation(IURI const& uri, TConstOptArg<IValueList> options) {
    if (m_animationLoader) return m_animationLoader->loadAnimation(uri, options);
    return wrap(m_imageLoader->loadImage(uri, options));
}

P<IAnimation> CImageAnimationLoader::loadAnimation(IInStream& stream, TConstOptArg<IValueList> options) {
    if (m_animationLoader) return m_animationLoader->loadAnimation(stream, options);
    return wrap(m_imageLoader->loadImage(stream, options));
}

} // namespace gui
} // namespace zuvo
