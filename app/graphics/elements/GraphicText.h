// The text element: a rich text laid out in the element's rectangle and
// painted scaled, turned and mirrored with it; in the page editor it adds an
// outline, a red bar when the text does not fit and a placeholder when empty.
#ifndef GRAPHICS_ELEMENTS_GRAPHICTEXT_H
#define GRAPHICS_ELEMENTS_GRAPHICTEXT_H

#include "graphics/elements/GraphicElement.h"

#include <cstdint>
#include <memory>
#include <vector>

#include <wx/gdicmn.h>

class wxDC;
class wxMemoryDC;
class wxRichTextBuffer;
class wxRichTextDrawingContext;

namespace graphics {

class CPicture;

class CTextMeasureCache;

class CGraphicText : public CGraphicElement {
public:
    // Empty, enabled and editable.
    CGraphicText();
    ~CGraphicText() override;
    CGraphicText(CGraphicText const&) = delete;
    CGraphicText& operator=(CGraphicText const&) = delete;

    // The plain text when there is one, else the element's name.
    wxString GetName() const override;
    // Marks the text for layout.
    void SetSize(SSize size) override;
    void PaintTo(SViewContext const& context) override;
    // Within its turned box and a few pixels about it (the editor's cues),
    // hiding nothing. Its look is the text's layout, place and state; a text
    // not laid out yet lays itself out as it paints.
    bool GetPaintedArea(SViewContext const& context, SPaintedArea& area) override;
    int GetCursor() const override { return -1; }
    // No rich text at all (a text without characters is not empty).
    bool IsEmpty() const override;
    // The tool tip set, else the edit hint of editable elements.
    wxString GetToolTip() const override;
    // The common state, and a copy of the source's text when it has one.
    void Assign(CGraphicBase* source) override;
    // The text goes to the store as "attachment-richtextbuffer".
    void SaveToXML(wxXmlNode* node, IResourceOutputStore& store) override;
    void LoadFromXML(wxXmlNode* node, IResourceInputStore& store) override;
    GraphicElementType GetType() const override { return GraphicTypeText; }
    wxString GetTypeName() const override { return wxString(); }
    // Drops the text and the name.
    void Clear() override;

    // A new text in the skin's basic style, bold when asked; line breaks
    // start paragraphs. Listeners are not told.
    void SetRawText(wxString const& text, bool bold);
    // A copy of the buffer (which may be the element's own) with the skin's
    // basic style, marked for layout.
    void SetRichTextBuffer(wxRichTextBuffer const& buffer);
    // The element's own buffer, null when empty; valid until the text changes.
    // A change made to it in place must invalidate it (which marks it dirty),
    // so that the next paint lays it out and draws it anew.
    wxRichTextBuffer* GetRichTextBuffer() const { return m_richText; }
    // The text with its line breaks as blanks; empty when there is none.
    wxString GetRawText() const;
    // Whether the text was taller than the element when last laid out (a
    // text the editor laid out only as far as it shows it: once its end or
    // the element's lower edge was shown).
    bool GetOverflow() const { return m_overflow; }

    // Layout units per millimetre for the context's units: the device's
    // resolution for millimetres, the zoom for pixels, else 1.
    static void GetLayoutFactors(SViewContext const& context, double& fx, double& fy);

protected:
    // Takes the buffer (null allowed) in place of the current one.
    void ReplaceBuffer(wxRichTextBuffer* buffer);
    // Lays the text out when it is dirty and draws it, scaled, turned and
    // mirrored into the device rectangle; false where the editor showed
    // what it kept of it instead.
    bool PaintText(SViewContext const& context, wxMemoryDC& memory, SRect const& deviceRect);
    // The pixels that drawing its pictures would decode (those not laid out
    // yet as if laid out in the element's width).
    long long PicturesDecodeCost(SViewContext const& context);
    // Lays the text out in the box (layout units; fy of them per millimetre)
    // and notes whether it overflows the element; a text of many paragraphs
    // at least down to the row needed (all rows down to the box's last when
    // that one is needed). Resuming goes on from where a layout in part
    // stopped. roughWidths: lines that surely fit may be given a width
    // summed from their characters' (the editor's, whose drawing uses no
    // line's width).
    void LayOut(wxDC& dc, wxRichTextDrawingContext& drawing, wxRect const& box, double fy, int needed,
                bool resume, bool roughWidths);
    // Whether the editor keeps what it shows of this text from one paint to
    // the next (long texts only).
    bool KeepsPicture(SViewContext const& context) const;
    // The page editor's views, the only ones with editing cues.
    static bool IsEditorView(SViewContext const& context);

    wxRichTextBuffer* m_richText;
    bool m_overflow;

private:
    struct SPicture;
    // Tells this element from every other one, those gone included.
    uint64_t const m_serial;
    // Counts the layouts, so that a kept picture of an older one is not shown.
    unsigned m_layouts;
    // Layout units: the tallest line of the last layout.
    int m_tallestLine;
    // A text laid out only down to the rows the editor showed: the
    // paragraphs laid out and the layout row below them.
    bool m_laidPartly;
    size_t m_laidParagraphs;
    int m_laidBottom;
    wxRect m_laidBox;
    // Counts a new layout and notes its tallest line.
    void NoteLayout();
    // The part of the text the editor showed last, as drawn, goes from the
    // cache of what painting keeps (CPaintKeep), where it is kept while
    // that has room.
    void DropPicture();
    // What the editor measured of the text, kept for its next layout and
    // drawing (an edit, a resize, a new copy of it measure the same runs
    // again); made for long texts only.
    std::unique_ptr<CTextMeasureCache> m_measures;
    // The pictures it showed last that were being decoded aside: it is
    // drawn again once they are decoded.
    std::vector<std::shared_ptr<CPicture>> m_aside;
    // Whether the layout counted last had no pictures.
    bool m_noPictures = false;
    unsigned m_picturesLayout = 0;
    wxRichTextBuffer const* m_picturesOf = nullptr;
};

} // namespace graphics

#endif
