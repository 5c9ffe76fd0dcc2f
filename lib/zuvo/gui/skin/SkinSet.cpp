#include "zuvo/gui/skin/SkinSet.h"

namespace zuvo {
namespace gui {
namespace skin {

CSkinSet::CSkinSet() {}

CSkinSet::~CSkinSet() {}

String CSkinSet::getID() const { return m_id; }

PT<ISkin> CSkinSet::getSkin(String const& id) const {
    P<ISkin>* found = m_skins.find(id);
    return found ? PT<ISkin>(*found) : PT<ISkin>();
}

bool CSkinSet::getObjectPosition(String const& id, CPoint& position) const {
    CPoint* found = m_positions.find(id);
    if (!found) return false;
    position = *found;
    return true;
}

void CSkinSet::setID(String const& id) { m_id = id; }

void CSkinSet::addSkin(ISkin* skin) {
    P<ISkin> hold(skin);
    m_skins.set(skin->getID(), hold);
}

void CSkinSet::removeSkin(ISkin* skin) {
    P<ISkin> hold(skin);
    m_skins.remove(skin->getID());
}

void CSkinSet::addObjectPosition(String const& id, CPoint const& position) { m_positions.set(id, position); }

void CSkinSet::removeObjectPosition(String const& id) { m_positions.remove(id); }

void CSkinSet::removeAllSkins() { m_skins.removeAll(); }

void CSkinSet::removeAllObjectPositions() { m_positions.removeAll(); }

} // namespace skin
} // namespace gui
} // namespace zuvo
