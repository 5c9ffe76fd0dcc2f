// A child window that shows one picture over the button-face colour.
#ifndef SLV_STATICIMAGE_H
#define SLV_STATICIMAGE_H

#include <wx/bitmap.h>

#include "slv/CustomWindow.h"

namespace slv {

class CStaticImage : public CCustomWindow {
public:
    // With wxDefaultSize the window takes the picture's size, at its position.
    CStaticImage(wxWindow* parent, int id, wxBitmap const& bitmap, wxPoint const& pos = wxDefaultPosition,
                 wxSize const& size = wxDefaultSize, long style = 0, wxString const& name = wxPanelNameStr);
    ~CStaticImage() override;

    // The button face, then the picture at (0, 0) through its mask.
    void PaintTo(wxDC& dc) override;

private:
    // Shares the data of the picture it was given.
    wxBitmap m_Bitmap;
};

} // namespace slv

#endif
