#include "zuvo/gui/wx/cores/CoreScrollTopPanel.h"

#include <wx/panel.h>

#include "zuvo/containers/ValueList.h"
#include "zuvo/gui/wx/cores/ControlCore.h"
#include "zuvo/gui/wx/cores/NativeParent.h"

namespace zuvo {
namespace gui {
namespace wx {

PT<CCoreScrollTopPanel> CCoreScrollTopPanel::newInstance(IScrollTopPanel* panel, IWXWindowSystem* windowSystem,
                                                         TConstOptArg<IValueList>) {
    P<IWXCoreWindow> parent;
    wxWindow* parentWindow = findNativeParent(panel, parent);
    wxPanel* native = new wxPanel();
    native->Create(parentWindow, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
                   wxPanelNameStr);
    native->Show(panel->isVisible());
    return newObj<CCoreScrollTopPanel>(panel, windowSystem, native);
}

CCoreScrollTopPanel::CCoreScrollTopPanel(IScrollTopPanel* panel, IWXWindowSystem* windowSystem, wxWindow* native)
    : CCoreWindow(panel, windowSystem, native, true) {}

CCoreScrollTopPanel::~CCoreScrollTopPanel() {
    releaseControlWindow(getWxWindow());
}

CCoreScrollTopPanelFactory::CCoreScrollTopPanelFactory(IWXWindowSystem* windowSystem) : m_windowSystem(windowSystem) {}

CCoreScrollTopPanelFactory::~CCoreScrollTopPanelFactory() {}

PT<ICoreScrollTopPanel> CCoreScrollTopPanelFactory::createCoreScrollTopPanel(IScrollTopPanel* panel,
                                                                             TConstOptArg<IValueList> options) {
    return PT<ICoreScrollTopPanel>(CCoreScrollTopPanel::newInstance(panel, m_windowSystem, options));
}

} // namespace wx
} // namespace gui
} // namespace zuvo
