#include "zuvo/gui/skin/TabViewSkin.h"

namespace zuvo {
namespace gui {
namespace skin {

CTabViewSkin::CTabViewSkin() : m_tabAlign(Left), m_tabAreaPlacement(Top) {}

CTabViewSkin::~CTabViewSkin() {}

String CTabViewSkin::getID() const { return m_id; }
CMargins CTabViewSkin::getTabAreaMargins() const { return m_tabAreaMargins; }
int CTabViewSkin::getTabAlign() const { return m_tabAlign; }
int CTabViewSkin::getTabAreaPlacement() const { return m_tabAreaPlacement; }
PCT<IActiveFieldSkin> CTabViewSkin::getTabAreaBackgroundSkin() const {
    return PCT<IActiveFieldSkin>(m_tabAreaBackgroundSkin);
}
CMargins CTabViewSkin::getContentAreaMargins() const { return m_contentAreaMargins; }
PCT<IActiveFieldSkin> CTabViewSkin::getContentAreaBackgroundSkin() const {
    return PCT<IActiveFieldSkin>(m_contentAreaBackgroundSkin);
}

PCT<ITabSkin> CTabViewSkin::getTabSkin(String const& id) const {
    PC<ITabSkin>* found = m_tabSkins.find(id);
    return found ? PCT<ITabSkin>(*found) : PCT<ITabSkin>();
}

void CTabViewSkin::setID(String const& id) { m_id = id; }
void CTabViewSkin::setTabAlign(int side) { m_tabAlign = side; }
void CTabViewSkin::setTabAreaPlacement(int side) { m_tabAreaPlacement = side; }
void CTabViewSkin::setTabAreaMargins(CMargins const& margins) { m_tabAreaMargins = margins; }
void CTabViewSkin::setContentAreaMargins(CMargins const& margins) { m_contentAreaMargins = margins; }
void CTabViewSkin::setTabAreaBackgroundSkin(IActiveFieldSkin const* skin) { m_tabAreaBackgroundSkin = skin; }
void CTabViewSkin::setContentAreaBackgroundSkin(IActiveFieldSkin const* skin) {
    m_contentAreaBackgroundSkin = skin;
}

void CTabViewSkin::addTabSkin(String const& id, ITabSkin const* skin) { m_tabSkins.set(id, PC<ITabSkin>(skin)); }

} // namespace skin
} // namespace gui
} // namespace zuvo
