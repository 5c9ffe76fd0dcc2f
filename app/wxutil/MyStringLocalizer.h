// The program's string localizer: the process-wide one of both deliverables.
#ifndef WXUTIL_MYSTRINGLOCALIZER_H
#define WXUTIL_MYSTRINGLOCALIZER_H

#include "zuvo/values/StringLocalizer.h"

namespace wxutil {

// Its table holds the texts of the current language's packs, which the locale
// manager fills. Its key lookup goes to the global locale manager, which reads
// the table of the process-wide localizer (not of this object) and adds
// wxWidgets' answer for keys "id:" followed by the default text.
class CMyStringLocalizer : public zuvo::CStringLocalizer {
public:
    CMyStringLocalizer();
    ~CMyStringLocalizer() override;

    zuvo::String getLocalString(zuvo::String const& key, zuvo::String const& defaultText) const override;
    // The table's text, else the next localizer's answer, else the default.
    zuvo::String getLocalStringNoDelegate(zuvo::String const& key, zuvo::String const& defaultText) const;
};

// The program's creation function of the process-wide localizer; registered
// with zuvo::IStringLocalizer::setCreationFunction first thing at start.
zuvo::PT<zuvo::IStringLocalizer> createGlobalStringLocalizer();

} // namespace wxutil

#endif
