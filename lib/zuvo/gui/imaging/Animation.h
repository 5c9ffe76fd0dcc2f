// Animations: sequences of frames with a delay between them, their playing
// states and their loaders; still images as animations of one frame.
#ifndef ZUVO_GUI_ANIMATION_H
#define ZUVO_GUI_ANIMATION_H

#include "zuvo/gui/imaging/Image.h"

namespace zuvo {

class IInStream;
class IURI;
class IValueList;

namespace gui {

class IAnimationState;
class IDraw;
class IImageLoader;

// An animation may be shared by several users; each use has its own state.
class ZUVO_API IAnimation : public virtual IBase {
public:
    // The size of every frame.
    virtual CSize getSize() const = 0;
    // Whether every pixel of every frame is opaque.
    virtual bool isOpaque() const = 0;
    // A new state at the start of the animation.
    virtual PT<IAnimationState> createState() const = 0;
};

// The playing position of one use of an animation.
class ZUVO_API IAnimationState : public virtual IBase {
public:
    virtual PT<IAnimation> getAnimation() const = 0;
    // Back to the start.
    virtual void restart() = 0;
    // Advances; true when there is a new frame to draw, false when the
    // animation has no further frame.
    virtual bool nextFrame() = 0;
    // How long the current frame stays before nextFrame is due; 0 or below
    // when no further frame is due.
    virtual long long getFrameDelayMillis() const = 0;
    // Draws the current frame with its top-left corner at the point, or only
    // the part of it the source rectangle names.
    virtual void drawFrame(IDraw& draw, CPoint const& at, TConstOptArg<CRect> source = nil) const = 0;
    // The current frame.
    virtual P<IImage> getFrameImage() const = 0;
};

class ZUVO_API IAnimationLoader : public virtual IBase {
public:
    // Null when the loader does not take this input.
    virtual P<IAnimation> tryLoadAnimation(IURI const& uri, TConstOptArg<IValueList> options = nil) = 0;
    virtual P<IAnimation> tryLoadAnimation(IInStream& stream, TConstOptArg<IValueList> options = nil) = 0;
    // Never null: throws when the animation cannot be loaded.
    virtual P<IAnimation> loadAnimation(IURI const& uri, TConstOptArg<IValueList> options = nil) = 0;
    virtual P<IAnimation> loadAnimation(IInStream& stream, TConstOptArg<IValueList> options = nil) = 0;
};

// One image, one frame, no delay. It never changes; its states are
// independent of each other.
class ZUVO_API CImageAnimation : public CObject, public virtual IAnimation {
public:
    // A playing position: before the frame, or at it once nextFrame moved it.
    class ZUVO_API CState : public CObject, public virtual IAnimationState {
    public:
        CState(IAnimation const* animation, IImage* image);
        ~CState() override;
        CState(CState const&) = delete;
        CState& operator=(CState const&) = delete;

        PT<IAnimation> getAnimation() const override;
        void restart() override;
        // True the first time after creation or restart, then false.
        bool nextFrame() override;
        // Always -1: no further frame is due.
        long long getFrameDelayMillis() const override;
        // Draws the image whether or not the frame was shown yet.
        void drawFrame(IDraw& draw, CPoint const& at, TConstOptArg<CRect> source = nil) const override;
        P<IImage> getFrameImage() const override;

    private:
        P<IAnimation> m_animation;
        P<IImage> m_image;
        bool m_frameShown;
    };

    explicit CImageAnimation(IImage* image);
    ~CImageAnimation() override;
    CImageAnimation(CImageAnimation const&) = delete;
    CImageAnimation& operator=(CImageAnimation const&) = delete;

    // The image's.
    CSize getSize() const override;
    bool isOpaque() const override;
    PT<IAnimationState> createState() const override;

private:
    P<IImage> m_image;
};

// An animation loader over an image loader: each image it reads becomes a
// CImageAnimation. When the image loader is itself an animation loader, every
// request goes to that side unchanged. Errors pass through.
class ZUVO_API CImageAnimationLoader : public CObject, public virtual IAnimationLoader {
public:
    // The loader must not be null (CInvalidArgError).
    explicit CImageAnimationLoader(IImageLoader* imageLoader);
    ~CImageAnimationLoader() override;
    CImageAnimationLoader(CImageAnimationLoader const&) = delete;
    CImageAnimationLoader& operator=(CImageAnimationLoader const&) = delete;

    // Null when the image loader does not take the input.
    P<IAnimation> tryLoadAnimation(IURI const& uri, TConstOptArg<IValueList> options = nil) override;
    P<IAnimation> tryLoadAnimation(IInStream& stream, TConstOptArg<IValueList> options = nil) override;
    // The image loader's error when it cannot load the input.
    P<IAnimation> loadAnimation(IURI const& uri, TConstOptArg<IValueList> options = nil) override;
    P<IAnimation> loadAnimation(IInStream& stream, TConstOptArg<IValueList> options = nil) override;

private:
    P<IImageLoader> m_imageLoader;
    // The same object when it is an animation loader too, else null.
    P<IAnimationLoader> m_animationLoader;
};

} // namespace gui
} // namespace zuvo

#endif
