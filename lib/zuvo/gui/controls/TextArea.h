// The text area: the text field's form for texts on several lines, which its
// cores lay out and wrap.
#ifndef ZUVO_GUI_TEXTAREA_H
#define ZUVO_GUI_TEXTAREA_H

#include "zuvo/gui/controls/TextField.h"

namespace zuvo {
namespace gui {

class ZUVO_API ITextArea : public virtual ITextField {};

class ZUVO_API ICoreTextArea : public virtual ICoreTextField {};

class ZUVO_API ICoreTextAreaFactory : public virtual IBase {
public:
    // "zuvo.gui.CoreTextAreaFactory"
    static String const SysType;

    virtual PT<ICoreTextArea> createCoreTextArea(ITextArea* window, TConstOptArg<IValueList> options) = 0;
};

// While linked, the area holds its one core three times: as a text-area core,
// as the text field's core and as the window's core; all three are set and
// dropped together.
class ZUVO_API CTextArea : public CTextField, public virtual ITextArea {
public:
    // As the text field's constructor for code: "textAlign" is read from the
    // options before the area is placed.
    CTextArea(String const& text, TOptArg<IWindow> parent, TOptArg<ILayoutGroup> layoutGroup = nil,
              TOptArg<ILayoutParams> layoutParams = nil, TConstOptArg<IValueList> options = nil,
              TOptArg<IWindowSystem> windowSystem = nil);
    // Without text and parent; reads no option of its own.
    explicit CTextArea(TConstOptArg<IValueList> options = nil, TOptArg<IWindowSystem> windowSystem = nil);
    ~CTextArea() override;
    CTextArea(CTextArea const&) = delete;
    CTextArea& operator=(CTextArea const&) = delete;

protected:
    void createCoreWindow() override;
    // The area's own reference is the last to go.
    void destroyCoreWindow() override;

private:
    P<ICoreTextArea> m_coreTextArea;
};

} // namespace gui
} // namespace zuvo

#endif
