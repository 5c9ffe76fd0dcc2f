#include "zuvo/gui/controls/ImageDisplay.h"

#include "zuvo/gui/window/ControlCore.h"
#include "zuvo/gui/imaging/Image.h"

namespace zuvo {
namespace gui {

String const ICoreImageDisplayFactory::SysType(L"zuvo.gui.CoreImageDisplayFactory");

CImageDisplay::CImageDisplay(IImage* image, TOptArg<IWindow> parent, TOptArg<ILayoutGroup> layoutGroup,
                             TOptArg<ILayoutParams> layoutParams, TConstOptArg<IValueList> options,
                             TOptArg<IWindowSystem> windowSystem)
    : CWindow(options, windowSystem), m_stretchingEnabled(false), m_allowBiggerWindow(true) {
    init(image, parent.get(), layoutGroup.get(), layoutParams.get(), options.get());
}

CImageDisplay::CImageDisplay(TConstOptArg<IValueList> options, TOptArg<IWindowSystem> windowSystem)
    : CWindow(options, windowSystem), m_stretchingEnabled(false), m_allowBiggerWindow(true) {}

CImageDisplay::~CImageDisplay() {
    try {
        destruct();
    } catch (...) {
    }
}

void CImageDisplay::init(IImage* image, IWindow* parent, ILayoutGroup* layoutGroup, ILayoutParams* layoutParams,
                         IValueList const* options) {
    CWindow::init(String(), parent, layoutGroup, layoutParams, options);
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

void CImageDisplay::setImage(IImage* image) {
    if (m_coreImageDisplay) m_coreImageDisplay->setImage(image);
    // P takes the new reference before it lets go of the old one.
    m_image = image;
}

PT<IImage> CImageDisplay::getImage() const {
    return PT<IImage>(m_image.get());
}

void CImageDisplay::setStretchingEnabled(bool enabled) {
    if (m_coreImageDisplay) m_coreImageDisplay->setStretchingEnabled(enabled);
    m_stretchingEnabled = enabled;
}

bool CImageDisplay::getStretchingEnabled() const {
    return m_stretchingEnabled;
}

void CImageDisplay::setAllowBiggerWindow(bool allow) {
    if (m_coreImageDisplay) m_coreImageDisplay->setAllowBiggerWindow(allow);
    m_allowBiggerWindow = allow;
}

bool CImageDisplay::getAllowBiggerWindow() const {
    return m_allowBiggerWindow;
}

void CImageDisplay::createCoreWindow() {
    P<ICoreImageDisplayFactory> factory = getCoreFactory<ICoreImageDisplayFactory>(*getCurrentWindowSystem());
    m_coreImageDisplay = factory->createCoreImageDisplay(this, getCreationOptions());
    setCoreWindow(m_coreImageDisplay.get());
}

void CImageDisplay::destroyCoreWindow() {
    CWindow::destroyCoreWindow();
    m_coreImageDisplay = nullptr;
}

} // namespace gui
} // namespace zuvo
