// The button, check box and active field skins: layer lists per state and per
// ordered pair of states, filled by the package reader and read by the cores.
#ifndef ZUVO_GUI_SKIN_WIDGETSKINS_H
#define ZUVO_GUI_SKIN_WIDGETSKINS_H

#include "zuvo/gui/skin/Layer.h"
#include "zuvo/gui/skin/Skin.h"
#include "zuvo/gui/skin/StateLayerLists.h"

namespace zuvo {
namespace gui {
namespace skin {

// A state outside 0 to StateCount - 1 adds nothing and enumerates empty.
class ZUVO_API CButtonSkin : public CObject, public virtual IButtonSkin {
public:
    enum { StateCount = 4 };

    CButtonSkin();
    ~CButtonSkin() override;

    String getID() const override;
    PT<IConstEnum> getStateLayerEnum(int state) const override;
    PT<IConstEnum> getTransitionLayerEnum(int from, int to) const override;

    void setID(String const& id);
    void addStateLayer(int state, ILayer const* layer);
    void addTransitionLayer(int from, int to, ILayer const* layer);

private:
    String m_id;
    CStateLayerLists m_lists;
};

class ZUVO_API CCheckBoxSkin : public CObject, public virtual ICheckBoxSkin {
public:
    enum { StateCount = 8 };

    CCheckBoxSkin();
    ~CCheckBoxSkin() override;

    String getID() const override;
    PT<IConstEnum> getStateLayerEnum(int state) const override;
    PT<IConstEnum> getTransitionLayerEnum(int from, int to) const override;

    void setID(String const& id);
    void addStateLayer(int state, ILayer const* layer);
    void addTransitionLayer(int from, int to, ILayer const* layer);

private:
    String m_id;
    CStateLayerLists m_lists;
};

class ZUVO_API CActiveFieldSkin : public CObject, public virtual IActiveFieldSkin {
public:
    enum { StateCount = 3 };

    CActiveFieldSkin();
    ~CActiveFieldSkin() override;

    String getID() const override;
    PT<IConstEnum> getStateLayerEnum(int state) const override;
    PT<IConstEnum> getTransitionLayerEnum(int from, int to) const override;

    void setID(String const& id);
    void addStateLayer(int state, ILayer const* layer);
    void addTransitionLayer(int from, int to, ILayer const* layer);

private:
    String m_id;
    CStateLayerLists m_lists;
};

} // namespace skin
} // namespace gui
} // namespace zuvo

#endif
