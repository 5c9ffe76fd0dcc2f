/*
 * Painting and hit testing both place the document through GetButtonMatrix, so elements are hit
 * where they are drawn. SetGraphicDocument takes the document's size once, while the matrix reads
 * the bounding rectangle anew on each call. PaintTo draws the elements first and the label over
 * them.
 */
#include "graphics/view/ButtonDocument.h"

#include <cmath>

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/pen.h>

#include "graphics/geometry/Matrix.h"
#include "graphics/render/EffectDC.h"
#include "graphics/render/SkinManager.h"
#include "graphics/render/ViewContext.h"

namespace graphics::components {

CGraphicButtonDocument::CGraphicButtonDocument() {
    int states = GetStates() & ~GraphicStateEnabled;
    SetStates(states + GraphicStateLeftClick + GraphicStateRightClick);
}

CGraphicButtonDocument::~CGraphicButtonDocument() = default;

int CGraphicButtonDocument::GetCursor() const {
    return wxCURSOR_HAND;
}

int CGraphicButtonDocument::GetType() const {
    return GraphicControlButtonDocument;
}

// Null only drops the document; the button keeps the size it had.
void CGraphicButtonDocument::SetGraphicDocument(CGraphicDocument* document) {
    m_document = document;
    if (document != nullptr) SetSize(document->GetBoundingRect().GetSize());
}

// The pushes move the rectangle's top-left corner to the origin, then its centre there, then that
// centre to the button's. A rectangle at (10, 20) of size 40 x 20 on a button centred at (100, 50)
// starts at (80, 40).
CMatrix CGraphicButtonDocument::GetButtonMatrix(SViewContext const& context) {
    SRect r = m_document != nullptr ? m_document->GetBoundingRect() : SRect();
    SPoint c = GetCenter();
    CMatrixStack stack(context.matrix);
    stack.Push(Translate(c.x, c.y));
    stack.Push(Translate(-r.width / 2, -r.height / 2));
    stack.Push(Translate(-r.x, -r.y));
    return stack;
}

bool CGraphicButtonDocument::HitTest(int x, int y, SViewContext const& context) {
    if (m_document == nullptr) return false;
    // The elements take whole numbers, so the rounding comes after the way back into document
    // units.
    SPoint p = (Inverse(GetButtonMatrix(context)) * SPoint(x, y)).RoundScreen();
    int const px = static_cast<int>(p.x);
    int const py = static_cast<int>(p.y);
    int const count = m_document->GetItemCount();
    for (int i = 0; i < count; ++i) {
        zuvo::P<CGraphicElement> element = m_document->GetItem(i);
        if (element != nullptr && element->HitTest(px, py)) return true;
    }
    return false;
}

void CGraphicButtonDocument::PaintTo(SViewContext const& context) {
    if (m_document == nullptr || context.dc == nullptr) return;
    SRect device = (context.matrix * SRect(GetCenter(), GetSize())).RoundScreen();
    SViewContext child = context;
    child.matrix = GetButtonMatrix(context);
    bool const over = GetMouseOver();
    CSkinManager* skin = CSkinManager::getGlobalInstance();
    wxPen const pen(skin->GetColour(over ? 1 : 0), 1, wxPENSTYLE_SOLID);
    auto* effects = dynamic_cast<TEffectDC<wxMemoryDC, wxBitmap&>*>(context.dc);
    if (effects != nullptr) {
        // The pen is a local handed over by address, so both settings are taken back before the
        // method ends.
        effects->SetFixedBrush(wxTRANSPARENT_BRUSH);
        effects->SetFixedPen(&pen);
    }
    m_document->PaintTo(child);
    if (!m_label.empty()) {
        SPoint c = context.matrix * GetCenter();
        if (wxBitmap* text = skin->GetStyledText(m_label, over ? 2 : 1, static_cast<int>(device.width))) {
            // Half the bitmap's size centres the label: 81 x 20 pixels around (200, 100) are drawn
            // from (160, 90).
            int const w = text->GetWidth() / 2;
            int const h = text->GetHeight() / 2;
            context.dc->DrawBitmap(*text, static_cast<int>(c.x - w), static_cast<int>(c.y - h), true);
        }
    }
    if (effects != nullptr) {
        effects->SetFixedBrush(nullptr);
        effects->SetFixedPen(nullptr);
    }
}

} // namespace graphics::components
