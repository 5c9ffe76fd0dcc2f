// Mouse cursors of the toolkit.
#ifndef ZUVO_GUI_MOUSECURSOR_H
#define ZUVO_GUI_MOUSECURSOR_H

#include "zuvo/core/Object.h"

namespace zuvo {
namespace gui {

// A mouse cursor made by a back-end. Windows keep it and hand it to their core
// window without looking inside; null stands for the default cursor.
class ZUVO_API IMouseCursor : public virtual IBase {};

} // namespace gui
} // namespace zuvo

#endif
