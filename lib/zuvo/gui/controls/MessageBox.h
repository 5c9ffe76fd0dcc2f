// Message boxes of the toolkit: short modal messages with a caption, a text, an
// icon chosen by the box type and a set of buttons; made and shown by the
// process-wide message box factory.
#ifndef ZUVO_GUI_MESSAGEBOX_H
#define ZUVO_GUI_MESSAGEBOX_H

#include "zuvo/core/Global.h"
#include "zuvo/core/String.h"

namespace zuvo {
namespace gui {

class IWindow;

class ZUVO_API IMessageBox : public virtual IBase {
public:
    // The icon shown; any other value shows the information icon.
    enum BoxType : int {
        BoxTypeInformation = 0,
        BoxTypeQuestion = 1,
        BoxTypeWarning = 2,
        BoxTypeError = 3
    };
    // Button sets (plain int): 0 OK, 1 OK and Cancel, 2 Yes and No, 3 Yes, No and
    // Cancel. Answers: -1 not shown yet, 0 OK, 1 Cancel, 2 Yes, 3 No.

    // The window the box is shown over: held weakly (the caller keeps it
    // alive) or by a reference; either replaces the one before.
    virtual void setOwnerWindowWeak(IWindow* window) = 0;
    virtual void setOwnerWindowStrong(IWindow* window) = 0;
    virtual PT<IWindow> getOwnerWindow() const = 0;
    virtual void setText(String const& text) = 0;
    virtual String getText() const = 0;
    virtual void setCaption(String const& caption) = 0;
    virtual String getCaption() const = 0;
    virtual void setType(BoxType type) = 0;
    virtual BoxType getType() const = 0;
    virtual void setButtonSet(int buttonSet) = 0;
    virtual int getButtonSet() const = 0;
    // Shows the box modally and answers (and keeps) the user's answer.
    virtual int doModal() = 0;
    // The answer of the last doModal, -1 before the first.
    virtual int getResult() const = 0;
};

class ZUVO_API IMessageBoxFactory : public virtual IBase {
public:
    // "zuvo.gui.MessageBoxFactory": the window system keeps its factory so.
    static String const SysType;

    // A new box, not shown yet.
    virtual PT<IMessageBox> createMessageBox(String const& caption, String const& text,
                                             IMessageBox::BoxType type, int buttonSet) = 0;
    // Makes a box, gives it the owner when one is given (held weakly), runs it
    // modally and returns the answer.
    virtual int doMessageBox(TOptArg<IWindow> owner, String const& caption, String const& text,
                             IMessageBox::BoxType type, int buttonSet) = 0;

    ZUVO_DECLARE_GLOBAL_INSTANCE(IMessageBoxFactory)
};

// The factory of the window system in use.
ZUVO_API PT<IMessageBoxFactory> createGlobalMessageBoxFactory();

} // namespace gui
} // namespace zuvo

#endif
