// Tab views: an ordered list of pages of which at most one, the active page,
// shows its content window. All content windows lie one above the other in
// the tab view's content panel; activation switches their visibility. The
// tabs themselves belong to the core.
#ifndef ZUVO_GUI_TABVIEW_H
#define ZUVO_GUI_TABVIEW_H

#include <cstdint>

#include "zuvo/gui/window/CoreWindow.h"
#include "zuvo/gui/window/WindowBase.h"

namespace zuvo {

class IArray;
class IEnum;

namespace gui {

class ITabView;

typedef TDelegate1V<ITabView*> TTabViewDelegate;
typedef TDelegateGroup1V<ITabView*> TTabViewDelegateGroup;

// One page of a tab view: an id, a caption, a content window, user data and
// the tab view it is in (known without a reference; the view holds the page).
class ZUVO_API ITabViewPage : public virtual IBase {
public:
    // Each set tells the page's tab view, also when the text is the same.
    virtual void setID(String const& id) = 0;
    virtual String getID() const = 0;
    virtual void setCaption(String const& caption) = 0;
    virtual String getCaption() const = 0;
    virtual PT<IWindow> getContentPanel() = 0;
    virtual PCT<IWindow> getContentPanel() const = 0;
    // Null clears it.
    virtual void setUserData(IBase* data) = 0;
    virtual PT<IBase> getUserData() const = 0;
    // Null while the page is in no tab view.
    virtual PT<ITabView> getParentTabView() = 0;
    virtual PCT<ITabView> getParentTabView() const = 0;
    // Called by a tab view as it inserts the page: a page in another view
    // leaves that one first.
    virtual void onAddingToTabView(ITabView* tabView) = 0;
    // Called by a tab view as it removes the page: when it is the page's view,
    // the page forgets it and hides its content window.
    virtual void onRemovingFromTabView(ITabView* tabView) = 0;
};

// Indices outside the list are ignored; getPageAt answers null for them.
class ZUVO_API ITabView : public virtual IWindow {
public:
    // A new page in no tab view; it is not added.
    virtual PT<ITabViewPage> newPage(String const& caption) = 0;
    virtual void addPage(ITabViewPage* page) = 0;
    // Before the index, 0 to the page count; a page of this view moves there
    // (counted in the list before it left). A new page stays hidden and the
    // active page stays active.
    virtual void insertPageAt(int index, ITabViewPage* page) = 0;
    // Removing the active page leaves the view with none; no delegate runs.
    virtual void removePageAt(int index) = 0;
    // A page not in the list is ignored.
    virtual void removePage(ITabViewPage* page) = 0;
    virtual void removeAllPages() = 0;
    virtual int getPageCount() const = 0;
    virtual PT<ITabViewPage> getPageAt(int index) = 0;
    // The pages, as IBase, in tab order.
    virtual PT<IEnum> getPageEnum() = 0;
    // -1 when the page is not in the list.
    virtual int findPage(ITabViewPage const* page) const = 0;
    // Shows the page's content window, then hides the old one, then tells the
    // core and the delegates (newest first). Null, or index -1, deactivates;
    // a page not in the list is ignored, and so is the active page.
    virtual void activatePage(ITabViewPage* page) = 0;
    virtual void activatePageAt(int index) = 0;
    virtual PT<ITabViewPage> getActivePage() = 0;
    // -1 for none.
    virtual int getActivePageIndex() const = 0;
    virtual TTabViewDelegateGroup& handlersActivePageChanged() = 0;
    // From a page whose id or caption changed; passed on to the core.
    virtual void onPageIDChanged(ITabViewPage* page) = 0;
    virtual void onPageCaptionChanged(ITabViewPage* page) = 0;
    // The core chose the page at the index itself: as activation, without
    // calling the core back. A page that is not the one at the index is ignored.
    virtual void onActivePageChanged(ITabViewPage* page, int index) = 0;
    // The window that holds the pages' content windows; the core places it.
    virtual PT<IWindow> getContentPanel() = 0;
};

// A tab view core learns the pages that exist by asking its view when it is
// made, hears of every later change, activates pages for the user through
// activatePageAt and places the view's content panel.
class ZUVO_API ICoreTabView : public virtual ICoreWindow {
public:
    virtual void insertingPageAt(int index, ITabViewPage* page) = 0;
    virtual void insertedPageAt(int index, ITabViewPage* page) = 0;
    virtual void removingPage(ITabViewPage* page, int index) = 0;
    virtual void removedPage(ITabViewPage* page, int index) = 0;
    virtual void removingAllPages() = 0;
    virtual void removedAllPages() = 0;
    virtual void activatePage(ITabViewPage* page, int index) = 0;
    virtual void onPageCaptionChanged(ITabViewPage* page) = 0;
    virtual void onPageIDChanged(ITabViewPage* page) = 0;
};

class ZUVO_API ICoreTabViewFactory : public virtual IBase {
public:
    // "zuvo.gui.CoreTabViewFactory"
    static String const SysType;

