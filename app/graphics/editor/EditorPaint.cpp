// The editor's painting: the buffered drag frame, the editor information
// over the page, the page-area labels, and the auto-scroll of drags.
#include <cmath>

#include <wx/dcmemory.h>
#include <wx/scrolbar.h>
#include <wx/settings.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "graphics/editor/Editor.h"
#include "graphics/render/Bitmaps.h"
#include "graphics/render/DrawLabels.h"
#include "graphics/render/EffectDC.h"
#include "graphics/render/SkinManager.h"
#include "graphics/render/ViewContext.h"
#include "graphics/view/DragController.h"

namespace graphics::components {

namespace {

typedef TEffectDC<wxMemoryDC, wxBitmap&> CBitmapEffectDC;

// Pixels of the frame that shows the keyboard focus.
int const FocusFrameWidth = 2;

} // namespace

// ------------------------------------------------------------------ frame

void CEditor::PaintTo(SViewContext& context) {
    // Without a drag document there is nothing to lift off the page.
    if (m_pDragController == nullptr || context.dc == nullptr) {
        CView::PaintTo(context);
        return;
    }
    if (m_pDragBuffer == nullptr) CreateDragBuffer(context);
    if (m_pDragBuffer == nullptr || m_pDragDocument == nullptr) {
        CView::PaintTo(context);
        return;
    }
    context.dc->DrawBitmap(*m_pDragBuffer, 0, 0, false);
    context.contentBox.Union(m_dragBufferContentRect);
    zuvo::P<CDragController> controller = m_pDragController;
    controller->PaintTo(context);
    if (m_pDragBitmap != nullptr) {
        SRect const r = (context.matrix * m_pDragDocument->GetBoundingRect()).RoundScreen();
        context.dc->DrawBitmap(*m_pDragBitmap, static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
                               true);
    } else {
        SViewLayer layer;
        layer.z = 0;
        layer.container = m_pDragDocument;
        layer.document = m_pDragDocument;
        layer.mask = m_pMask;
        PaintLayer(context, layer);
    }
    if (hasCaps(CAP_AUTO_SCROLL)) PaintScrollingHints(context);
    PaintAfter(context);
    PaintPainter(context);
}

void CEditor::PaintAfter(SViewContext& context) {
    for (size_t i = 0; i < m_layers.size(); ++i) {
        SViewLayer const layer = m_layers[i];
        if (layer.z <= 0) continue;
        if (layer.blink && !m_bBlinkPhase) continue;
        if (m_pHandles != nullptr && layer.controls.get() == m_pHandles.get() && m_pDragController != nullptr) {
            zuvo::P<CDragController> controller = m_pDragController;
            controller->PaintTo(context);
        }
        PaintLayer(context, layer);
    }
}

void CEditor::PaintLayer(SViewContext& context, SViewLayer const& layer) {
    CView::PaintLayer(context, layer);
    if (layer.z == 0 && m_bShowEditorInfos) PaintEditorInfosForDocument(context, m_pDocument.get());
}

void CEditor::PaintInfos(SViewContext& context) {
    CView::PaintInfos(context);
    PaintGraphicAreas(context);
    // While the editor has the keyboard a frame in the selection colour
    // runs round its page area.
    if (context.dc != nullptr && !context.printing && HasFocus()) {
        SRect const view = GetViewRect(true);
        context.dc->SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT), FocusFrameWidth));
        context.dc->SetBrush(*wxTRANSPARENT_BRUSH);
        context.dc->DrawRectangle(static_cast<int>(view.x) + 1, static_cast<int>(view.y) + 1,
                                  static_cast<int>(view.width) - 2, static_cast<int>(view.height) - 2);
    }
}

void CEditor::PaintEditorInfosForDocument(SViewContext& context, CGraphicDocument* document) {
    if (document == nullptr) return;
    zuvo::P<CGraphicDocument> keep(document);
    for (int i = 0; i < document->GetItemCount(); ++i) {
        zuvo::P<CGraphicElement> element = document->GetItem(i);
        if (element->GetVisible()) PaintDesignerInfos(context, element.get());
        PaintEditorInfos(context, element.get());
    }
}

void CEditor::PaintDesignerInfos(SViewContext const& context, CGraphicElement* element) {
    wxString text = element->GetContentId();
    wxString const tags = element->GetTagsInfo();
    if (!tags.empty()) text += wxString::Format(" @ [%s]", tags);
    SRect const r = (context.matrix * SRect(element->GetCenter(), element->GetRotatedSize())).RoundScreen();
    if (!text.empty() && context.dc != nullptr)
        DCDrawContentId(*context.dc, text, element->GetModified(), static_cast<int>(r.x), static_cast<int>(r.y));
}

