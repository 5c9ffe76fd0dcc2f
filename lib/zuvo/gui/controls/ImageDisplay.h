// The image display: a window that shows one image. The facade keeps the
// image and two wishes for its core: whether the image is stretched to the
// window and whether the window may be bigger than the image.
#ifndef ZUVO_GUI_IMAGEDISPLAY_H
#define ZUVO_GUI_IMAGEDISPLAY_H

#include "zuvo/gui/window/CoreWindow.h"
#include "zuvo/gui/window/WindowBase.h"

namespace zuvo {
namespace gui {

class IImage;

// Every setter reaches a linked core first, also with the value already set.
// The getters answer from the facade.
class ZUVO_API IImageDisplay : public virtual IWindow {
public:
    // Null clears the image.
    virtual void setImage(IImage* image) = 0;
    virtual PT<IImage> getImage() const = 0;
    virtual void setStretchingEnabled(bool enabled) = 0;
    virtual bool getStretchingEnabled() const = 0;
    virtual void setAllowBiggerWindow(bool allow) = 0;
    virtual bool getAllowBiggerWindow() const = 0;
};

// An image-display core reads the facade's image and both flags when it is
// made.
class ZUVO_API ICoreImageDisplay : public virtual ICoreWindow {
public:
    virtual void setStretchingEnabled(bool enabled) = 0;
    virtual void setAllowBiggerWindow(bool allow) = 0;
    virtual void setImage(IImage* image) = 0;
};

class ZUVO_API ICoreImageDisplayFactory : public virtual IBase {
public:
    // "zuvo.gui.CoreImageDisplayFactory"
    static String const SysType;

    virtual PT<ICoreImageDisplay> createCoreImageDisplay(IImageDisplay* facade,
                                                         TConstOptArg<IValueList> options) = 0;
};

// Without image, stretching off and bigger windows allowed when made. No
// back-end of this system makes image-display cores: linking fails with
// CNoSuchObjectError unless a window system offers the factory.
class ZUVO_API CImageDisplay : public CWindow, public virtual IImageDisplay {
public:
    // Ends with init: an empty text, added to the parent, which makes the
    // core when the parent is linked, and then given the image.
    CImageDisplay(IImage* image, TOptArg<IWindow> parent, TOptArg<ILayoutGroup> layoutGroup = nil,
                  TOptArg<ILayoutParams> layoutParams = nil, TConstOptArg<IValueList> options = nil,
                  TOptArg<IWindowSystem> windowSystem = nil);
    // Without image and parent; the caller sets them later.
    explicit CImageDisplay(TConstOptArg<IValueList> options = nil, TOptArg<IWindowSystem> windowSystem = nil);
    ~CImageDisplay() override;
    CImageDisplay(CImageDisplay const&) = delete;
    CImageDisplay& operator=(CImageDisplay const&) = delete;

    void setImage(IImage* image) override;
    PT<IImage> getImage() const override;
    void setStretchingEnabled(bool enabled) override;
    bool getStretchingEnabled() const override;
    void setAllowBiggerWindow(bool allow) override;
    bool getAllowBiggerWindow() const override;

protected:
    using CWindow::init;
    // The window's init with an empty text, then setImage, so that a core made
    // on joining the parent gets the image. A core that refuses the image has
    // the display leave the parent again before the error passes on.
    virtual void init(IImage* image, IWindow* parent, ILayoutGroup* layoutGroup, ILayoutParams* layoutParams,
                      IValueList const* options);

    void createCoreWindow() override;
    void destroyCoreWindow() override;

private:
    P<ICoreImageDisplay> m_coreImageDisplay;
    P<IImage> m_image;
    bool m_stretchingEnabled;
    bool m_allowBiggerWindow;
};

} // namespace gui
} // namespace zuvo

#endif
