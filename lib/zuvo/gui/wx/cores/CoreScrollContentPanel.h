// The scroll content panel core of the wxWidgets back-end: a native wxPanel for
// the content panel of a toolkit scroll panel, the window that holds the scrolled contents. For the back-end only: it
// includes wxWidgets headers.
#ifndef ZUVO_GUI_WX_CORES_CORESCROLLCONTENTPANEL_H
#define ZUVO_GUI_WX_CORES_CORESCROLLCONTENTPANEL_H

#include "zuvo/gui/containers/ScrollContentPanel.h"
#include "zuvo/gui/wx/CoreWindow.h"

namespace zuvo {
namespace gui {
namespace wx {

// The panel is made in the scroll panel's native window with wxID_ANY and
// wxTAB_TRAVERSAL | wxNO_BORDER, shown as the facade is. Everything else is
// the window core's: the scroll panel moves and sizes this one through the
// ordinary window operations. Used on the GUI thread only.
class ZUVO_API CCoreScrollContentPanel : public CCoreWindow, public virtual ICoreScrollContentPanel {
public:
    // Throws CCastError when the facade's parent has a content window of
    // another back-end and CInvalidObjectStateError when there is no native
    // parent, before any native window is made. The options are not read.
    static PT<CCoreScrollContentPanel> newInstance(IScrollContentPanel* panel, IWXWindowSystem* windowSystem,
                                                   TConstOptArg<IValueList> options);
    CCoreScrollContentPanel(IScrollContentPanel* panel, IWXWindowSystem* windowSystem, wxWindow* native);
    ~CCoreScrollContentPanel() override;
};

class ZUVO_API CCoreScrollContentPanelFactory : public CObject, public virtual ICoreScrollContentPanelFactory {
public:
    // The window system is not held: it holds the factory.
    explicit CCoreScrollContentPanelFactory(IWXWindowSystem* windowSystem);
    ~CCoreScrollContentPanelFactory() override;

    PT<ICoreScrollContentPanel> createCoreScrollContentPanel(IScrollContentPanel* panel,
                                                             TConstOptArg<IValueList> options) override;

private:
    IWXWindowSystem* m_windowSystem;
};

} // namespace wx
} // namespace gui
} // namespace zuvo

#endif