void CEditor::PaintEditorInfos(SViewContext const& context, CGraphicElement* element) {
    SRect const r = (context.matrix * SRect(element->GetCenter(), element->GetRotatedSize())).RoundScreen();
    (void)r;
}

void CEditor::PaintGraphicAreas(SViewContext& context) {
    zuvo::P<CGraphicControls> areas = m_pGraphicAreas;
    if (areas == nullptr || areas->GetItemCount() == 0 || context.dc == nullptr) return;
    wxDC& dc = *context.dc;
    dc.SetFont(*wxNORMAL_FONT);
    dc.SetTextForeground(wxColour(128, 128, 128, 255));
    for (int i = 0; i < areas->GetItemCount(); ++i) {
        zuvo::P<CGraphicControl> area = areas->GetItem(i);
        if (area->HasTag("background")) continue;
        SRect const r = (context.matrix * area->GetBoundingRect()).RoundScreen();
        wxString const hint = area->GetHint();
        wxCoord tw = 0;
        wxCoord th = 0;
        dc.GetTextExtent(hint, &tw, &th);
        int const placement = GetAreaLabelPlacement(r, wxSize(tw, th));
        if (placement == 1) {
            dc.DrawText(hint, static_cast<int>(r.x + r.width * 0.5 - tw / 2),
                        static_cast<int>(r.y + r.height - th - 2.0));
        } else if (placement == 2) {
            dc.DrawRotatedText(hint, static_cast<int>(r.x + r.width * 0.5 - th / 2),
                               static_cast<int>(r.y + r.height - 2.0), 90);
        }
    }
}

int CEditor::GetAreaLabelPlacement(SRect const& area, wxSize const& text) {
    if (area.width > text.x + 4 && area.height > text.y + 4) return 1;
    if (area.height > text.x + 4 && area.width > text.y) return 2;
    return 0;
}

// ------------------------------------------------------------------ auto-scroll

namespace {

wxScrollBar* BarOf(CView const* view, SideType side) {
    return side == SideTypeLeft || side == SideTypeRight ? view->GetHorizontalScrollBar()
                                                         : view->GetVerticalScrollBar();
}

} // namespace

bool CEditor::IsScrollingHintVisible(SideType side) const {
    if (side < SideTypeLeft || side > SideTypeBottom) return false;
    wxScrollBar* bar = BarOf(this, side);
    if (bar == nullptr || !bar->IsShown() || !bar->IsEnabled()) return false;
    if (side == SideTypeLeft || side == SideTypeTop) return bar->GetThumbPosition() > 10;
    return bar->GetThumbPosition() + bar->GetThumbSize() < bar->GetRange() - 10;
}

SRect CEditor::GetScrollingHintRect(SideType side) {
    if (side < SideTypeLeft || side > SideTypeBottom) return SRect(0, 0, 0, 0);
    wxBitmap* bitmap = CSkinManager::getGlobalInstance()->GetBitmapForScrollingHint(side);
    int const w = bitmap != nullptr && bitmap->IsOk() ? bitmap->GetWidth() : 0;
    int const h = bitmap != nullptr && bitmap->IsOk() ? bitmap->GetHeight() : 0;
    SRect view = GetViewRect(false);
    if (GetShowHint() && !GetHint().empty()) view.height -= 22;
    double const cx = view.x + view.width / 2;
    double const cy = view.y + view.height / 2;
    double const right = view.x + view.width;
    double const bottom = view.y + view.height;
    switch (side) {
    case SideTypeLeft: return SRect(view.x, cy - h / 2, w, h);
    case SideTypeTop: return SRect(cx - w / 2, view.y, w, h);
    case SideTypeRight: return SRect(right - w, cy - h / 2, w, h);
    default: return SRect(cx - w / 2, bottom - h, w, h);
    }
}

void CEditor::PaintScrollingHints(SViewContext& context) {
    if (context.dc == nullptr) return;
    for (int s = 0; s < 4; ++s) {
        SideType const side = static_cast<SideType>(s);
        if (!IsScrollingHintVisible(side)) continue;
        wxBitmap* bitmap = CSkinManager::getGlobalInstance()->GetBitmapForScrollingHint(side);
        if (bitmap == nullptr || !bitmap->IsOk()) continue;
        SRect const r = GetScrollingHintRect(side);
        context.dc->DrawBitmap(*bitmap, static_cast<int>(r.x), static_cast<int>(r.y), false);
    }
}

void CEditor::OnDragTimer(wxTimerEvent&) {
    if (!hasCaps(CAP_AUTO_SCROLL)) return;
    AutoScrollStep(ScreenToClient(wxGetMousePosition()));
}

