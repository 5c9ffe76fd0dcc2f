// Message boxes of the toolkit: short modal messages with a caption, a text, an
// icon chosen by the box type and a set of buttons; made and shown by the
// process-wide message box factory.
#ifndef ZUVO_GUI_MESSAGEBOX_H
#define ZUVO_GUI_MESSAGEBOX_H

#include "zuvo/Global.h"
#include "zuvo/String.h"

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
};

class ZUVO_API IMessageBoxFactory : public virtual IBase {
public:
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
