// The track-list table: a table whose columns show the items' fields, with a
// bold header row and one item row that the design's filling repeats once per
// content item. Documents keep it under the type name "table-content".
#ifndef SLV_GRAPHICTABLECONTENT_H
#define SLV_GRAPHICTABLECONTENT_H

#include "graphics/elements/GraphicTable.h"

class wxRichTextBuffer;

namespace slv {

class CGraphicTableContent : public graphics::CGraphicTable {
public:
    // Six columns (number, title, performer, file, duration, size) and the
    // header and item rows, both as high as their texts.
    CGraphicTableContent();
    ~CGraphicTableContent() override;

    // The stored table in place of the default one.
    void LoadFromXML(wxXmlNode* node, graphics::IResourceInputStore& store) override;
    graphics::GraphicElementType GetType() const override { return graphics::GraphicTypeTable; }
    wxString GetTypeName() const override;

    // A new buffer of the skin holding the text in the style of the buffer's
    // first character; the buffer is not changed, the caller owns the result.
    // Of a text beyond what a page shows (graphics::MaxRichTextCharacters,
    // graphics::MaxRichTextParagraphs) it holds the start that a page shows,
    // ending in "..".
    static wxRichTextBuffer* ReplaceRichTextBuffer(wxRichTextBuffer* buffer, wxString const& text);
    // The text as ReplaceRichTextBuffer puts it into the new buffer.
    static wxString TextWithinPage(wxString const& text);
};

} // namespace slv

#endif
