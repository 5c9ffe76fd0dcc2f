// The text field: a label that shows its window text on one line, aligned
// left, centred or right. The facade keeps the alignment; the core shows it.
#ifndef ZUVO_GUI_TEXTFIELD_H
#define ZUVO_GUI_TEXTFIELD_H

#include <cstdint>

#include "zuvo/gui/controls/TextDisplay.h"

namespace zuvo {
namespace gui {

// Alignment: 0 left, 1 centred, 2 right. Any other value is kept and handed to
// the core as it is; what it looks like is the core's matter.
class ZUVO_API ITextField : public virtual ITextDisplay {
public:
    virtual void setTextAlign(int align) = 0;
    virtual int getTextAlign() const = 0;
};

// A text-field core reads its window's text and alignment when it is made;
// nothing is pushed into it then.
class ZUVO_API ICoreTextField : public virtual ICoreTextDisplay {
public:
    virtual void setTextAlign(int align) = 0;
    virtual int getTextAlign() const = 0;
};

class ZUVO_API ICoreTextFieldFactory : public virtual IBase {
public:
    // "zuvo.gui.CoreTextFieldFactory"
    static String const SysType;

    virtual PT<ICoreTextField> createCoreTextField(ITextField* window, TConstOptArg<IValueList> options) = 0;
};

// Alignment 0 when made.
class ZUVO_API CTextField : public CTextDisplay, public virtual ITextField {
public:
    // Reads "textAlign" (an integer) from the options when they are given,
    // then sets the text and adds the field to the parent, which makes its
    // core, with the alignment already set, when the parent is linked.
    CTextField(String const& text, TOptArg<IWindow> parent, TOptArg<ILayoutGroup> layoutGroup = nil,
               TOptArg<ILayoutParams> layoutParams = nil, TConstOptArg<IValueList> options = nil,
               TOptArg<IWindowSystem> windowSystem = nil);
    // Without text and parent; reads no option of its own ("textAlign" has no
    // effect here). The caller sets the text and places the field.
    explicit CTextField(TConstOptArg<IValueList> options = nil, TOptArg<IWindowSystem> windowSystem = nil);
    ~CTextField() override;
    CTextField(CTextField const&) = delete;
    CTextField& operator=(CTextField const&) = delete;

    // A linked core hears of the value first; no range check.
    void setTextAlign(int align) override;
    // The kept value; the core is never asked.
    int getTextAlign() const override;

protected:
    // Sets the alignment from "textAlign" when options are given, before the
    // window base's step places the field.
    void init(String const& text, IWindow* parent, ILayoutGroup* parentLayoutGroup, ILayoutParams* layoutParams,
              IValueList const* options) override;
    void createCoreWindow() override;
    void destroyCoreWindow() override;

    // For the text area, which makes its core through a factory of its own:
    // the core, as a text-field core and as the window's core.
    void setCoreTextField(ICoreTextField* core);

private:
    P<ICoreTextField> m_coreTextField;
    int32_t m_textAlign;
};

} // namespace gui
} // namespace zuvo

#endif
