#include "zuvo/gui/controls/TextArea.h"

#include "zuvo/gui/window/ControlCore.h"

namespace zuvo {
namespace gui {

String const ICoreTextAreaFactory::SysType(L"zuvo.gui.CoreTextAreaFactory");

CTextArea::CTextArea(String const& text, TOptArg<IWindow> parent, TOptArg<ILayoutGroup> layoutGroup,
                     TOptArg<ILayoutParams> layoutParams, TConstOptArg<IValueList> options,
                     TOptArg<IWindowSystem> windowSystem)
    : CTextField(options, windowSystem) {
    init(text, parent.get(), layoutGroup.get(), layoutParams.get(), options.get());
}

CTextArea::CTextArea(TConstOptArg<IValueList> options, TOptArg<IWindowSystem> windowSystem)
    : CTextField(options, windowSystem) {}

CTextArea::~CTextArea() {
    try {
        destruct();
    } catch (...) {
    }
}

void CTextArea::createCoreWindow() {
    P<ICoreTextAreaFactory> factory = getCoreFactory<ICoreTextAreaFactory>(*getCurrentWindowSystem());
    m_coreTextArea = factory->createCoreTextArea(this, getCreationOptions());
    setCoreTextField(m_coreTextArea.get());
}

void CTextArea::destroyCoreWindow() {
    CTextField::destroyCoreWindow();
    m_coreTextArea = nullptr;
}

} // namespace gui
} // namespace zuvo
