// The common interface of every skin, and the state-layer skin kinds that
// other skins are made of.
#ifndef ZUVO_GUI_SKIN_SKIN_H
#define ZUVO_GUI_SKIN_SKIN_H

#include "zuvo/core/Enum.h"
#include "zuvo/core/String.h"

namespace zuvo {
namespace gui {
namespace skin {

// A skin of any kind; its set files it under its id.
class ZUVO_API ISkin : public virtual IBase {
public:
    virtual String getID() const = 0;
};

// A button skin: layers for the states "normal" 0, "hover" 1, "down" 2 and
// "disabled" 3 and for each ordered pair of them. The parts of a slider bar
// skin are button skins.
class ZUVO_API IButtonSkin : public virtual ISkin {
public:
    virtual PT<IConstEnum> getStateLayerEnum(int state) const = 0;
    virtual PT<IConstEnum> getTransitionLayerEnum(int from, int to) const = 0;
};

// An active field skin: layers for the states "normal" 0, "hover" 1 and
// "disabled" 2 and for each ordered pair of them.
class ZUVO_API IActiveFieldSkin : public virtual ISkin {
public:
    virtual PT<IConstEnum> getStateLayerEnum(int state) const = 0;
    virtual PT<IConstEnum> getTransitionLayerEnum(int from, int to) const = 0;
};

// A check box skin: layers for the states "checked_normal" 0,
// "checked_hover" 1, "checked_disabled" 2, "checking" 3, "unchecked_normal" 4,
// "unchecked_hover" 5, "unchecked_disabled" 6 and "unchecking" 7 and for each
// ordered pair of them.
class ZUVO_API ICheckBoxSkin : public virtual ISkin {
public:
    virtual PT<IConstEnum> getStateLayerEnum(int state) const = 0;
    virtual PT<IConstEnum> getTransitionLayerEnum(int from, int to) const = 0;
};

} // namespace skin
} // namespace gui
} // namespace zuvo

#endif
