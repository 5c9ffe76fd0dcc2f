// GUI sizes: sizes computed for a window when a layout asks, typically from a
// text measured in the window's font; and the size limits made of them, which
// bound a window's desired sizes.
//
// In a size that a GUI size returns, -1 on an axis says nothing about that
// axis: a limit with -1 on an axis leaves that axis alone.
#ifndef ZUVO_GUI_GUISIZE_H
#define ZUVO_GUI_GUISIZE_H

#include <climits>

#include "zuvo/services/Math.h"
#include "zuvo/core/String.h"

namespace zuvo {
namespace gui {

class IWindow;

class ZUVO_API IGUISize : public virtual IBase {
public:
    virtual CSize getSizeForWindow(IWindow* window) const = 0;
};

// Up to four GUI sizes: lower and upper limits of the window's full size and
// of its content size.
class ZUVO_API IGUISizeLimits : public virtual IBase {
public:
    virtual PT<IGUISize> getContentLowerLimit() const = 0;
    virtual PT<IGUISize> getContentUpperLimit() const = 0;
    virtual PT<IGUISize> getWindowLowerLimit() const = 0;
    virtual PT<IGUISize> getWindowUpperLimit() const = 0;
    // Clamps the size, a full window size, in place.
    virtual void applyLimitsForWindow(IWindow* window, CSize& size) const = 0;
};

// Applies content lower, content upper, window lower and window upper limit in
// this order, so an upper limit wins over a lower one of the same kind and the
// window limits win over the content limits. Content limits go through the
// window's calcFullSizeFromContentSize. Absent limits are skipped.
class ZUVO_API CGUISizeLimits : public CObject, public virtual IGUISizeLimits {
public:
    CGUISizeLimits(TOptArg<IGUISize> contentLower = nil, TOptArg<IGUISize> contentUpper = nil,
                   TOptArg<IGUISize> windowLower = nil, TOptArg<IGUISize> windowUpper = nil);
    ~CGUISizeLimits() override;
    CGUISizeLimits(CGUISizeLimits const&) = delete;
    CGUISizeLimits& operator=(CGUISizeLimits const&) = delete;

    PT<IGUISize> getContentLowerLimit() const override;
    PT<IGUISize> getContentUpperLimit() const override;
    PT<IGUISize> getWindowLowerLimit() const override;
    PT<IGUISize> getWindowUpperLimit() const override;
    void applyLimitsForWindow(IWindow* window, CSize& size) const override;

private:
    P<IGUISize> m_windowLowerLimit;
    P<IGUISize> m_windowUpperLimit;
    P<IGUISize> m_contentLowerLimit;
    P<IGUISize> m_contentUpperLimit;
};

// A size from a text measured in the window's font with the font's full line
// height: the width is the text's (-1 for an empty text), the height factor
// times the line height rounded half up (-1 for the factor -1.0); then the
// added width and height are added, or stand in for a -1.
class ZUVO_API CTextGUISize : public CObject, public virtual IGUISize {
public:
    // Stands for "add nothing" in addedWidth and addedHeight.
    static constexpr int NothingAdded = INT_MAX;
    // Stands for "no height" in factor.
    static constexpr double NoHeight = -1.0;

    CTextGUISize(String const& text, double factor, int addedWidth, int addedHeight);

    // A window without a core window measures every text as 0 by 0.
    CSize getSizeForWindow(IWindow* window) const override;

private:
    String m_text;
    double m_factor;
    int32_t m_addedWidth;
    int32_t m_addedHeight;
};

} // namespace gui
} // namespace zuvo

#endif
