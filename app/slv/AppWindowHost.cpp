#include "slv/AppWindowHost.h"

#include <wx/app.h>
#include <wx/evtloop.h>

#include "graphics/components/GuiUtil.h"

namespace slv {

namespace {

class CDefaultWindowHost : public IAppWindowHost {
public:
    wxWindow* GetMainWindow() override { return wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr; }
    void ProcessMessages() override { graphics::DispatchPendingEvents(); }
};

CDefaultWindowHost& DefaultWindowHost() {
    static CDefaultWindowHost host;
    return host;
}

IAppWindowHost*& InstalledWindowHost() {
    static IAppWindowHost* host = nullptr;
    return host;
}

} // namespace

IAppWindowHost::~IAppWindowHost() = default;

void IAppWindowHost::ProcessDrawing() {
    if (wxTheApp == nullptr) return;
    // Outside the main loop (at start-up), a loop of its own for the while.
    wxEventLoopGuarantor loop;
    wxEventLoopBase* const active = wxEventLoopBase::GetActive();
    if (active == nullptr || active->IsYielding()) return;
    active->YieldFor(wxEVT_CATEGORY_UI);
}

IAppWindowHost& GetAppWindowHost() {
    IAppWindowHost* host = InstalledWindowHost();
    return host != nullptr ? *host : DefaultWindowHost();
}

void SetAppWindowHost(IAppWindowHost* host) {
    InstalledWindowHost() = host;
}

} // namespace slv
