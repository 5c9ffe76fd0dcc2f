#include "graphics/editor/PrintPreview.h"

#include <wx/dc.h>
#include <wx/settings.h>
#include <wx/xrc/xmlres.h>

#include "graphics/render/ViewContext.h"

namespace graphics::components {

CPrintPreview::CPrintPreview(wxWindow* parent, int id, wxPoint const& pos, wxSize const& size)
    : CEditor(parent, id, pos, size, 0) {
    SetReadOnly(true);
    TakeNoKeys();
}

bool CPrintPreview::Create(wxWindow* parent, int id, wxPoint const& pos, wxSize const& size) {
    if (!CEditor::Create(parent, id, pos, size)) return false;
    SetReadOnly(true);
    TakeNoKeys();
    return true;
}

void CPrintPreview::TakeNoKeys() {
    // Nothing on the preview answers a key; GTK gives a window that takes
    // the keyboard itself none of its children, so the buttons on it (the
    // print buttons) are in the Tab round only while it takes none.
    SetCanFocus(false);
}

void CPrintPreview::UpdateViewContext(SViewContext* context) {
    CView::UpdateViewContext(context);
    context->viewTarget = ViewTargetPrintPreview;
}

void CPrintPreview::PaintBackground(SViewContext& context, int width, int height) {
    if (context.dc == nullptr) return;
    wxDC& dc = *context.dc;
    int const top = GetMargin(SideTypeTop);
    wxColour const face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    dc.SetPen(wxPen(face, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(face, wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(0, 0, width, top);
    dc.SetPen(wxPen(wxColour(150, 150, 150, 255), 1, wxPENSTYLE_SOLID));
    dc.DrawLine(0, top - 5, width, top - 5);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_INACTIVECAPTION), 1, wxPENSTYLE_SOLID));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    SGradient const gradient = GetBackgroundGradient();
    dc.GradientFillLinear(wxRect(0, top - 4, width, height - top + 4), gradient.start, gradient.end, wxUP);
    dc.DrawRectangle(0, 0, width, height);
}

wxIMPLEMENT_DYNAMIC_CLASS(CPrintPreviewXmlHandler, wxXmlResourceHandler);

CPrintPreviewXmlHandler::CPrintPreviewXmlHandler() {
    AddWindowStyles();
}

bool CPrintPreviewXmlHandler::CanHandle(wxXmlNode* node) {
    return IsOfClass(node, "CPrintPreview");
}

wxObject* CPrintPreviewXmlHandler::DoCreateResource() {
    bool const own = m_instance == nullptr;
    CPrintPreview* preview = own ? new CPrintPreview() : dynamic_cast<CPrintPreview*>(m_instance);
    if (preview == nullptr) return nullptr;
    if (!preview->Create(m_parentAsWindow, GetID(), GetPosition("pos"), GetSize("size", nullptr))) {
        if (own) delete preview;
        return nullptr;
    }
    SetupWindow(preview);
    return preview;
}

} // namespace graphics::components
