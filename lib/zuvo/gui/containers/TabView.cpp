/*
 * Keeps an ordered list of pages and puts their content windows into one shared panel, where
 * switching pages shows one window and hides another. List changes are wrapped in a before and an
 * after call to the core, when there is one; without a core the list and the active page work
 * alone. A page is activated either by a caller, and the core is told, or by the core's own
 * report, and it is not; both ways meet in changeActivePage. The active page and its index
 * describe the same entry and must change together, with null and -1 for none.
 */
#include "zuvo/gui/containers/TabView.h"

#include <vector>

#include "zuvo/containers/Array.h"
#include "zuvo/gui/controls/CanvasWindow.h"
#include "zuvo/gui/window/ControlCore.h"
#include "zuvo/gui/layout/LayerLayout.h"
#include "zuvo/gui/containers/TabViewPage.h"

namespace zuvo {
namespace gui {

String const ICoreTabViewFactory::SysType(L"zuvo.gui.CoreTabViewFactory");

CTabView::CTabView(TConstOptArg<IValueList> options, TOptArg<IWindowSystem> windowSystem)
    : CWindow(options, windowSystem), m_pages(newObj<CArray>()), m_activePage(nullptr), m_activePageIndex(-1) {
    construct();
}

CTabView::CTabView(TOptArg<IWindow> parent, TOptArg<ILayoutGroup> layoutGroup, TOptArg<ILayoutParams> layoutParams,
                   TConstOptArg<IValueList> options, TOptArg<IWindowSystem> windowSystem)
    : CTabView(options, windowSystem) {
    // The delegated constructor has already made the content panel, which must exist before the
    // view is linked to a parent: the layout methods use it without a null check.
    init(String(), parent.get(), layoutGroup.get(), layoutParams.get(), options.get());
}

void CTabView::construct() {
    P<CCanvasWindow> panel = newObj<CCanvasWindow>();
    m_contentPanel = panel.get();
    m_contentPanel->setLayout(newObj<CLayerLayout>());
    addChild(m_contentPanel, nullptr);
}

CTabView::~CTabView() {
    try {
        destruct();
    } catch (...) {
    }
    // Pages held elsewhere must not reach the view any more.
    for (int i = 0; i < m_pages->getSize(); ++i) {
        // Caught per page, so that one failing page does not keep the rest from being told.
        try {
            cast<ITabViewPage>(m_pages->getAt(i))->onRemovingFromTabView(this);
        } catch (...) {
        }
    }
}

// Answers null for an index outside the list, including -1, the index that stands for no active
// page.
ITabViewPage* CTabView::pageAt(int index) const {
    if (index < 0 || index >= m_pages->getSize()) return nullptr;
    return cast<ITabViewPage>(m_pages->getAt(index));
}

PT<ITabViewPage> CTabView::newPage(String const& caption) {
    return newPageImpl(caption);
}

// The page is only made here; it joins the view when the caller passes it to addPage or
// insertPageAt.
PT<ITabViewPage> CTabView::newPageImpl(String const& caption) {
    return newObj<CTabViewPage>(caption);
}

void CTabView::addPage(ITabViewPage* page) {
    insertPageAt(getPageCount(), page);
}

// Ignores a null page and an index outside 0 to the page count. For a page already in the view the
// index applies to the list after its removal: with A, B, C, inserting A at 1 gives B, A, C, and
// inserting it at 3 is cut back to 2 and gives B, C, A.
void CTabView::insertPageAt(int index, ITabViewPage* page) {
    if (!page || index < 0 || index > getPageCount()) return;
    // The removal below drops the list's reference, which may be the last one to the page.
    P<ITabViewPage> keep(page);
    // A page of this view leaves first and goes in where the index still lies.
    int const present = findPage(page);
    if (present >= 0) {
        // If the page was the active one, this clears the active page, and the insertion does not
        // activate it again.
        removePageAtImpl(present);
        if (index > getPageCount()) index = getPageCount();
    }
    if (m_coreTabView) m_coreTabView->insertingPageAt(index, page);
    page->onAddingToTabView(this);
    P<IWindow> content = page->getContentPanel();
    m_contentPanel->addChild(content, nullptr);
    m_pages->insertAt(index, page);
    // Keeps the index on the same page: with page 1 active, an insertion at 0 or 1 moves it to 2.
    // An index of -1 is never touched, as the insertion index is at least 0.
    if (index <= m_activePageIndex) ++m_activePageIndex;
    if (m_coreTabView) m_coreTabView->insertedPageAt(index, page);
}

void CTabView::removePageAt(int index) {
    if (index < 0 || index >= getPageCount()) return;
    removePageAtImpl(index);
}

void CTabView::removePage(ITabViewPage* page) {
    int const index = findPage(page);
    if (index < 0) return;
    removePageAtImpl(index);
}

// Expects a valid index; the callers check it. The local reference keeps the page alive for the
// last core call, after the list has let go of it.
void CTabView::removePageAtImpl(int index) {
    P<ITabViewPage> page(pageAt(index));
    if (m_coreTabView) m_coreTabView->removingPage(page, index);
    page->onRemovingFromTabView(this);
    P<IWindow> content = page->getContentPanel();
    m_contentPanel->removeChild(content);
    m_pages->removeAt(index);
    // Removing the active page leaves none active: no neighbor takes over and the active-page
    // handlers do not run. Removing an earlier page only shifts the index, from 3 to 2 when page 1
    // goes.
    if (index == m_activePageIndex) {
        m_activePage = nullptr;
        m_activePageIndex = -1;
    } else if (index < m_activePageIndex) {
        --m_activePageIndex;
    }
    if (m_coreTabView) m_coreTabView->removedPage(page, index);
}

// Works on a copy of the list, so the loop does not depend on the list staying unchanged during
// the page calls. The core gets one call before and one after for the whole batch instead of a
// pair for each page.
void CTabView::removeAllPages() {
    std::vector<P<ITabViewPage> > pages;
    for (int i = 0; i < m_pages->getSize(); ++i) pages.push_back(P<ITabViewPage>(pageAt(i)));
    if (m_coreTabView) m_coreTabView->removingAllPages();
    for (P<ITabViewPage> const& page : pages) {
        page->onRemovingFromTabView(this);
        P<IWindow> content = page->getContentPanel();
        m_contentPanel->removeChild(content);
    }
    m_pages->removeAll();
    m_activePage = nullptr;
    m_activePageIndex = -1;
    if (m_coreTabView) m_coreTabView->removedAllPages();
}

int CTabView::getPageCount() const {
    return m_pages->getSize();
}

PT<ITabViewPage> CTabView::getPageAt(int index) {
    return PT<ITabViewPage>(pageAt(index));
}

PT<IEnum> CTabView::getPageEnum() {
    return m_pages->getElementEnum();
}

int CTabView::findPage(ITabViewPage const* page) const {
    if (!page) return -1;
    return m_pages->find(page);
}

// Null deactivates the current page; a page that is not in this view is ignored.
void CTabView::activatePage(ITabViewPage* page) {
    if (!page) {
        activatePageImpl(nullptr, -1);
        return;
    }
    int const index = findPage(page);
    if (index < 0) return;
    activatePageImpl(page, index);
}

// Only -1 deactivates; other indices outside the list change nothing.
void CTabView::activatePageAt(int index) {
    if (index == -1) {
        activatePageImpl(nullptr, -1);
        return;
    }
    ITabViewPage* page = pageAt(index);
    if (!page) return;
    activatePageImpl(page, index);
}

void CTabView::activatePageImpl(ITabViewPage* page, int index) {
    if (page == m_activePage) return;
    changeActivePage(page, index, true);
}

// Entry for a change made in the core. An index that is already current is dropped, which also
// ends the echo when the core reports an activation that the view itself asked for. A page that
// does not match its index is ignored, while null with -1 passes and clears the active page.
void CTabView::onActivePageChanged(ITabViewPage* page, int index) {
    if (index == m_activePageIndex) return;
    if (page != pageAt(index)) return;
    changeActivePage(page, index, false);
}

void CTabView::changeActivePage(ITabViewPage* page, int index, bool tellCore) {
    // The new content is shown before the old is hidden, so a switch between two pages has no
    // moment with both hidden.
    if (page) page->getContentPanel()->setVisible(true);
    if (m_activePage) m_activePage->getContentPanel()->setVisible(false);
    // Set before the core is told, so that a report coming back from it finds the index current
    // and stops there. The handlers run last and see the finished state.
    m_activePage = page;
    m_activePageIndex = index;
    if (tellCore && m_coreTabView) m_coreTabView->activatePage(page, index);
    m_activePageChangedHandlers.call(this);
}

PT<ITabViewPage> CTabView::getActivePage() {
    return PT<ITabViewPage>(m_activePage);
}

int CTabView::getActivePageIndex() const {
    return m_activePageIndex;
}

TTabViewDelegateGroup& CTabView::handlersActivePageChanged() {
    return m_activePageChangedHandlers;
}

void CTabView::onPageIDChanged(ITabViewPage* page) {
    if (m_coreTabView) m_coreTabView->onPageIDChanged(page);
}

void CTabView::onPageCaptionChanged(ITabViewPage* page) {
    if (m_coreTabView) m_coreTabView->onPageCaptionChanged(page);
}

PT<IWindow> CTabView::getContentPanel() {
    return PT<IWindow>(m_contentPanel.get());
}

void CTabView::createCoreWindow() {
    P<ICoreTabViewFactory> factory = getCoreFactory<ICoreTabViewFactory>(*getCurrentWindowSystem());
    m_coreTabView = factory->createCoreTabView(this, getCreationOptions());
    setCoreWindow(m_coreTabView.get());
    // A page activated before the view was linked is the new core's active tab.
    if (m_activePage && m_coreTabView) m_coreTabView->activatePage(m_activePage, m_activePageIndex);
}

void CTabView::destroyCoreWindow() {
    CWindow::destroyCoreWindow();
    m_coreTabView = nullptr;
}

void CTabView::setCurrentLayoutSizeImpl(CLayoutSize const& size) {
    CWindow::setCurrentLayoutSizeImpl(size);
    // The content panel gets only the client part of the view's size.
    m_contentPanel->setCurrentLayoutSize(calcClientLayoutSizeFromFullSize(size));
}

// Takes the larger of the content's wish, enlarged to the full window, and the core's own,
// separately for width and height: 200 x 100 and 260 x 30 give 260 x 100.
CLayoutSize CTabView::layoutGetDesiredSizeImpl(int sizeType) const {
    CLayoutSize result = calcFullLayoutSizeFromClientSize(m_contentPanel->layoutGetDesiredSize(sizeType));
    if (ICoreWindow* core = getCoreWindow()) {
        CLayoutSize const own = core->layoutGetDesiredSize(sizeType);
        if (own.width > result.width) result.width = own.width;
        if (own.height > result.height) result.height = own.height;
        result.widthFinal = result.widthFinal && own.widthFinal;
        result.heightFinal = result.heightFinal && own.heightFinal;
    }
    return result;
}

// A layout given to the view is ignored, as the view sizes its content panel itself.
void CTabView::setLayoutImpl(ILayout*) {}

} // namespace gui
} // namespace zuvo
