// The page a tab view makes: a plain object, not a window, that owns the
// canvas window holding the page's content.
#ifndef ZUVO_GUI_TABVIEWPAGE_H
#define ZUVO_GUI_TABVIEWPAGE_H

#include "zuvo/gui/containers/TabView.h"

namespace zuvo {
namespace gui {

// Id "", no user data and in no tab view when made; its content window is
// hidden until the page is activated.
class ZUVO_API CTabViewPage : public CObject, public virtual ITabViewPage {
public:
    explicit CTabViewPage(String const& caption);
    ~CTabViewPage() override;
    CTabViewPage(CTabViewPage const&) = delete;
    CTabViewPage& operator=(CTabViewPage const&) = delete;

    void setID(String const& id) override;
    String getID() const override;
    void setCaption(String const& caption) override;
    String getCaption() const override;
    PT<IWindow> getContentPanel() override;
    PCT<IWindow> getContentPanel() const override;
    void setUserData(IBase* data) override;
    PT<IBase> getUserData() const override;
    PT<ITabView> getParentTabView() override;
    PCT<ITabView> getParentTabView() const override;
    void onAddingToTabView(ITabView* tabView) override;
    void onRemovingFromTabView(ITabView* tabView) override;

private:
    String m_id;
    String m_caption;
    P<IWindow> m_contentPanel;
    ITabView* m_parentTabView;
    P<IBase> m_userData;
};

} // namespace gui
} // namespace zuvo

#endif
