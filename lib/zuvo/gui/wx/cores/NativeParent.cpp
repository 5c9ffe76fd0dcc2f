#include "zuvo/gui/wx/cores/NativeParent.h"

#include "zuvo/core/Errors.h"
#include "zuvo/gui/window/Window.h"
#include "zuvo/gui/wx/cores/ControlCore.h"

namespace zuvo {
namespace gui {
namespace wx {

wxWindow* findNativeParent(IWindow* window, P<IWXCoreWindow>& core) {
    core = getParentContentCore(window);
    wxWindow* native = core->getWxWindow();
    if (!native) {
        throw CInvalidObjectStateError(String("the parent window's core has no native window any more"),
                                       static_cast<IBase const*>(window), nullptr);
    }
    return native;
}

} // namespace wx
} // namespace gui
} // namespace zuvo
