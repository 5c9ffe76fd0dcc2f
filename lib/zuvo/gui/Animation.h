// Animations: sequences of frames with a delay between them, their playing
// states and their loaders.
#ifndef ZUVO_GUI_ANIMATION_H
#define ZUVO_GUI_ANIMATION_H

#include "zuvo/gui/Image.h"

namespace zuvo {

class IInStream;
class IURI;
class IValueList;

namespace gui {

class IAnimationState;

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

} // namespace gui
} // namespace zuvo

#endif
