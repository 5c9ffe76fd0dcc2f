// The look of one tab of a skinned tab view.
#ifndef ZUVO_GUI_SKIN_TABSKIN_H
#define ZUVO_GUI_SKIN_TABSKIN_H

#include "zuvo/gui/skin/Layer.h"
#include "zuvo/gui/skin/Skin.h"
#include "zuvo/gui/skin/StateLayerLists.h"

namespace zuvo {
namespace gui {
namespace skin {

// States: "active_normal" 0, "active_hover" 1, "inactive_normal" 2,
// "inactive_hover" 3, and 4, which has no name of its own.
class ZUVO_API ITabSkin : public virtual ISkin {
public:
    enum { StateCount = 5 };

    virtual CDynamicMargins getCoreMargins() const = 0;
    virtual CDynamicMargins getOverlapMargins() const = 0;
    virtual PT<IConstEnum> getStateLayerEnum(int state) const = 0;
    virtual PT<IConstEnum> getTransitionLayerEnum(int from, int to) const = 0;
};

class ZUVO_API CTabSkin : public CObject, public virtual ITabSkin {
public:
    CTabSkin();
    ~CTabSkin() override;

    String getID() const override;
    CDynamicMargins getCoreMargins() const override;
    CDynamicMargins getOverlapMargins() const override;
    PT<IConstEnum> getStateLayerEnum(int state) const override;
    PT<IConstEnum> getTransitionLayerEnum(int from, int to) const override;

    void setID(String const& id);
    void setCoreMargins(CDynamicMargins const& margins);
    void setOverlapMargins(CDynamicMargins const& margins);
    void addStateLayer(int state, ILayer const* layer);
    void addTransitionLayer(int from, int to, ILayer const* layer);

private:
    String m_id;
    CDynamicMargins m_coreMargins;
    CDynamicMargins m_overlapMargins;
    CStateLayerLists m_lists;
};

} // namespace skin
} // namespace gui
} // namespace zuvo

#endif
