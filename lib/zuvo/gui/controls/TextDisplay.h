// Windows whose main content is a text (labels, buttons, check boxes, select
// fields, drop lists, edit fields): the text is the window text.
#ifndef ZUVO_GUI_TEXTDISPLAY_H
#define ZUVO_GUI_TEXTDISPLAY_H

#include "zuvo/gui/window/CoreWindow.h"
#include "zuvo/gui/window/WindowBase.h"

namespace zuvo {
namespace gui {

// Marks a window as text-showing; nothing beyond IWindow.
class ZUVO_API ITextDisplay : public virtual IWindow {};

// The core of a text-showing window; nothing beyond ICoreWindow.
class ZUVO_API ICoreTextDisplay : public virtual ICoreWindow {};

// The window base of the text-showing controls. It adds nothing to CWindow and
// makes no core itself: every concrete control supplies createCoreWindow.
//
// The controls derive their window base non-virtually and their interface
// virtually, so the IWindow operations their interfaces inherit are CWindow's.
class ZUVO_API CTextDisplay : public CWindow, public virtual ITextDisplay {
public:
    ~CTextDisplay() override;
    CTextDisplay(CTextDisplay const&) = delete;
    CTextDisplay& operator=(CTextDisplay const&) = delete;

protected:
    // As CWindow's: "visible" and "enabled" are read from the options, a clone
    // of them is kept for the core factory, the window system overrides.
    explicit CTextDisplay(TConstOptArg<IValueList> options = nil, TOptArg<IWindowSystem> windowSystem = nil);
};

} // namespace gui
} // namespace zuvo

#endif
