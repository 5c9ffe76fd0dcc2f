// What the value and measure texts need of the application object: the unit
// in which the user sees and types lengths, and the separators of numbers.
// The application installs itself here at start-up; until it does (and in
// tests that install a host of their own) a default answers millimetres and
// the separators of the user's numeric locale.
#ifndef SLV_APPNUMBERHOST_H
#define SLV_APPNUMBERHOST_H

#include <wx/string.h>

#include "slv/Enumerations.h"

namespace slv {

class IAppNumberHost {
public:
    virtual ~IAppNumberHost();
    virtual MeasureType GetMeasureType() = 0;
    virtual wxString GetDecimalSeparator() = 0;
    // May be empty.
    virtual wxString GetThousandSeparator() = 0;
};

// The host in force.
IAppNumberHost& GetAppNumberHost();
// Installs a host, which stays the caller's and must live while installed;
// null puts the default back.
void SetAppNumberHost(IAppNumberHost* host);

} // namespace slv

#endif
