#include "zuvo/gui/controls/ImageButton.h"

#include "zuvo/gui/window/ControlCore.h"
#include "zuvo/gui/imaging/Image.h"

namespace zuvo {
namespace gui {

String const ICoreImageButtonFactory::SysType(L"zuvo.gui.CoreImageButtonFactory");

CImageButton::CImageButton(String const& text, TOptArg<IImage> image, TOptArg<IWindow> parent,
                           TOptArg<ILayoutGroup> layoutGroup, TOptArg<ILayoutParams> layoutParams,
                           TConstOptArg<IValueList> options, TOptArg<IWindowSystem> windowSystem)
    : CButton(options, windowSystem) {
    init(text, image.get(), parent.get(), layoutGroup.get(), layoutParams.get(), options.get());
}

CImageButton::CImageButton(TConstOptArg<IValueList> options, TOptArg<IWindowSystem> windowSystem)
    : CButton(options, windowSystem) {}

CImageButton::~CImageButton() {
    // The core goes while the image button's own operations are still in force.
    try {
        destruct();
    } catch (...) {
    }
}

void CImageButton::init(String const& text, IImage* image, IWindow* parent, ILayoutGroup* layoutGroup,
                        ILayoutParams* layoutParams, IValueList const* options) {
    CWindow::init(text, parent, layoutGroup, layoutParams, options);
    try {
        setImage(image);
    } catch (...) {
        // A failed construction leaves no child behind in the parent.
        if (parent) {
            P<IWindow> keepParent(parent);
            removeFromParentWindow();
            parent->removeChild(this);
        }
        throw;
    }
}

void CImageButton::setImage(IImage* image) {
    if (m_coreImageButton) m_coreImageButton->setImage(image);
    // P takes the new reference before it lets go of the old one.
    m_image = image;
}

PT<IImage> CImageButton::getImage() const {
    return PT<IImage>(m_image.get());
}

void CImageButton::createCoreWindow() {
    P<ICoreImageButtonFactory> factory = getCoreFactory<ICoreImageButtonFactory>(*getCurrentWindowSystem());
    m_coreImageButton = factory->createCoreImageButton(this, getCreationOptions());
    setCoreButton(m_coreImageButton.get());
}

void CImageButton::destroyCoreWindow() {
    CButton::destroyCoreWindow();
    m_coreImageButton = nullptr;
}

} // namespace gui
} // namespace zuvo
