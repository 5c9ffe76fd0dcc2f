// The toolkit's text alignment (0 left, 1 centred, 2 right) on a native
// wxStaticText. For the back-end's text cores only.
#ifndef ZUVO_GUI_WX_CORES_STATICTEXTALIGN_H
#define ZUVO_GUI_WX_CORES_STATICTEXTALIGN_H

#include "zuvo/core/Object.h"

class wxStaticText;

namespace zuvo {
namespace gui {
namespace wx {

// wxALIGN_CENTRE (0x0900) for 1, wxALIGN_RIGHT (0x0200) for 2, none for any
// other value.
ZUVO_API long staticTextAlignStyle(int align);
// 1 when both centre bits are set, else 2 when the right bit is, else 0.
ZUVO_API int staticTextAlignFromStyle(long style);
// Clears the three alignment bits (0x0B00) of the control's style, sets those
// of the alignment and aligns the native label the same way, which GTK reads
// only when the control is made otherwise. Other style bits stay.
ZUVO_API void setStaticTextAlign(wxStaticText* control, int align);

} // namespace wx
} // namespace gui
} // namespace zuvo

#endif
