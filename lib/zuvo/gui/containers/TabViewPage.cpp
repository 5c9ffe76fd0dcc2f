/*
 * Keeps a page's texts, user data and content window, and reports id and caption changes to the
 * page's tab view. The link to that view is a bare pointer; moving a page goes through the old
 * view's removal before the new link is stored.
 */
#include "zuvo/gui/containers/TabViewPage.h"

#include "zuvo/gui/controls/CanvasWindow.h"

namespace zuvo {
namespace gui {

CTabViewPage::CTabViewPage(String const& caption)
    : m_id(String()), m_caption(caption), m_parentTabView(nullptr) {
    P<CCanvasWindow> panel = newObj<CCanvasWindow>();
    m_contentPanel = panel.get();
    m_contentPanel->setVisible(false);
}

CTabViewPage::~CTabViewPage() {}

void CTabViewPage::setID(String const& id) {
    // Stored before the call, so a view that reads getID during it gets the new text.
    m_id = id;
    if (m_parentTabView) m_parentTabView->onPageIDChanged(this);
}

String CTabViewPage::getID() const {
    return m_id;
}

void CTabViewPage::setCaption(String const& caption) {
    m_caption = caption;
    if (m_parentTabView) m_parentTabView->onPageCaptionChanged(this);
}

String CTabViewPage::getCaption() const {
    return m_caption;
}

PT<IWindow> CTabViewPage::getContentPanel() {
    return PT<IWindow>(m_contentPanel.get());
}

PCT<IWindow> CTabViewPage::getContentPanel() const {
    return PCT<IWindow>(m_contentPanel.get());
}

void CTabViewPage::setUserData(IBase* data) {
    // The new reference is taken before the old one goes.
    m_userData = data;
}

PT<IBase> CTabViewPage::getUserData() const {
    return PT<IBase>(m_userData.get());
}

PT<ITabView> CTabViewPage::getParentTabView() {
    return PT<ITabView>(m_parentTabView);
}

PCT<ITabView> CTabViewPage::getParentTabView() const {
    return PCT<ITabView>(m_parentTabView);
}

void CTabViewPage::onAddingToTabView(ITabView* tabView) {
    if (m_parentTabView) {
        // The old view may hold the last reference to the page.
        P<ITabViewPage> keep(this);
        // removePage calls back into onRemovingFromTabView, which clears m_parentTabView; the
        // local reference holds the view until the call is done.
        P<ITabView> previous(m_parentTabView);
        previous->removePage(this);
    }
    m_parentTabView = tabView;
}

void CTabViewPage::onRemovingFromTabView(ITabView* tabView) {
    // With the page in view B, a call from view A changes nothing.
    if (tabView != m_parentTabView) return;
    m_parentTabView = nullptr;
    m_contentPanel->setVisible(false);
}

} // namespace gui
} // namespace zuvo
