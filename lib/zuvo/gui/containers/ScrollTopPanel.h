// The top panel of a scroll panel: a band along the scroll panel's top edge
// that follows the content sideways but never up or down. Its owner makes it,
// adds it as a child, sizes it and moves it; the panel itself is a plain
// window with a typed core.
#ifndef ZUVO_GUI_SCROLLTOPPANEL_H
#define ZUVO_GUI_SCROLLTOPPANEL_H

#include "zuvo/gui/containers/ScrollPanel.h"
#include "zuvo/gui/window/WindowBase.h"

namespace zuvo {
namespace gui {

class ZUVO_API IScrollTopPanel : public virtual IScrollSubPanel {};

class ZUVO_API ICoreScrollTopPanel : public virtual ICoreScrollSubPanel {};

class ZUVO_API ICoreScrollTopPanelFactory : public virtual IBase {
public:
    // "zuvo.gui.CoreScrollTopPanelFactory"
    static String const SysType;

    virtual PT<ICoreScrollTopPanel> createCoreScrollTopPanel(IScrollTopPanel* topPanel,
                                                             TConstOptArg<IValueList> options) = 0;
};

class ZUVO_API CScrollTopPanel : public CWindow, public virtual IScrollTopPanel {
public:
    // The scroll panel is not held: it owns the panel as its child. The panel
    // reads no option of its own.
    explicit CScrollTopPanel(IScrollPanel* scrollPanel, TConstOptArg<IValueList> options = nil,
                             TOptArg<IWindowSystem> windowSystem = nil);
    ~CScrollTopPanel() override;
    CScrollTopPanel(CScrollTopPanel const&) = delete;
    CScrollTopPanel& operator=(CScrollTopPanel const&) = delete;

    PT<IScrollPanel> getScrollPanel() override;
    PCT<IScrollPanel> getScrollPanel() const override;

    // Called by the scroll panel as it goes: the panel answers null from then on.
    void forgetScrollPanel() { m_scrollPanel = nullptr; }

protected:
    void createCoreWindow() override;
    void destroyCoreWindow() override;

private:
    P<ICoreScrollTopPanel> m_coreScrollTopPanel;
    IScrollPanel* m_scrollPanel;
};

} // namespace gui
} // namespace zuvo

#endif
