// The banner across the top of the main window: a fixed skin picture on the
// left and one stretched to the rest of the width, with an optional shadowed
// title and an info line. As high as the skin's "title.png".
#ifndef SLV_PAGES_HEADERWINDOW_H
#define SLV_PAGES_HEADERWINDOW_H

#include "slv/CustomWindow.h"

class wxBitmap;

namespace slv {

class CHeaderWindow : public CCustomWindow {
public:
    CHeaderWindow(wxWindow* parent, wxWindowID id, wxPoint const& pos = wxDefaultPosition,
                  wxString const& name = wxPanelNameStr);
    ~CHeaderWindow() override;

    // Both repaint the whole window without erasing.
    void SetTitle(wxString const& title);
    void SetInfo(wxString const& info);
    wxString GetTitle() const { return m_title; }
    wxString GetInfo() const { return m_info; }

    void PaintTo(wxDC& dc) override;

    // The stretched right part as last painted; null before the first paint.
    wxBitmap const* GetStretchedBitmap() const { return m_pStretched; }

protected:
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;
    void OnEraseBackground(wxEraseEvent& event);

private:
    wxString m_info;
    wxString m_title;
    wxBitmap* m_pTitle;
    wxBitmap* m_pTitleFixed;
    wxBitmap* m_pStretched;

    wxDECLARE_EVENT_TABLE();
};

} // namespace slv

#endif
