#include "slv/AppWindowHost.h"

#include <wx/app.h>

namespace slv {

namespace {

class CDefaultHost : public IAppWindowHost {
public:
    wxWindow* GetMainWindow() override { return wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr; }
    void ProcessMessages() override {
        if (wxTheApp == nullptr) return;
        while (wxTheApp->Pending()) wxTheApp->Dispatch();
    }
};

CDefaultHost& DefaultHost() {
    static CDefaultHost host;
    return host;
}

IAppWindowHost*& Installed() {
    static IAppWindowHost* host = nullptr;
    return host;
}

} // namespace

IAppWindowHost::~IAppWindowHost() = default;

IAppWindowHost& GetAppWindowHost() {
    IAppWindowHost* host = Installed();
    return host != nullptr ? *host : DefaultHost();
}

void SetAppWindowHost(IAppWindowHost* host) {
    Installed() = host;
}

} // namespace slv