void CEditor::AutoScrollStep(wxPoint mouse) {
    for (int s = 0; s < 4; ++s) {
        SideType const side = static_cast<SideType>(s);
        SRect const r = GetScrollingHintRect(side);
        bool const inside = mouse.x >= r.x && mouse.x < r.x + r.width && mouse.y >= r.y && mouse.y < r.y + r.height;
        if (!IsScrollingHintVisible(side) || !inside) {
            m_scrollSpeed[s] = 0;
            continue;
        }
        m_scrollSpeed[s] += 0.5;
        if (m_scrollSpeed[s] > 5.0) m_scrollSpeed[s] = 5.0;
        wxScrollBar* bar = BarOf(this, side);
        double const position = bar->GetThumbPosition();
        double const next = side == SideTypeLeft || side == SideTypeTop ? position - m_scrollSpeed[s]
                                                                        : position + m_scrollSpeed[s];
        bar->SetThumbPosition(static_cast<int>(next));
        wxScrollEvent event(wxEVT_NULL, bar->GetId(), 0, 0);
        OnScroll(event);
        UpdateMatrix();
        UpdateDrag();
        delete m_pDragBuffer;
        m_pDragBuffer = nullptr;
        m_dragBufferContentRect = SRect(0, 0, 0, 0);
    }
}

// ------------------------------------------------------------------ drag pictures

void CEditor::CreateDragBuffer(SViewContext& context) {
    delete m_pDragBuffer;
    m_pDragBuffer = nullptr;
    delete m_pDragBitmap;
    m_pDragBitmap = nullptr;
    m_pDragDocument = nullptr;
    m_bDragBufferReady = false;

    int const width = static_cast<int>(context.clientRect.width);
    int const height = static_cast<int>(context.clientRect.height);
    zuvo::P<CGraphicDocument> document = m_pDocument;
    if (width <= 0 || height <= 0 || document == nullptr) return;

    zuvo::P<CGraphicDocument> dragDocument = zuvo::newObj<CGraphicDocument>();
    for (int i = 0; i < document->GetItemCount(); ++i) {
        zuvo::P<CGraphicElement> element = document->GetItem(i);
        if (element->GetSelected()) dragDocument->Add(element.get());
    }
    m_pDragDocument = dragDocument;

    m_pDragBuffer = new wxBitmap(width, height);
    {
        CBitmapEffectDC dc(*m_pDragBuffer);
        SViewContext copy = context;
        copy.dc = &dc;
        copy.contentBox = context.contentBox;
        // Each dragged element's own visibility comes back one by one.
        std::vector<bool> visible;
        for (int i = 0; i < dragDocument->GetItemCount(); ++i) {
            zuvo::P<CGraphicElement> element = dragDocument->GetItem(i);
            visible.push_back(element->GetVisible());
            element->SetVisible(false);
        }
        PaintBackground(copy, width, height);
        PaintBefore(copy);
        PaintGraphicDocument(copy);
        m_dragBufferContentRect = copy.contentBox;
        for (int i = 0; i < dragDocument->GetItemCount(); ++i)
            dragDocument->GetItem(i)->SetVisible(visible[static_cast<size_t>(i)]);
    }

    zuvo::P<CDragController> controller = m_pDragController;
    if (controller != nullptr && controller->IsDragBufferEnoughForRepaint() && dragDocument->GetItemCount() > 0) {
        SRect const r = (context.matrix * dragDocument->GetBoundingRect()).RoundScreen();
        int const pw = static_cast<int>(r.width) + 1;
        int const ph = static_cast<int>(r.height) + 1;
        if (pw > 0 && ph > 0) {
            wxBitmap colour(pw, ph);
            wxBitmap mask(pw, ph);
            SViewContext shifted = context;
            shifted.matrix = Translate(-r.x, -r.y) * context.matrix;
            {
                CBitmapEffectDC dc(colour);
                dc.SetBackground(*wxWHITE_BRUSH);
                dc.Clear();
                shifted.dc = &dc;
                dragDocument->PaintTo(shifted);
                if (m_bShowEditorInfos) PaintEditorInfosForDocument(shifted, dragDocument.get());
            }
            {
                CBitmapEffectDC dc(mask);
                dc.SetBackground(*wxBLACK_BRUSH);
                dc.Clear();
                dc.SetAlphaMode(true);
                shifted.dc = &dc;
                dragDocument->PaintTo(shifted);
                if (m_bShowEditorInfos) PaintEditorInfosForDocument(shifted, dragDocument.get());
            }
            m_pDragBitmap = CreateBitmapWithAlpha(colour, mask, 200);
        }
    }
    m_bDragBufferReady = true;
}

} // namespace graphics::components
