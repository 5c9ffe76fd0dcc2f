// Fonts of the toolkit.
#ifndef ZUVO_GUI_FONT_H
#define ZUVO_GUI_FONT_H

#include "zuvo/Object.h"

namespace zuvo {
namespace gui {

// A font made by a back-end. Windows keep it and hand it to their core window
// without looking inside; null stands for the back-end's default font.
class ZUVO_API IFont : public virtual IBase {
public:
    // Pixels above the baseline.
    virtual int getAscent() const = 0;
    // Pixels below the baseline.
    virtual int getDescent() const = 0;
    // Extra pixels between two lines.
    virtual int getLeading() const = 0;
};

} // namespace gui
} // namespace zuvo

#endif
