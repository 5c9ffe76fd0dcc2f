// The string localizer: texts looked up by localisation key, with a default.
#ifndef ZUVO_STRINGLOCALIZER_H
#define ZUVO_STRINGLOCALIZER_H

#include "zuvo/Global.h"
#include "zuvo/String.h"

namespace zuvo {

class ZUVO_API IStringLocalizer : public virtual IBase {
public:
    // The text stored for the key, or else the default text.
    virtual String getLocalString(String const& key, String const& defaultText) const = 0;

    ZUVO_DECLARE_GLOBAL_INSTANCE(IStringLocalizer)
};

// The standard localizer. It holds no texts yet: every key answers its default.
class ZUVO_API CStringLocalizer : public CObject, public virtual IStringLocalizer {
public:
    CStringLocalizer();
    ~CStringLocalizer() override;

    String getLocalString(String const& key, String const& defaultText) const override;
};

ZUVO_API PT<IStringLocalizer> createGlobalStringLocalizer();

} // namespace zuvo

#endif
