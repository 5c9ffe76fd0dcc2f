#include "zuvo/gui/layout/GUISize.h"

#include <cmath>
#include <cstdint>

#include "zuvo/core/IntRange.h"
#include "zuvo/gui/window/Window.h"

namespace zuvo {
namespace gui {

namespace {

enum LimitKind { Lower, Upper };

// Takes the limit's value on each axis the limit speaks of, when the size lies
// beyond it.
void clampAxis(int& value, int limit, int asked, LimitKind kind) {
    if (asked == -1) return;
    if (kind == Lower ? value < limit : value > limit) value = limit;
}

void applyContentLimit(IGUISize const* limit, IWindow* window, CSize& size, LimitKind kind) {
    if (!limit) return;
    CSize asked = limit->getSizeForWindow(window);
    if (asked.width == -1 && asked.height == -1) return;
    CSize content(asked.width == -1 ? 0 : asked.width, asked.height == -1 ? 0 : asked.height);
    CSize full = window ? window->calcFullSizeFromContentSize(content) : content;
    clampAxis(size.width, full.width, asked.width, kind);
    clampAxis(size.height, full.height, asked.height, kind);
}

void applyWindowLimit(IGUISize const* limit, IWindow* window, CSize& size, LimitKind kind) {
    if (!limit) return;
    CSize asked = limit->getSizeForWindow(window);
    clampAxis(size.width, asked.width, asked.width, kind);
    clampAxis(size.height, asked.height, asked.height, kind);
}

int addClamped(int a, int b) {
    int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

} // namespace

// ---------------------------------------------------------------- CGUISizeLimits

CGUISizeLimits::CGUISizeLimits(TOptArg<IGUISize> contentLower, TOptArg<IGUISize> contentUpper,
                               TOptArg<IGUISize> windowLower, TOptArg<IGUISize> windowUpper)
    : m_windowLowerLimit(windowLower.get()),
      m_windowUpperLimit(windowUpper.get()),
      m_contentLowerLimit(contentLower.get()),
      m_contentUpperLimit(contentUpper.get()) {}

CGUISizeLimits::~CGUISizeLimits() {}

PT<IGUISize> CGUISizeLimits::getContentLowerLimit() const {
    return PT<IGUISize>(m_contentLowerLimit.get());
}

PT<IGUISize> CGUISizeLimits::getContentUpperLimit() const {
    return PT<IGUISize>(m_contentUpperLimit.get());
}

PT<IGUISize> CGUISizeLimits::getWindowLowerLimit() const {
    return PT<IGUISize>(m_windowLowerLimit.get());
}

PT<IGUISize> CGUISizeLimits::getWindowUpperLimit() const {
    return PT<IGUISize>(m_windowUpperLimit.get());
}

void CGUISizeLimits::applyLimitsForWindow(IWindow* window, CSize& size) const {
    applyContentLimit(m_contentLowerLimit, window, size, Lower);
    applyContentLimit(m_contentUpperLimit, window, size, Upper);
    applyWindowLimit(m_windowLowerLimit, window, size, Lower);
    applyWindowLimit(m_windowUpperLimit, window, size, Upper);
}

// ---------------------------------------------------------------- CTextGUISize

CTextGUISize::CTextGUISize(String const& text, double factor, int addedWidth, int addedHeight)
    : m_text(text), m_factor(factor), m_addedWidth(addedWidth), m_addedHeight(addedHeight) {}

CSize CTextGUISize::getSizeForWindow(IWindow* window) const {
    CSize size = window ? window->calcTextSize(m_text, nil, true) : CSize(0, 0);
    if (m_text->isEmpty()) size.width = -1;
    if (m_factor == NoHeight) {
        size.height = -1;
    } else {
        // Truncated: halves of positive heights round up.
        size.height = truncToInt(m_factor * static_cast<double>(size.height) + 0.5);
    }
    if (m_addedWidth != NothingAdded) {
        size.width = size.width == -1 ? m_addedWidth : addClamped(size.width, m_addedWidth);
    }
    if (m_addedHeight != NothingAdded) {
        size.height = size.height == -1 ? m_addedHeight : addClamped(size.height, m_addedHeight);
    }
    return size;
}

} // namespace gui
} // namespace zuvo
