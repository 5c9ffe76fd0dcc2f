// Icons of the wxWidgets back-end. For the back-end only: the icons hand out
// wxWidgets icons.
#ifndef ZUVO_GUI_WX_ICON_H
#define ZUVO_GUI_WX_ICON_H

#include "zuvo/gui/imaging/Icon.h"

class wxIcon;

namespace zuvo {
namespace gui {
namespace wx {

// A toolkit icon that carries a wxIcon; drawing surfaces draw only icons that
// offer it. No class of the back-end makes such icons yet.
class ZUVO_API IWXIcon : public virtual IIcon {
public:
    virtual wxIcon const& getWxIcon() const = 0;
};

// Loading icons is not offered by this back-end: every request throws
// CMethodNotImplementedError without looking at the address.
class ZUVO_API CIconFactory : public CObject, public virtual IIconFactory {
public:
    CIconFactory();
    ~CIconFactory() override;
    CIconFactory(CIconFactory const&) = delete;
    CIconFactory& operator=(CIconFactory const&) = delete;

    PT<IIcon> loadIcon(IURI const& uri) override;
};

} // namespace wx
} // namespace gui
} // namespace zuvo

#endif
