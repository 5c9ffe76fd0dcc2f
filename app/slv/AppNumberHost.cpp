#include "slv/AppNumberHost.h"

#include "slv/OSDefaults.h"

namespace slv {

namespace {

class CDefaultNumberHost : public IAppNumberHost {
public:
    MeasureType GetMeasureType() override { return GetSystemMeasureTypeFromOS(); }
    wxString GetDecimalSeparator() override { return GetDecimalSeparatorFromOS(); }
    wxString GetThousandSeparator() override { return GetThousandSeparatorFromOS(); }
};

IAppNumberHost*& InstalledNumberHost() {
    static IAppNumberHost* host = nullptr;
    return host;
}

} // namespace

IAppNumberHost::~IAppNumberHost() = default;

IAppNumberHost& GetAppNumberHost() {
    static CDefaultNumberHost fallback;
    IAppNumberHost* host = InstalledNumberHost();
    return host != nullptr ? *host : fallback;
}

void SetAppNumberHost(IAppNumberHost* host) {
    InstalledNumberHost() = host;
}

} // namespace slv
