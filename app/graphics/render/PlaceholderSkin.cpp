#include "graphics/render/PlaceholderSkin.h"

#include <wx/colour.h>

namespace graphics {

namespace {

// The skin's own services. Until the skin manager answers here, the outline
// colours are its defaults and there is no prompt to draw.
class CSkinPlaceholder : public IPlaceholderSkin {
public:
    wxColour GetColour(int index) override {
        if (index == 0) return wxColour(191, 191, 191);
        if (index == 1) return wxColour(128, 128, 128);
        return wxColour(0, 0, 0);
    }
    wxBitmap* GetBitmap(wxString const&, bool) override { return nullptr; }
    void DrawClickMe(wxDC&, wxString const&, SRect const&, bool, wxBitmap*) override {}
};

IPlaceholderSkin*& Current() {
    static IPlaceholderSkin* current = nullptr;
    return current;
}

} // namespace

IPlaceholderSkin& GetPlaceholderSkin() {
    static CSkinPlaceholder skin;
    return Current() != nullptr ? *Current() : skin;
}

void SetPlaceholderSkin(IPlaceholderSkin* skin) {
    Current() = skin;
}

} // namespace graphics
