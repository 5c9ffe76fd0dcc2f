#include "zuvo/gui/controls/EditArea.h"

#include "zuvo/gui/window/ControlCore.h"

namespace zuvo {
namespace gui {

String const ICoreEditAreaFactory::SysType(L"zuvo.gui.CoreEditAreaFactory");

CEditArea::CEditArea(String const& text, TOptArg<IWindow> parent, TOptArg<ILayoutGroup> layoutGroup,
                     TOptArg<ILayoutParams> layoutParams, TConstOptArg<IValueList> options,
                     TOptArg<IWindowSystem> windowSystem)
    : CEditField(options, windowSystem) {
    init(text, parent.get(), layoutGroup.get(), layoutParams.get(), options.get());
}

CEditArea::CEditArea(TConstOptArg<IValueList> options, TOptArg<IWindowSystem> windowSystem)
    : CEditField(options, windowSystem) {}

CEditArea::~CEditArea() {
    // The core goes while the area's own operations are still in force.
    try {
        destruct();
    } catch (...) {
    }
}

void CEditArea::createCoreWindow() {
    P<ICoreEditAreaFactory> factory = getCoreFactory<ICoreEditAreaFactory>(*getCurrentWindowSystem());
    P<ICoreEditArea> core = factory->createCoreEditArea(this, getCreationOptions());
    setCoreEditField(core.get());
}

} // namespace gui
} // namespace zuvo
