#include "zuvo/gui/skin/TextSource.h"

#include "zuvo/values/StringLocalizer.h"
#include "zuvo/gui/containers/TabView.h"
#include "zuvo/gui/drawing/TextStyles.h"
#include "zuvo/gui/window/Window.h"

namespace zuvo {
namespace gui {
namespace skin {

namespace {

String localizedText(String const& key, String const& defaultText) {
    P<IStringLocalizer> localizer = IStringLocalizer::getGlobalInstance();
    return localizer->getLocalString(key, defaultText);
}

} // namespace

CWindowTextSource::CWindowTextSource(PFrail<IWindow> const& window) : m_window(window) {}

CWindowTextSource::~CWindowTextSource() {}

String CWindowTextSource::getText(String const& key, String const& defaultText, P<ITextStyles>* styles) const {
    String text = localizedText(key, defaultText);
    if (!text->isNull()) return text;
    IWindow* window = m_window.get();
    if (!window) return text;
    text = window->getText();
    if (styles) *styles = window->getTextStyles();
    return text;
}

CTabTextSource::CTabTextSource(ITabViewPage* page) : m_page(page) {}

CTabTextSource::~CTabTextSource() {}

String CTabTextSource::getText(String const& key, String const& defaultText, P<ITextStyles>*) const {
    String text = localizedText(key, defaultText);
    if (!text->isNull() || !m_page) return text;
    return m_page->getCaption();
}

} // namespace skin
} // namespace gui
} // namespace zuvo
