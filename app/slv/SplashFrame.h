// The borderless window with the skin's splash picture that stands in the
// middle of the screen while the program starts.
#ifndef SLV_SPLASHFRAME_H
#define SLV_SPLASHFRAME_H

#include <wx/frame.h>

namespace slv {

class CSplashFrame : public wxFrame {
public:
    // Client area the size of "Splash.png"; without that picture 320 × 200
    // in the button-face colour.
    explicit CSplashFrame(wxWindow* parent);
    ~CSplashFrame() override;

    // Client size when the skin has no splash picture.
    static wxSize const FallbackSize;

protected:
    // The picture at (0, 0), its mask not used.
    void OnPaint(wxPaintEvent& event);

private:
    wxDECLARE_EVENT_TABLE();
};

} // namespace slv

#endif