    virtual PT<ICoreTabView> createCoreTabView(ITabView* tabView, TConstOptArg<IValueList> options) = 0;
};

// No pages and none active when made; no option of its own. Its only child
// is the content panel, a canvas window with a layer layout. setLayout has no
// effect: the core places the content panel. Pages left when the view goes
// are told that they left it.
class ZUVO_API CTabView : public CWindow, public virtual ITabView {
public:
    // Without parent; the caller adds the view later.
    explicit CTabView(TConstOptArg<IValueList> options = nil, TOptArg<IWindowSystem> windowSystem = nil);
    // Ends by adding the view to the parent, which makes its core when the
    // parent is linked.
    CTabView(TOptArg<IWindow> parent, TOptArg<ILayoutGroup> layoutGroup = nil,
             TOptArg<ILayoutParams> layoutParams = nil, TConstOptArg<IValueList> options = nil,
             TOptArg<IWindowSystem> windowSystem = nil);
    ~CTabView() override;
    CTabView(CTabView const&) = delete;
    CTabView& operator=(CTabView const&) = delete;

    PT<ITabViewPage> newPage(String const& caption) override;
    void addPage(ITabViewPage* page) override;
    void insertPageAt(int index, ITabViewPage* page) override;
    void removePageAt(int index) override;
    void removePage(ITabViewPage* page) override;
    void removeAllPages() override;
    int getPageCount() const override;
    PT<ITabViewPage> getPageAt(int index) override;
    PT<IEnum> getPageEnum() override;
    int findPage(ITabViewPage const* page) const override;
    void activatePage(ITabViewPage* page) override;
    void activatePageAt(int index) override;
    PT<ITabViewPage> getActivePage() override;
    int getActivePageIndex() const override;
    TTabViewDelegateGroup& handlersActivePageChanged() override;
    void onPageIDChanged(ITabViewPage* page) override;
    void onPageCaptionChanged(ITabViewPage* page) override;
    void onActivePageChanged(ITabViewPage* page, int index) override;
    PT<IWindow> getContentPanel() override;

protected:
    // The page that newPage makes: a CTabViewPage here.
    virtual PT<ITabViewPage> newPageImpl(String const& caption);

    void createCoreWindow() override;
    void destroyCoreWindow() override;
    // The content panel gets the client part of the size.
    void setCurrentLayoutSizeImpl(CLayoutSize const& size) override;
    // The full size for the content panel's, raised per axis to the core's.
    CLayoutSize layoutGetDesiredSizeImpl(int sizeType) const override;
    void setLayoutImpl(ILayout* layout) override;

private:
    void construct();
    // Shows the new page's content window, hides the old one, keeps the page
    // and, when told to, tells the core; then the delegates.
    void changeActivePage(ITabViewPage* page, int index, bool tellCore);
    void activatePageImpl(ITabViewPage* page, int index);
    void removePageAtImpl(int index);
    ITabViewPage* pageAt(int index) const;

    P<ICoreTabView> m_coreTabView;
    P<IWindow> m_contentPanel;
    P<IArray> m_pages;
    ITabViewPage* m_activePage;
    int32_t m_activePageIndex;
    // Emptied before the pages, the content panel and the core are released.
    TTabViewDelegateGroup m_activePageChangedHandlers;
};

} // namespace gui
} // namespace zuvo

#endif
