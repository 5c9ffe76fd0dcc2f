// A skin for the placeholder tests: colours of its own, one bitmap and a
// record of the prompts it was asked to draw.
#ifndef GRAPHICS_TESTS_MODEL_FAKESKIN_H
#define GRAPHICS_TESTS_MODEL_FAKESKIN_H

#include <vector>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/string.h>

#include "graphics/render/PlaceholderSkin.h"

namespace graphicstest {

class CFakeSkin : public graphics::IPlaceholderSkin {
public:
    CFakeSkin() : icon(22, 22, 24) {}

    wxColour GetColour(int index) override {
        colours.push_back(index);
        if (index == 0) return wxColour(0, 200, 0);
        if (index == 1) return wxColour(0, 0, 200);
        return wxColour(0, 0, 0);
    }
    wxBitmap* GetBitmap(wxString const& fileName, bool flag) override {
        bitmaps.push_back(fileName);
        flags.push_back(flag);
        return &icon;
    }
    void DrawClickMe(wxDC&, wxString const& text, graphics::SRect const& rect, bool hovered,
                     wxBitmap* bitmap) override {
        SPrompt prompt;
        prompt.text = text;
        prompt.rect = rect;
        prompt.hovered = hovered;
        prompt.icon = bitmap;
        prompts.push_back(prompt);
    }

    struct SPrompt {
        wxString text;
        graphics::SRect rect;
        bool hovered = false;
        wxBitmap* icon = nullptr;
    };
    wxBitmap icon;
    std::vector<int> colours;
    std::vector<wxString> bitmaps;
    std::vector<bool> flags;
    std::vector<SPrompt> prompts;
};

// Puts a skin in force for one test.
class CScopedSkin {
public:
    explicit CScopedSkin(graphics::IPlaceholderSkin* skin) { graphics::SetPlaceholderSkin(skin); }
    ~CScopedSkin() { graphics::SetPlaceholderSkin(nullptr); }
    CScopedSkin(CScopedSkin const&) = delete;
    CScopedSkin& operator=(CScopedSkin const&) = delete;
};

} // namespace graphicstest

#endif
