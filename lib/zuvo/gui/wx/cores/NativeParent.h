// Where a control core makes its native control: the native window of the
// facade's parent's content core. Included by the cores' sources only.
#ifndef ZUVO_GUI_WX_CORES_NATIVEPARENT_H
#define ZUVO_GUI_WX_CORES_NATIVEPARENT_H

#include "zuvo/gui/wx/CoreWindow.h"

class wxWindow;

namespace zuvo {
namespace gui {

class IWindow;

namespace wx {

// The native window of the parent's content core, which is kept in core for
// the caller. Throws CCastError when the content window is of another
// back-end, and CInvalidObjectStateError naming what is missing when the
// window has no parent, the parent no content window, or that core no native
// window any more; nothing native is made before.
ZUVO_API wxWindow* findNativeParent(IWindow* window, P<IWXCoreWindow>& core);

} // namespace wx
} // namespace gui
} // namespace zuvo

#endif
