/*
 * Gives out the placeholder services through one process-wide pointer: a skin that was set answers
 * while the pointer is not null, otherwise a built-in one that forwards to the skin manager and
 * DCDrawClickMe.
 */
#include "graphics/render/PlaceholderSkin.h"

#include <wx/colour.h>

#include "graphics/render/DrawLabels.h"
#include "graphics/render/SkinManager.h"

namespace graphics {

namespace {

// The skin's own services: the skin manager's colours and bitmaps and the
// click-me placeholder.
class CSkinPlaceholder : public IPlaceholderSkin {
public:
    wxColour GetColour(int index) override { return CSkinManager::getGlobalInstance()->GetColour(index); }
    wxBitmap* GetBitmap(wxString const& fileName, bool flag) override {
        return CSkinManager::getGlobalInstance()->GetBitmap(fileName, flag);
    }
    void DrawClickMe(wxDC& dc, wxString const& text, SRect const& rect, bool hovered, wxBitmap* icon) override {
        DCDrawClickMe(dc, text, rect, hovered, icon);
    }
};

// Returns a reference to the pointer, so that the getter and the setter work on the same static
// variable.
IPlaceholderSkin*& Current() {
    static IPlaceholderSkin* current = nullptr;
    return current;
}

} // namespace

IPlaceholderSkin& GetPlaceholderSkin() {
    static CSkinPlaceholder skin;
    return Current() != nullptr ? *Current() : skin;
}

// The skin must outlive its use here: set null or another one before destroying it.
void SetPlaceholderSkin(IPlaceholderSkin* skin) {
    Current() = skin;
}

} // namespace graphics
