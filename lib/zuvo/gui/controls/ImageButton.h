// The image button: a push button whose face shows an image. Text, click
// listeners and clicked handlers are the button's; the facade adds the image,
// which it holds and hands to its core.
#ifndef ZUVO_GUI_IMAGEBUTTON_H
#define ZUVO_GUI_IMAGEBUTTON_H

#include "zuvo/gui/controls/Button.h"

namespace zuvo {
namespace gui {

class IImage;

class ZUVO_API IImageButton : public virtual IButton {
public:
    // A linked core gets the image first, also when it is the one set already.
    // Null clears the image.
    virtual void setImage(IImage* image) = 0;
    // The facade's image; the core is never asked.
    virtual PT<IImage> getImage() const = 0;
};

// An image-button core reads the facade's text, image and button listeners
// when it is made and takes every later image, or null.
class ZUVO_API ICoreImageButton : public virtual ICoreButton {
public:
    virtual void setImage(IImage* image) = 0;
};

class ZUVO_API ICoreImageButtonFactory : public virtual IBase {
public:
    // "zuvo.gui.CoreImageButtonFactory"
    static String const SysType;

    virtual PT<ICoreImageButton> createCoreImageButton(IImageButton* facade, TConstOptArg<IValueList> options) = 0;
};

// No back-end of this system makes image-button cores: linking fails with
// CNoSuchObjectError unless a window system offers the factory. While linked,
// the button's own, the button base's and the window's core pointers all hold
// the one core.
class ZUVO_API CImageButton : public CButton, public virtual IImageButton {
public:
    // Ends with init: added to the parent, which makes the core when the
    // parent is linked, and then given the image.
    CImageButton(String const& text, TOptArg<IImage> image, TOptArg<IWindow> parent,
                 TOptArg<ILayoutGroup> layoutGroup = nil, TOptArg<ILayoutParams> layoutParams = nil,
                 TConstOptArg<IValueList> options = nil, TOptArg<IWindowSystem> windowSystem = nil);
    // Without text, image and parent; the caller sets them later.
    explicit CImageButton(TConstOptArg<IValueList> options = nil, TOptArg<IWindowSystem> windowSystem = nil);
    ~CImageButton() override;
    CImageButton(CImageButton const&) = delete;
    CImageButton& operator=(CImageButton const&) = delete;

    void setImage(IImage* image) override;
    PT<IImage> getImage() const override;

protected:
    using CButton::init;
    // The window's init, then setImage, so that a core made on joining the
    // parent gets the image. A core that refuses the image has the button
    // leave the parent again before the error passes on.
    virtual void init(String const& text, IImage* image, IWindow* parent, ILayoutGroup* layoutGroup,
                      ILayoutParams* layoutParams, IValueList const* options);

    void createCoreWindow() override;
    void destroyCoreWindow() override;

private:
    P<ICoreImageButton> m_coreImageButton;
    P<IImage> m_image;
};

} // namespace gui
} // namespace zuvo

#endif
