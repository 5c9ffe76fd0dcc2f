#include "slv/pages/HeaderWindow.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/image.h>

#include "slv/SkinManager.h"

namespace slv {

namespace {

// A copy of the skin picture; an empty bitmap when the skin lacks it.
wxBitmap* CopySkinPicture(wxString const& name) {
    wxBitmap const* bitmap = CSkinManager::Get()->GetBitmap(name, true);
    return new wxBitmap(bitmap != nullptr && bitmap->IsOk() ? *bitmap : wxBitmap());
}

int HeightOf(wxBitmap const* bitmap) {
    return bitmap->IsOk() ? bitmap->GetHeight() : 0;
}

int WidthOf(wxBitmap const* bitmap) {
    return bitmap->IsOk() ? bitmap->GetWidth() : 0;
}

} // namespace

wxBEGIN_EVENT_TABLE(CHeaderWindow, CCustomWindow)
    EVT_ERASE_BACKGROUND(CHeaderWindow::OnEraseBackground)
wxEND_EVENT_TABLE()

CHeaderWindow::CHeaderWindow(wxWindow* parent, wxWindowID id, wxPoint const& pos, wxString const& name)
    : CCustomWindow(parent, id, pos, wxDefaultSize, 0, name),
      m_pTitle(CopySkinPicture(BITMAP_HEADERWINDOW_TITLE)),
      m_pTitleFixed(CopySkinPicture(BITMAP_HEADERWINDOW_TITLE_FIXED)),
      m_pStretched(nullptr) {
    int const height = HeightOf(m_pTitle);
    SetMinSize(wxSize(-1, height));
    SetMaxSize(wxSize(-1, height));
}

CHeaderWindow::~CHeaderWindow() {
    delete m_pTitle;
    delete m_pTitleFixed;
    delete m_pStretched;
}

void CHeaderWindow::SetTitle(wxString const& title) {
    m_title = title;
    Refresh(false);
}

void CHeaderWindow::SetInfo(wxString const& info) {
    m_info = info;
    Refresh(false);
}

void CHeaderWindow::DoSetSize(int x, int y, int width, int height, int sizeFlags) {
    CCustomWindow::DoSetSize(x, y, width, height, sizeFlags);
}

void CHeaderWindow::OnEraseBackground(wxEraseEvent& event) {
    event.Skip();
}

void CHeaderWindow::PaintTo(wxDC& dc) {
    int w = 0, h = 0;
    GetClientSize(&w, &h);
    int const fixedWidth = WidthOf(m_pTitleFixed);
    int const rest = w - fixedWidth;
    if (m_pStretched == nullptr || m_pStretched->GetWidth() != rest) {
        wxBitmap* stretched;
        if (m_pTitle->IsOk()) {
            wxImage image = m_pTitle->ConvertToImage();
            if (rest > image.GetWidth()) image.Rescale(rest, image.GetHeight(), wxIMAGE_QUALITY_NORMAL);
            stretched = new wxBitmap(image);
        } else {
            stretched = new wxBitmap();
        }
        delete m_pStretched;
        m_pStretched = stretched;
    }
    if (m_pTitleFixed->IsOk()) dc.DrawBitmap(*m_pTitleFixed, 0, 0, false);
    if (m_pStretched->IsOk()) dc.DrawBitmap(*m_pStretched, fixedWidth, 0, false);
    if (!m_info.empty()) {
        dc.SetTextForeground(wxColour(255, 255, 255));
        dc.SetFont(wxFont(wxNORMAL_FONT->GetPointSize(), wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD,
                          false, "Arial", wxFONTENCODING_DEFAULT));
        dc.DrawText(m_info, 10, 44);
    }
    if (!m_title.empty()) {
        dc.SetFont(wxFont(24, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Arial",
                          wxFONTENCODING_DEFAULT));
        dc.SetTextForeground(wxColour(128, 128, 128));
        dc.DrawText(m_title, fixedWidth + 11, 5);
        dc.SetTextForeground(wxColour(255, 255, 255));
        dc.DrawText(m_title, fixedWidth + 10, 4);
    }
}

} // namespace slv
