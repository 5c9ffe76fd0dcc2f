// The plain field skin (one list of layers shown together) and the select
// field skin (layers per state and per change of state).
#ifndef ZUVO_GUI_SKIN_FIELDSKIN_H
#define ZUVO_GUI_SKIN_FIELDSKIN_H

#include "zuvo/containers/ConstArray.h"
#include "zuvo/gui/skin/Layer.h"
#include "zuvo/gui/skin/Skin.h"
#include "zuvo/gui/skin/StateLayerLists.h"

namespace zuvo {
namespace gui {
namespace skin {

class ZUVO_API IFieldSkin : public virtual ISkin {
public:
    // The layers in the order they were added.
    virtual PT<IConstEnum> getLayerEnum() const = 0;
};

class ZUVO_API CFieldSkin : public CObject, public virtual IFieldSkin {
public:
    CFieldSkin();
    ~CFieldSkin() override;

    String getID() const override;
    PT<IConstEnum> getLayerEnum() const override;

    void setID(String const& id);
    // Appends the layer, also one already listed.
    void addLayer(ILayer const* layer);

private:
    String m_id;
    P<CConstArray> m_layers;
};

// States: "checked_normal" 0, "checked_hover" 1, "checked_disabled" 2,
// "checking" 3, "unchecked_normal" 4, "unchecked_hover" 5,
// "unchecked_disabled" 6, "unchecking" 7. A state outside 0 to 7 adds nothing
// and enumerates empty.
class ZUVO_API ISelectFieldSkin : public virtual ISkin {
public:
    enum { StateCount = 8 };

    virtual PT<IConstEnum> getStateLayerEnum(int state) const = 0;
    virtual PT<IConstEnum> getTransitionLayerEnum(int fromState, int toState) const = 0;
};

class ZUVO_API CSelectFieldSkin : public CObject, public virtual ISelectFieldSkin {
public:
    CSelectFieldSkin();
    ~CSelectFieldSkin() override;

    String getID() const override;
    PT<IConstEnum> getStateLayerEnum(int state) const override;
    PT<IConstEnum> getTransitionLayerEnum(int fromState, int toState) const override;

    void setID(String const& id);
    void addStateLayer(int state, ILayer const* layer);
    void addTransitionLayer(int fromState, int toState, ILayer const* layer);

private:
    String m_id;
    CStateLayerLists m_lists;
};

} // namespace skin
} // namespace gui
} // namespace zuvo

#endif
