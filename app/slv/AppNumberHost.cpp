#include "slv/AppNumberHost.h"

#include "slv/OSDefaults.h"

namespace slv {

namespace {

class CDefaultHost : public IAppNumberHost {
public:
    MeasureType GetMeasureType() override { return GetSystemMeasureTypeFromOS(); }
    wxString GetDecimalSeparator() override { return GetDecimalSeparatorFromOS(); }
    wxString GetThousandSeparator() override { return GetThousandSeparatorFromOS(); }
};

IAppNumberHost*& Installed() {
    static IAppNumberHost* host = nullptr;
    return host;
}

} // namespace

IAppNumberHost::~IAppNumberHost() = default;

IAppNumberHost& GetAppNumberHost() {
    static CDefaultHost fallback;
    IAppNumberHost* host = Installed();
    return host != nullptr ? *host : fallback;
}

void SetAppNumberHost(IAppNumberHost* host) {
    Installed() = host;
}

} // namespace slv
