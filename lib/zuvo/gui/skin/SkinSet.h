// A named set of skins and window positions.
#ifndef ZUVO_GUI_SKIN_SKINSET_H
#define ZUVO_GUI_SKIN_SKINSET_H

#include "zuvo/services/Math.h"
#include "zuvo/containers/SimpleHashTable.h"
#include "zuvo/gui/skin/Skin.h"

namespace zuvo {
namespace gui {
namespace skin {

// Ids are compared exactly, with regard to case; a skin and a position may
// share an id.
class ZUVO_API ISkinSet : public virtual IBase {
public:
    virtual String getID() const = 0;
    // The skin under exactly that id, or null.
    virtual PT<ISkin> getSkin(String const& id) const = 0;
    // True and the point written when a position is stored under the id;
    // false and the point untouched otherwise.
    virtual bool getObjectPosition(String const& id, CPoint& position) const = 0;
};

// Filled by the package reader, read-only afterwards.
class ZUVO_API CSkinSet : public CObject, public virtual ISkinSet {
public:
    CSkinSet();
    ~CSkinSet() override;

    String getID() const override;
    PT<ISkin> getSkin(String const& id) const override;
    bool getObjectPosition(String const& id, CPoint& position) const override;

    void setID(String const& id);
    // Files the skin under its own id, replacing (and releasing) one stored there.
    void addSkin(ISkin* skin);
    // Removes whatever skin is filed under the skin's own id.
    void removeSkin(ISkin* skin);
    void addObjectPosition(String const& id, CPoint const& position);
    void removeObjectPosition(String const& id);
    void removeAllSkins();
    void removeAllObjectPositions();

private:
    String m_id;
    TSimpleHashTable<String, P<ISkin> > m_skins;
    TSimpleHashTable<String, CPoint> m_positions;
};

} // namespace skin
} // namespace gui
} // namespace zuvo

#endif
