// The scroll top panel core of the wxWidgets back-end: a native wxPanel for
// the top panel of a toolkit scroll panel, the band above the view port that follows the content sideways. For the
// back-end only: it includes wxWidgets headers.
#ifndef ZUVO_GUI_WX_CORES_CORESCROLLTOPPANEL_H
#define ZUVO_GUI_WX_CORES_CORESCROLLTOPPANEL_H

#include "zuvo/gui/containers/ScrollTopPanel.h"
#include "zuvo/gui/wx/CoreWindow.h"

namespace zuvo {
namespace gui {
namespace wx {

// The panel is made in the scroll panel's native window with wxID_ANY and
// wxTAB_TRAVERSAL | wxNO_BORDER, shown as the facade is. Everything else is
// the window core's: the scroll panel moves and sizes this one through the
// ordinary window operations. Used on the GUI thread only.
class ZUVO_API CCoreScrollTopPanel : public CCoreWindow, public virtual ICoreScrollTopPanel {
public:
    // Throws CCastError when the facade's parent has a content window of
    // another back-end and CInvalidObjectStateError when there is no native
    // parent, before any native window is made. The options are not read.
    static PT<CCoreScrollTopPanel> newInstance(IScrollTopPanel* panel, IWXWindowSystem* windowSystem,
                                               TConstOptArg<IValueList> options);
    CCoreScrollTopPanel(IScrollTopPanel* panel, IWXWindowSystem* windowSystem, wxWindow* native);
    ~CCoreScrollTopPanel() override;
};

class ZUVO_API CCoreScrollTopPanelFactory : public CObject, public virtual ICoreScrollTopPanelFactory {
public:
    // The window system is not held: it holds the factory.
    explicit CCoreScrollTopPanelFactory(IWXWindowSystem* windowSystem);
    ~CCoreScrollTopPanelFactory() override;

    PT<ICoreScrollTopPanel> createCoreScrollTopPanel(IScrollTopPanel* panel, TConstOptArg<IValueList> options) override;

private:
    IWXWindowSystem* m_windowSystem;
};

} // namespace wx
} // namespace gui
} // namespace zuvo

#endif
