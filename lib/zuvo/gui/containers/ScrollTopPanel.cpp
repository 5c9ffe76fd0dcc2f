/*
 * Gives a scroll panel's top band its typed core window. The scroll panel is kept as a bare
 * pointer and handed out in counted wrappers, while the core comes from a factory of the current
 * window system, is kept here under its own type and is also registered with the base window, so
 * both references must be set and dropped together.
 */
#include "zuvo/gui/containers/ScrollTopPanel.h"

#include "zuvo/gui/window/ControlCore.h"

namespace zuvo {
namespace gui {

String const ICoreScrollTopPanelFactory::SysType(L"zuvo.gui.CoreScrollTopPanelFactory");

CScrollTopPanel::CScrollTopPanel(IScrollPanel* scrollPanel, TConstOptArg<IValueList> options,
                                 TOptArg<IWindowSystem> windowSystem)
    : CWindow(options, windowSystem), m_scrollPanel(scrollPanel) {}

CScrollTopPanel::~CScrollTopPanel() {
    try {
        // Runs here because virtual calls from the base destructor would no longer reach this
        // class's overrides.
        destruct();
    } catch (...) {
    }
}

PT<IScrollPanel> CScrollTopPanel::getScrollPanel() {
    return PT<IScrollPanel>(m_scrollPanel);
}

PCT<IScrollPanel> CScrollTopPanel::getScrollPanel() const {
    return PCT<IScrollPanel>(m_scrollPanel);
}

void CScrollTopPanel::createCoreWindow() {
    P<ICoreScrollTopPanelFactory> factory = getCoreFactory<ICoreScrollTopPanelFactory>(*getCurrentWindowSystem());
    m_coreScrollTopPanel = factory->createCoreScrollTopPanel(this, getCreationOptions());
    setCoreWindow(m_coreScrollTopPanel.get());
}

void CScrollTopPanel::destroyCoreWindow() {
    CWindow::destroyCoreWindow();
    m_coreScrollTopPanel = nullptr;
}

} // namespace gui
} // namespace zuvo
