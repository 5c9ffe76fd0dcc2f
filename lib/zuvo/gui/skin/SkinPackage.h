// A read skin package: its skin sets by id.
#ifndef ZUVO_GUI_SKIN_SKINPACKAGE_H
#define ZUVO_GUI_SKIN_SKINPACKAGE_H

#include "zuvo/String.h"

namespace zuvo {
namespace gui {
namespace skin {

class ISkinPackageInfo;
class ISkinSet;

class ZUVO_API ISkinPackage : public virtual IBase {
public:
    // The header the package was loaded from.
    virtual PT<ISkinPackageInfo> getInfo() const = 0;
    // The skin set with exactly that id, or null.
    virtual PT<ISkinSet> getSkinSet(String const& id) const = 0;
};

} // namespace skin
} // namespace gui
} // namespace zuvo

#endif
