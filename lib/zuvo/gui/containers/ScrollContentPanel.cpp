#include "zuvo/gui/containers/ScrollContentPanel.h"

#include "zuvo/gui/window/ControlCore.h"

namespace zuvo {
namespace gui {

String const ICoreScrollContentPanelFactory::SysType(L"zuvo.gui.CoreScrollContentPanelFactory");

CScrollContentPanel::CScrollContentPanel(IScrollPanel* scrollPanel, TConstOptArg<IValueList> options,
                                         TOptArg<IWindowSystem> windowSystem)
    : CWindow(options, windowSystem), m_scrollPanel(scrollPanel) {}

CScrollContentPanel::~CScrollContentPanel() {
    try {
        destruct();
    } catch (...) {
    }
}

PT<IScrollPanel> CScrollContentPanel::getScrollPanel() {
    return PT<IScrollPanel>(m_scrollPanel);
}

PCT<IScrollPanel> CScrollContentPanel::getScrollPanel() const {
    return PCT<IScrollPanel>(m_scrollPanel);
}

void CScrollContentPanel::createCoreWindow() {
    P<ICoreScrollContentPanelFactory> factory =
        getCoreFactory<ICoreScrollContentPanelFactory>(*getCurrentWindowSystem());
    m_coreScrollContentPanel = factory->createCoreScrollContentPanel(this, getCreationOptions());
    setCoreWindow(m_coreScrollContentPanel.get());
}

void CScrollContentPanel::destroyCoreWindow() {
    CWindow::destroyCoreWindow();
    m_coreScrollContentPanel = nullptr;
}

} // namespace gui
} // namespace zuvo
