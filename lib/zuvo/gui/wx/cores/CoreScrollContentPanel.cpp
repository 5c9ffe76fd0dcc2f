#include "zuvo/gui/wx/cores/CoreScrollContentPanel.h"

#include <wx/panel.h>

#include "zuvo/containers/ValueList.h"
#include "zuvo/gui/wx/cores/ControlCore.h"
#include "zuvo/gui/wx/cores/NativeParent.h"

namespace zuvo {
namespace gui {
namespace wx {

PT<CCoreScrollContentPanel> CCoreScrollContentPanel::newInstance(IScrollContentPanel* panel,
                                                                 IWXWindowSystem* windowSystem,
                                                                 TConstOptArg<IValueList>) {
    P<IWXCoreWindow> parent;
    wxWindow* parentWindow = findNativeParent(panel, parent);
    wxPanel* native = new wxPanel();
    native->Create(parentWindow, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
                   wxPanelNameStr);
    native->Show(panel->isVisible());
    return newObj<CCoreScrollContentPanel>(panel, windowSystem, native);
}

CCoreScrollContentPanel::CCoreScrollContentPanel(IScrollContentPanel* panel, IWXWindowSystem* windowSystem,
                                                 wxWindow* native)
    : CCoreWindow(panel, windowSystem, native, true) {}

CCoreScrollContentPanel::~CCoreScrollContentPanel() {
    releaseControlWindow(getWxWindow());
}

CCoreScrollContentPanelFactory::CCoreScrollContentPanelFactory(IWXWindowSystem* windowSystem)
    : m_windowSystem(windowSystem) {}

CCoreScrollContentPanelFactory::~CCoreScrollContentPanelFactory() {}

PT<ICoreScrollContentPanel>
CCoreScrollContentPanelFactory::createCoreScrollContentPanel(IScrollContentPanel* panel,
                                                             TConstOptArg<IValueList> options) {
    return PT<ICoreScrollContentPanel>(CCoreScrollContentPanel::newInstance(panel, m_windowSystem, options));
}

} // namespace wx
} // namespace gui
} // namespace zuvo
