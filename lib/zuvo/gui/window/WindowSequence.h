// Window sequences: which window comes after or before a given one (the Tab
// order of a window, the select group of select fields).
#ifndef ZUVO_GUI_WINDOWSEQUENCE_H
#define ZUVO_GUI_WINDOWSEQUENCE_H

#include "zuvo/core/ObjectDestructListener.h"
#include "zuvo/core/SimpleArray.h"

namespace zuvo {

class IEnum;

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

// A sequence whose ends are joined: after the last window comes the first.
// Searches compare pointers and the first entry of a window decides; a window
// may stand more than once.
//
// The members own the sequence: each entry registers it as a strong
// object-destruct listener of its window, so the sequence lives as long as it
// has members and drops the windows that are destroyed.
class ZUVO_API CCycleWindowSequence : public CObject,
                                      public virtual IWindowSequence,
                                      public virtual IObjectDestructListener {
public:
    CCycleWindowSequence();
    // Adds the windows of the enumeration. An element that is no window throws
    // CCastError, and the windows added before it let go of the sequence again.
    explicit CCycleWindowSequence(IEnum& elements);
    ~CCycleWindowSequence() override;
    CCycleWindowSequence(CCycleWindowSequence const&) = delete;
    CCycleWindowSequence& operator=(CCycleWindowSequence const&) = delete;

    PT<IWindow> getFirstWindow() const override;
    PT<IWindow> getNextWindow(IWindow* window) const override;
    PCT<IWindow> getNextWindow(IWindow const* window) const override;
    PT<IWindow> getPrevWindow(IWindow* window) const override;
    PCT<IWindow> getPrevWindow(IWindow const* window) const override;
    bool containsWindow(IWindow const* window) const override;
    // Drops every entry of the destroyed window.
    void onObjectDestruct(IBase* object) override;

    int getWindowCount() const;
    // The index must lie in 0 to count - 1.
    PT<IWindow> getWindowAt(int index) const;
    // The index of the first entry of the window, or -1.
    int findWindow(IWindow const* window) const;
    // Over the windows as they are now: later changes do not show through it.
    PT<IEnum> getWindowEnum() const;

    // The window must not be null.
    void addWindow(IWindow* window);
    // Before the entry at the index (0 to count), or appended for -1.
    void insertWindowAt(int index, IWindow* window);
    // Removes the first entry of the window; false, with nothing changed, when
    // there is none.
    bool removeWindow(IWindow* window);
    // The index must lie in 0 to count - 1.
    void removeWindowAt(int index);
    void removeAllWindows();
    // Each element cast to IWindow in turn: one that is no window throws
    // CCastError, and the windows before it stay handled.
    void addAllWindows(IEnum& elements);
    // Keeps the order of the enumeration; -1 appends.
    void insertAllWindowsAt(int index, IEnum& elements);
    void removeAllWindows(IEnum& elements);

private:
    TSimpleArray<IWindow*> m_windows;
};

} // namespace gui
} // namespace zuvo

#endif
