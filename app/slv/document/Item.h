// One designed printed part of a target: its page, sized by its item format,
// filled from the project's content and dressed with ready-made designs.
#ifndef SLV_DOCUMENT_ITEM_H
#define SLV_DOCUMENT_ITEM_H

#include <functional>
#include <vector>

#include "slv/document/ItemBase.h"
#include "slv/format/SheetItemFormat.h"
#include "slv/theme/Theme.h"

class wxRichTextBuffer;
class wxRichTextParagraph;
class wxRichTextPlainText;

namespace graphics {
class CGraphicElement;
class CGraphicImage;
class CGraphicText;
} // namespace graphics

namespace slv {

class CContent;
class CGraphicTableContent;
class CTemplate;

// The tag of ready-made elements (backgrounds carry sTag_Background).
inline constexpr char const sTag_Theme[] = "theme";

class CItem : public CItemBase {
public:
    // Told how far an apply is, from 0 to 1; it may let windows draw, but
    // must not change the item.
    using Progress = std::function<void(double)>;

    CItem();
    ~CItem() override;

    zuvo::P<CTheme> GetTheme() const { return m_theme; }
    // Puts a remembered theme back (undo of a design change); null forgets it.
    void SetTheme(CTheme* theme) { m_theme = theme; }
    // Empties the page and drops the theme; the format stays.
    void Clear() override;

    // Replaces the ready-made elements by the source page's, fitted to this
    // item's areas, translated and filled; the user's elements stay on top.
    bool ApplyItem(CItemBase* source, CContent* content, Progress const& progress = Progress());
    // ApplyItem, then remembers the theme.
    bool ApplyTheme(CTheme* theme, CThemeItem* themeItem, CContent* content, Progress const& progress = Progress());
    // ApplyItem; the item is then without theme.
    bool ApplyTemplate(CTemplate* tpl, CTemplateItem* templateItem, CContent* content,
                       Progress const& progress = Progress());
    // True for an element of the page that ApplyItem takes away (a
    // ready-made one not edited by hand); the others stay on the page and
    // may be changed by the filling.
    static bool IsReplacedByApply(graphics::CGraphicElement* element);

    // "theme-name" when there is a theme, then the page.
    void SaveToXML(wxXmlNode* node, graphics::IResourceOutputStore& store) override;
    // A non-empty "theme-name" sets the theme (null when not installed).
    void LoadFromXML(wxXmlNode* node, graphics::IResourceInputStore& store);
    using CItemBase::LoadFromXML;

    // Filling from the content: every element, in page order.
    bool ReplaceFields(CContent* content);
    bool ReplaceFields(CContent* content, graphics::CGraphicElement* element);
    // Filling of only the elements whose content ids read one of the ids
    // given (a text by its id, a track table by any of its rows' or cells'
    // ids): what a change of those fields alone asks, the others unchanged.
    bool ReplaceFieldsReading(CContent* content, std::vector<wxString> const& ids);
    static bool ReadsAnyOf(wxString const& contentId, std::vector<wxString> const& ids);
    bool ReplaceGraphicText(CContent* content, graphics::CGraphicText* text);
    bool ReplaceGraphicImage(CContent* content, graphics::CGraphicImage* image);
    // The rows of the table made again from its rows as they stand (the
    // pattern), one per content item where the pattern asks; told per row.
    bool ReplaceGraphicTableContent(CContent* content, CGraphicTableContent* table,
                                    Progress const& progress = Progress());
    // A new buffer, owned by the caller, holding the value in the style of the
    // buffer's first position: text, else the content's value, else " ".
    wxRichTextBuffer* ReplaceRichTextBuffer(CContent* content, wxRichTextBuffer& buffer, wxString const& contentId,
                                            int index, wxString const& text);
    // Shows the track-list columns the content's kind shows.
    void UpdateContentTableColumns(CContent* content);

    // Translation of the words marked "_(word)".
    void TranslateElements();
    bool TranslateElement(graphics::CGraphicElement* element);
    bool TranslateRichTextBuffer(wxRichTextBuffer* buffer);
    bool TranslateRichTextBufferParagraph(wxRichTextParagraph* paragraph);
    bool TranslateRichTextBufferParagraphPlaintext(wxRichTextPlainText* run);
    // The marked words of one text translated; false when a ")" is missing
    // (the text is then the error text).
    static bool TranslateText(wxString& text);

private:
    zuvo::P<CTheme> m_theme;
};

} // namespace slv

#endif
