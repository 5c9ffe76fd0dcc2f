// Frame windows: the top-level windows of the toolkit.
#ifndef ZUVO_GUI_FRAMEWINDOW_H
#define ZUVO_GUI_FRAMEWINDOW_H

#include "zuvo/gui/Window.h"

namespace zuvo {
namespace gui {

// A window that stands on the screen by itself: it links itself to the display
// and its rectangle is in screen coordinates.
class ZUVO_API IFrameWindow : public virtual IWindow {};

} // namespace gui
} // namespace zuvo

#endif
