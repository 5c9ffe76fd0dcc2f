// An on-canvas button that shows a small graphic document, outlined, centred
// on the button at the document's own scale, with an optional label over it.
#ifndef GRAPHICS_VIEW_BUTTONDOCUMENT_H
#define GRAPHICS_VIEW_BUTTONDOCUMENT_H

#include "graphics/elements/GraphicDocument.h"
#include "graphics/view/GraphicControl.h"

namespace graphics::components {

class CGraphicButtonDocument : public CGraphicControl {
public:
    // Left and right click set, not enabled.
    CGraphicButtonDocument();
    ~CGraphicButtonDocument() override;

    // The document's elements in one thin pen without fill (the skin's
    // outline colour, darker under the mouse) when painting through a bitmap
    // effect context; on any other context in their own colours. Nothing
    // without a document.
    void PaintTo(SViewContext const& context) override;
    // wxCURSOR_HAND.
    int GetCursor() const override;
    int GetType() const override;
    // A point on any element's area; empty space between them is no hit.
    bool HitTest(int x, int y, SViewContext const& context) override;

    void SetLabel(wxString const& label) { m_label = label; }
    wxString GetLabel() const { return m_label; }
    // Null allowed. A document gives the button the size of its bounding
    // rectangle; the centre stays, later changes to the document do not resize.
    void SetGraphicDocument(CGraphicDocument* document);
    zuvo::P<CGraphicDocument> GetGraphicDocument() const { return m_document; }

    // The context's matrix followed by the placing of the document's bounding
    // rectangle centred on the button.
    CMatrix GetButtonMatrix(SViewContext const& context);

private:
    wxString m_label;
    zuvo::P<CGraphicDocument> m_document;
};

} // namespace graphics::components

#endif
