// The text side of the skin manager: rich-text styles and bitmaps of short
// texts with a halo, all kept by its cache.
#include "graphics/render/SkinManager.h"

#include <wx/richtext/richtextbuffer.h>

namespace graphics {

wxRichTextStyleSheet* CSkinManager::GetStyleSheet() const {
    return m_cache.GetStyleSheet();
}

wxRichTextAttr CSkinManager::GetBasicStyle() {
    return CSkinCache::GetBasicStyle(getGlobalInstance()->GetStyleSheet());
}

wxRichTextBuffer* CSkinManager::CreateRichTextBuffer(wxRichTextBuffer const* source) {
    return CSkinCache::CreateRichTextBuffer(source, getGlobalInstance()->GetStyleSheet());
}

wxBitmap* CSkinManager::GetStyledText(wxString const& text, int style, int maxWidth) {
    return m_cache.GetStyledText(text, style, maxWidth);
}

wxBitmap* CSkinManager::GetShadowedText(wxString const& text, wxFont const& font, wxColour const& textColour,
                                        wxColour const& haloColour, int maxWidth) {
    return m_cache.GetShadowedText(text, font, textColour, haloColour, maxWidth);
}

void CSkinManager::CreateStyles() {
    m_cache.CreateStyles();
}

} // namespace graphics
