// Window sequences: which window comes after or before a given one (the Tab
// order of a window, the select group of select fields).
#ifndef ZUVO_GUI_WINDOWSEQUENCE_H
#define ZUVO_GUI_WINDOWSEQUENCE_H

#include "zuvo/Object.h"

namespace zuvo {
namespace gui {

class IWindow;

class ZUVO_API IWindowSequence : public virtual IBase {
public:
    // Null for an empty sequence.
    virtual PT<IWindow> getFirstWindow() const = 0;
    // The window after or before the first entry of the given one; null when the
    // window is not in the sequence.
    virtual PT<IWindow> getNextWindow(IWindow* window) const = 0;
    virtual PCT<IWindow> getNextWindow(IWindow const* window) const = 0;
    virtual PT<IWindow> getPrevWindow(IWindow* window) const = 0;
    virtual PCT<IWindow> getPrevWindow(IWindow const* window) const = 0;
    virtual bool containsWindow(IWindow const* window) const = 0;
};

} // namespace gui
} // namespace zuvo

#endif
