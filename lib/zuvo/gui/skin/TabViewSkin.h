// The look of a skinned tab view: its two areas and a tab skin per page id.
#ifndef ZUVO_GUI_SKIN_TABVIEWSKIN_H
#define ZUVO_GUI_SKIN_TABVIEWSKIN_H

#include "zuvo/services/Math.h"
#include "zuvo/containers/SimpleHashTable.h"
#include "zuvo/gui/skin/Skin.h"
#include "zuvo/gui/skin/TabSkin.h"

namespace zuvo {
namespace gui {
namespace skin {

// Sides: 0 "left", 1 "top", 2 "right", 3 "bottom".
class ZUVO_API ITabViewSkin : public virtual ISkin {
public:
    enum Side : int { Left = 0, Top = 1, Right = 2, Bottom = 3 };

    virtual CMargins getTabAreaMargins() const = 0;
    virtual int getTabAlign() const = 0;
    virtual int getTabAreaPlacement() const = 0;
    virtual PCT<IActiveFieldSkin> getTabAreaBackgroundSkin() const = 0;
    virtual CMargins getContentAreaMargins() const = 0;
    virtual PCT<IActiveFieldSkin> getContentAreaBackgroundSkin() const = 0;
    // The tab skin under exactly that page id, or null; no fallback here.
    virtual PCT<ITabSkin> getTabSkin(String const& id) const = 0;
};

class ZUVO_API CTabViewSkin : public CObject, public virtual ITabViewSkin {
public:
    CTabViewSkin();
    ~CTabViewSkin() override;

    String getID() const override;
    CMargins getTabAreaMargins() const override;
    int getTabAlign() const override;
    int getTabAreaPlacement() const override;
    PCT<IActiveFieldSkin> getTabAreaBackgroundSkin() const override;
    CMargins getContentAreaMargins() const override;
    PCT<IActiveFieldSkin> getContentAreaBackgroundSkin() const override;
    PCT<ITabSkin> getTabSkin(String const& id) const override;

    void setID(String const& id);
    void setTabAlign(int side);
    void setTabAreaPlacement(int side);
    void setTabAreaMargins(CMargins const& margins);
    void setContentAreaMargins(CMargins const& margins);
    void setTabAreaBackgroundSkin(IActiveFieldSkin const* skin);
    void setContentAreaBackgroundSkin(IActiveFieldSkin const* skin);
    // Files the tab skin under the id, replacing one filed there.
    void addTabSkin(String const& id, ITabSkin const* skin);

private:
    String m_id;
    CMargins m_tabAreaMargins;
    int m_tabAlign;
    int m_tabAreaPlacement;
    CMargins m_contentAreaMargins;
    PC<IActiveFieldSkin> m_tabAreaBackgroundSkin;
    PC<IActiveFieldSkin> m_contentAreaBackgroundSkin;
    TSimpleHashTable<String, PC<ITabSkin> > m_tabSkins;
};

} // namespace skin
} // namespace gui
} // namespace zuvo

#endif
