// Icons of the toolkit and the factory that loads them.
#ifndef ZUVO_GUI_ICON_H
#define ZUVO_GUI_ICON_H

#include "zuvo/core/Global.h"

namespace zuvo {

class IURI;

namespace gui {

// An icon made by a back-end; drawing surfaces hand it back to their back-end
// without looking inside.
class ZUVO_API IIcon : public virtual IBase {};

// Loads icons from files.
class ZUVO_API IIconFactory : public virtual IBase {
public:
    virtual PT<IIcon> loadIcon(IURI const& uri) = 0;

    ZUVO_DECLARE_GLOBAL_INSTANCE(IIconFactory)
};

// The back-end's factory (the wxWidgets one).
ZUVO_API PT<IIconFactory> createGlobalIconFactory();

} // namespace gui
} // namespace zuvo

#endif
