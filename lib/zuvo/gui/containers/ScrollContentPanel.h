// The content panel of a scroll panel: the window whose children are the
// scrolled contents. Its owner makes it, adds it as a child and moves it; the
// panel itself is a plain window with a typed core.
#ifndef ZUVO_GUI_SCROLLCONTENTPANEL_H
#define ZUVO_GUI_SCROLLCONTENTPANEL_H

#include "zuvo/gui/containers/ScrollPanel.h"
#include "zuvo/gui/window/WindowBase.h"

namespace zuvo {
namespace gui {

class ZUVO_API IScrollContentPanel : public virtual IScrollSubPanel {};

class ZUVO_API ICoreScrollContentPanel : public virtual ICoreScrollSubPanel {};

class ZUVO_API ICoreScrollContentPanelFactory : public virtual IBase {
public:
    // "zuvo.gui.CoreScrollContentPanelFactory"
    static String const SysType;

    virtual PT<ICoreScrollContentPanel> createCoreScrollContentPanel(IScrollContentPanel* panel,
                                                                     TConstOptArg<IValueList> options) = 0;
};

class ZUVO_API CScrollContentPanel : public CWindow, public virtual IScrollContentPanel {
public:
    // The scroll panel is not held: it owns the panel as its child. The panel
    // reads no option of its own.
    explicit CScrollContentPanel(IScrollPanel* scrollPanel, TConstOptArg<IValueList> options = nil,
                                 TOptArg<IWindowSystem> windowSystem = nil);
    ~CScrollContentPanel() override;
    CScrollContentPanel(CScrollContentPanel const&) = delete;
    CScrollContentPanel& operator=(CScrollContentPanel const&) = delete;

    PT<IScrollPanel> getScrollPanel() override;
    PCT<IScrollPanel> getScrollPanel() const override;

    // Called by the scroll panel as it goes: the panel answers null from then on.
    void forgetScrollPanel() { m_scrollPanel = nullptr; }

protected:
    void createCoreWindow() override;
    void destroyCoreWindow() override;

private:
    P<ICoreScrollContentPanel> m_coreScrollContentPanel;
    IScrollPanel* m_scrollPanel;
};

} // namespace gui
} // namespace zuvo

#endif
