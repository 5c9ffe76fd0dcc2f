#include "zuvo/gui/controls/TextField.h"

#include "zuvo/containers/ValueList.h"
#include "zuvo/gui/window/ControlCore.h"

namespace zuvo {
namespace gui {

String const ICoreTextFieldFactory::SysType(L"zuvo.gui.CoreTextFieldFactory");

CTextField::CTextField(String const& text, TOptArg<IWindow> parent, TOptArg<ILayoutGroup> layoutGroup,
                       TOptArg<ILayoutParams> layoutParams, TConstOptArg<IValueList> options,
                       TOptArg<IWindowSystem> windowSystem)
    : CTextDisplay(options, windowSystem), m_textAlign(0) {
    init(text, parent.get(), layoutGroup.get(), layoutParams.get(), options.get());
}

CTextField::CTextField(TConstOptArg<IValueList> options, TOptArg<IWindowSystem> windowSystem)
    : CTextDisplay(options, windowSystem), m_textAlign(0) {}

CTextField::~CTextField() {
    try {
        destruct();
    } catch (...) {
    }
}

void CTextField::setTextAlign(int align) {
    if (m_coreTextField) m_coreTextField->setTextAlign(align);
    m_textAlign = align;
}

int CTextField::getTextAlign() const {
    return m_textAlign;
}

void CTextField::init(String const& text, IWindow* parent, ILayoutGroup* parentLayoutGroup,
                      ILayoutParams* layoutParams, IValueList const* options) {
    if (options) setTextAlign(options->getIntValue(String("textAlign"), 0));
    CTextDisplay::init(text, parent, parentLayoutGroup, layoutParams, options);
}

void CTextField::createCoreWindow() {
    P<ICoreTextFieldFactory> factory = getCoreFactory<ICoreTextFieldFactory>(*getCurrentWindowSystem());
    P<ICoreTextField> core = factory->createCoreTextField(this, getCreationOptions());
    setCoreTextField(core);
}

void CTextField::destroyCoreWindow() {
    CTextDisplay::destroyCoreWindow();
    m_coreTextField = nullptr;
}

void CTextField::setCoreTextField(ICoreTextField* core) {
    m_coreTextField = core;
    setCoreWindow(core);
}

} // namespace gui
} // namespace zuvo
