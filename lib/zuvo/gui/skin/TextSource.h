// Where a text layer takes its text from: a window or a tab view page.
#ifndef ZUVO_GUI_SKIN_TEXTSOURCE_H
#define ZUVO_GUI_SKIN_TEXTSOURCE_H

#include "zuvo/core/FrailArray.h"
#include "zuvo/core/String.h"

namespace zuvo {
namespace gui {

class ITabViewPage;
class ITextStyles;
class IWindow;

namespace skin {

// Answers a text for a localisation key: the localizer's text first, the
// source's own text when that is the null string.
class ZUVO_API ITextSource : public virtual IBase {
public:
    // A null styles pointer means the caller wants no styles.
    virtual String getText(String const& key, String const& defaultText, P<ITextStyles>* styles) const = 0;
};

// The text and text styles of a window, held weakly or strongly.
class ZUVO_API CWindowTextSource : public CObject, public virtual ITextSource {
public:
    explicit CWindowTextSource(PFrail<IWindow> const& window);
    ~CWindowTextSource() override;

    String getText(String const& key, String const& defaultText, P<ITextStyles>* styles) const override;

private:
    PFrail<IWindow> m_window;
};

// The caption of one tab view page; never gives styles.
class ZUVO_API CTabTextSource : public CObject, public virtual ITextSource {
public:
    explicit CTabTextSource(ITabViewPage* page);
    ~CTabTextSource() override;

    String getText(String const& key, String const& defaultText, P<ITextStyles>* styles) const override;

private:
    P<ITabViewPage> m_page;
};

} // namespace skin
} // namespace gui
} // namespace zuvo

#endif
