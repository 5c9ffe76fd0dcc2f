// The view's interaction: object hit tests, the mouse-over set, cursors, the
// zoom commands and what the view offers to tool bars, menus and accelerators.
#include <wx/accel.h>
#include <wx/cursor.h>
#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include "graphics/components/GuiUtil.h"
#include "graphics/render/SkinManager.h"
#include "graphics/render/ViewContext.h"
#include "graphics/view/View.h"
#include "wxutil/WXString.h"

namespace graphics::components {

namespace {

// Bit 1 (every object) and the enabled bit.
int const MouseHitMask = GraphicStateBase | GraphicStateEnabled;

} // namespace

// ------------------------------------------------------------------ hit test

zuvo::P<CGraphicBase> CView::GetObjectAtView(int x, int y, SViewContext const& context, int stateMask) {
    // Documents are asked in world coordinates, control layers in the view coordinates x and y, so
    // both forms are kept.
    SPoint w = Inverse(GetMatrix()) * SPoint(x, y);
    std::vector<SViewLayer> order;
    // Builds the order of asking: layers with z of 0 or more from last to first, then the view's
    // own document, then the negative ones in list order. Layers A (z 0), B (z 1) and C (z -1)
    // give B, A, own document, C.
    for (size_t i = m_layers.size(); i-- > 0;) {
        if (m_layers[i].z >= 0) order.push_back(m_layers[i]);
    }
    SViewLayer own;
    own.z = 0;
    own.document = m_pDocument;
    own.container = m_pDocument;
    order.push_back(own);
    for (SViewLayer const& layer : m_layers) {
        if (layer.z < 0) order.push_back(layer);
    }
    for (SViewLayer const& layer : order) {
        if (layer.document != nullptr) {
            zuvo::P<CGraphicElement> element = layer.document->GetNonTransparentElementAtPosition(
                static_cast<int>(w.x), static_cast<int>(w.y), context, stateMask);
            // The first hit ends the search, so an object in an earlier layer hides those in later
            // ones.
            if (element != nullptr) return zuvo::P<CGraphicBase>(element.get());
        } else if (layer.controls != nullptr) {
            zuvo::P<CGraphicControl> control = layer.controls->GetControlAtPosition(x, y, context, stateMask);
            if (control != nullptr) return zuvo::P<CGraphicBase>(control.get());
        }
    }
    return nullptr;
}

// ------------------------------------------------------------------ mouse

SViewContext CView::MouseContext(wxDC& dc, bool withRects) {
    // The context is given the address of dc, so the caller's dc has to live as long as the
    // context is used.
    SViewContext context(&dc, this);
    if (withRects) {
        wxSize size = GetClientSize();
        context.clientRect = SRect(0, 0, size.x, size.y);
        context.viewRect = GetViewRect(true);
    }
    // Runs last, so it receives the context with the rectangles already filled in when they were
    // asked for.
    UpdateViewContext(&context);
    return context;
}

void CView::OnMouseMove(wxMouseEvent& event) {
    wxClientDC dc(this);
    PrepareDC(dc);
    int const x = dc.DeviceToLogicalX(event.GetX());
    int const y = dc.DeviceToLogicalY(event.GetY());
    SViewContext context = MouseContext(dc, true);
    // May be null when nothing is hit; the move and cursor handlers below are still called then.
    zuvo::P<CGraphicBase> object = GetObjectAtView(x, y, context, MouseHitMask);
    SPoint w = Inverse(GetMatrix()) * SPoint(x, y);
    bool changed = false;

    // Drops members the pointer has left. An object that is now covered by another but still hit
    // stays in the set, so several can be moused over at once. Going backwards keeps the remaining
    // indices valid after an erase.
    for (size_t i = m_mouseOver.size(); i-- > 0;) {
        zuvo::P<CGraphicBase> member = m_mouseOver[i];
        if (member == nullptr || member.get() == object.get()) continue;
        bool left = false;
        // Elements test in world coordinates and controls in view coordinates, as in
        // GetObjectAtView. A member that is neither stays in the set.
        if (CGraphicElement* element = zuvo::tryCast<CGraphicElement>(member.get(), true))
            left = !element->HitTest(static_cast<int>(w.x), static_cast<int>(w.y));
        else if (CGraphicControl* control = zuvo::tryCast<CGraphicControl>(member.get(), true))
            left = !control->HitTest(x, y, context);
        if (!left) continue;
        member->SetMouseOver(false);
        m_mouseOver.erase(m_mouseOver.begin() + static_cast<long>(i));
        changed = true;
    }
    // The object's own flag decides whether this is an entry, so the enter handler runs once and
    // not on each move within the object. Flag and set must therefore change together.
    if (object != nullptr && !object->GetMouseOver()) {
        object->SetMouseOver(true);
        m_mouseOver.push_back(object);
        OnObjectMouseEnter(event, object.get());
        changed = true;
    }
    OnObjectMouseMove(event, object.get());
    OnObjectUpdateCusor(object.get());
    m_lastMousePos = SPoint(x, y);
    // Mouse moves come in great numbers; a repaint is asked for only when the set has changed.
    if (changed) Refresh(false);
}

void CView::HandleMouseHit(wxMouseEvent& event, bool doubleClick) {
    // Without a document clicks are dropped before any layer is tested, unlike mouse moves.
    if (m_pDocument == nullptr) return;
    wxClientDC dc(this);
    PrepareDC(dc);
    int const x = dc.DeviceToLogicalX(event.GetX());
    int const y = dc.DeviceToLogicalY(event.GetY());
    SViewContext context = MouseContext(dc, false);
    zuvo::P<CGraphicBase> object = GetObjectAtView(x, y, context, MouseHitMask);
    // The handler is called even when nothing was hit, with a null object, so an implementation
    // must check for it.
    if (doubleClick) OnObjectDblClick(event, object.get());
    else OnObjectMouseDown(event, object.get());
}

void CView::OnMouseDown(wxMouseEvent& event) {
    HandleMouseHit(event, false);
}

void CView::OnMouseDblClick(wxMouseEvent& event) {
    HandleMouseHit(event, true);
}

void CView::OnMouseUp(wxMouseEvent&) {}

void CView::OnMouseLeave(wxMouseEvent&) {
    bool changed = !m_mouseOver.empty();
    std::vector<zuvo::P<CGraphicBase>> members;
    // The set is emptied before the flags are cleared, so m_mouseOver no longer lists these
    // objects while SetMouseOver runs on them.
    members.swap(m_mouseOver);
    for (zuvo::P<CGraphicBase> const& member : members) {
        if (member != nullptr) member->SetMouseOver(false);
    }
    // An x above 0 marks a remembered position; (0, 0) stands for none. Forgetting one asks for a
    // repaint even if no object was moused over.
    if (m_lastMousePos.x > 0) {
        m_lastMousePos = SPoint(0, 0);
        changed = true;
    }
    SetCursor(*wxSTANDARD_CURSOR);
    if (changed) Refresh(false);
}

// These handlers do nothing here. Down, double click and move can receive a null object, enter is
// called with a real one.
void CView::OnObjectMouseDown(wxMouseEvent&, CGraphicBase*) {}
void CView::OnObjectDblClick(wxMouseEvent&, CGraphicBase*) {}
void CView::OnObjectMouseLeave(wxMouseEvent&, CGraphicBase*) {}
void CView::OnObjectMouseEnter(wxMouseEvent&, CGraphicBase*) {}
void CView::OnObjectMouseMove(wxMouseEvent&, CGraphicBase*) {}

void CView::OnObjectUpdateCusor(CGraphicBase* object) {
    // No object counts as id -1. Negative ids and ids without a stock cursor both end at the
    // standard cursor, so a cursor set for an earlier object does not linger.
    int const id = object != nullptr ? object->GetCursor() : -1;
    wxCursor* cursor = id < 0 ? nullptr : CSkinManager::getGlobalInstance()->GetStockCursor(id);
    SetCursor(cursor != nullptr ? *cursor : *wxSTANDARD_CURSOR);
}

// ------------------------------------------------------------------ zoom commands

void CView::OnZoomPlusClick(wxCommandEvent&) {
    ZoomPlus();
}

void CView::OnZoomMinusClick(wxCommandEvent&) {
    ZoomMinus();
}

void CView::OnZoomAllClick(wxCommandEvent&) {
    ZoomAll();
}

// ------------------------------------------------------------------ tool bar, menu, accelerators

wxString CView::GetTextForID(int id, wxString accelerator) {
    wxString text;
    switch (id) {
    case ID_VIEW_ZOOM_PLUS: text = wxutil::_wx("graphics.CView.ZoomPlus", "Zoom In"); break;
    case ID_VIEW_ZOOM_MINUS: text = wxutil::_wx("graphics.CView.ZoomMinus", "Zoom Out"); break;
    case ID_VIEW_ZOOM_ALL: text = wxutil::_wx("graphics.CView.ZoomSelection", "Zoom all Objects"); break;
    default: break;
    }
    // wxWidgets menus show what follows the tab as the shortcut, as in "Zoom In", tab, "Ctrl+U".
    // Tool bar callers pass an empty accelerator and get the bare label. An unknown id has no
    // label.
    if (!accelerator.empty()) text << "\t" << accelerator;
    return text;
}

void CView::SetToolBar(wxWindow*, wxToolBar* toolBar) {
    CSkinManager* skin = CSkinManager::getGlobalInstance();
    // In pixel units the scale is the zoom itself and nothing is fitted to the view, so zoom all
    // is left out here, in the menu and in the accelerators alike.
    if (m_units != GraphicUnitsPixels) {
        AppendToolButton(toolBar, ID_VIEW_ZOOM_ALL, GetTextForID(ID_VIEW_ZOOM_ALL, wxEmptyString),
                         skin->GetBitmap(BITMAP_16X16_ZOOM_ALL, true));
    }
    AppendToolButton(toolBar, ID_VIEW_ZOOM_PLUS, GetTextForID(ID_VIEW_ZOOM_PLUS, wxEmptyString),
                     skin->GetBitmap(BITMAP_16X16_ZOOM_PLUS, true));
    AppendToolButton(toolBar, ID_VIEW_ZOOM_MINUS, GetTextForID(ID_VIEW_ZOOM_MINUS, wxEmptyString),
                     skin->GetBitmap(BITMAP_16X16_ZOOM_MINUS, true));
}

void CView::SetMenuView(wxMenu* menu) {
    CSkinManager* skin = CSkinManager::getGlobalInstance();
    if (m_units != GraphicUnitsPixels) AppendMenuItem(menu, ID_VIEW_ZOOM_ALL, GetTextForID(ID_VIEW_ZOOM_ALL, "F8"));
    // The shortcut text has to match the key registered in AddToAccelerators, which is written out
    // separately there.
    AppendMenuItem(menu, ID_VIEW_ZOOM_PLUS, GetTextForID(ID_VIEW_ZOOM_PLUS, "Ctrl+U"),
                   skin->GetBitmap(BITMAP_16X16_ZOOM_PLUS, true));
    AppendMenuItem(menu, ID_VIEW_ZOOM_MINUS, GetTextForID(ID_VIEW_ZOOM_MINUS, "Ctrl+J"),
                   skin->GetBitmap(BITMAP_16X16_ZOOM_MINUS, true));
}

void CView::AddToAccelerators(std::vector<wxAcceleratorEntry>& entries) {
    // Appends to the caller's list without clearing it, so entries already in it are kept.
    if (m_units != GraphicUnitsPixels) entries.push_back(wxAcceleratorEntry(wxACCEL_NORMAL, WXK_F8, ID_VIEW_ZOOM_ALL));
    entries.push_back(wxAcceleratorEntry(wxACCEL_CTRL, 'U', ID_VIEW_ZOOM_PLUS));
    entries.push_back(wxAcceleratorEntry(wxACCEL_CTRL, 'J', ID_VIEW_ZOOM_MINUS));
}

void CView::SetAccelerators() {
    std::vector<wxAcceleratorEntry> entries;
    AddToAccelerators(entries);
    // The entry count is taken after the list is filled, as it differs by unit: two entries for
    // pixels, three otherwise. Setting the table replaces the window's previous one, so the list
    // must hold all shortcuts at once.
    wxAcceleratorTable table(static_cast<int>(entries.size()), entries.data());
    SetAcceleratorTable(table);
}

} // namespace graphics::components
