#include "zuvo/gui/controls/TextDisplay.h"

namespace zuvo {
namespace gui {

CTextDisplay::CTextDisplay(TConstOptArg<IValueList> options, TOptArg<IWindowSystem> windowSystem)
    : CWindow(options, windowSystem) {}

CTextDisplay::~CTextDisplay() {
    // Nothing may leave a destructor; a control has run the teardown already.
    try {
        destruct();
    } catch (...) {
    }
}

} // namespace gui
} // namespace zuvo
