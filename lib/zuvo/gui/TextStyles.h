// Text styles of the toolkit.
#ifndef ZUVO_GUI_TEXTSTYLES_H
#define ZUVO_GUI_TEXTSTYLES_H

#include "zuvo/Object.h"

namespace zuvo {
namespace gui {

// Styles for the text a core window draws itself. Windows keep them and hand
// them to their core window without looking inside.
class ZUVO_API ITextStyles : public virtual IBase {};

} // namespace gui
} // namespace zuvo

#endif
