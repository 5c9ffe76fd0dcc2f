// A white memory bitmap to paint elements on, and its pixels.
#ifndef GRAPHICS_TESTS_MODEL_CANVAS_H
#define GRAPHICS_TESTS_MODEL_CANVAS_H

#include <algorithm>
#include <functional>
#include <string>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "graphics/geometry/Matrix.h"
#include "graphics/graphics_test_tools.h"
#include "graphics/render/ViewContext.h"

namespace graphicstest {

class CCanvas {
public:
    CCanvas(int width, int height) : m_bitmap(width, height, 24) {
        m_dc.SelectObject(m_bitmap);
        m_dc.SetBackground(*wxWHITE_BRUSH);
        m_dc.Clear();
    }
    CCanvas(CCanvas const&) = delete;
    CCanvas& operator=(CCanvas const&) = delete;

    wxDC& dc() { return m_dc; }
    // A paint context on the canvas with the given world-to-device matrix.
    graphics::SViewContext Context(graphics::CMatrix const& matrix = graphics::Identity()) {
        graphics::SViewContext context(&m_dc, this);
        context.matrix = matrix;
        return context;
    }
    // What has been painted so far.
    wxImage Image() {
        m_dc.SelectObject(wxNullBitmap);
        wxImage image = m_bitmap.ConvertToImage();
        m_dc.SelectObject(m_bitmap);
        return image;
    }

private:
    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
};

// "r,g,b" of a pixel, for readable failures.
inline std::string Pixel(wxImage const& image, int x, int y) {
    return std::to_string(image.GetRed(x, y)) + "," + std::to_string(image.GetGreen(x, y)) + "," +
           std::to_string(image.GetBlue(x, y));
}

inline bool IsDark(wxImage const& image, int x, int y) {
    return image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 150;
}

inline bool IsWhite(wxImage const& image, int x, int y) {
    return image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 && image.GetBlue(x, y) == 255;
}

// The box of the pixels for which the test holds; empty when there are none.
inline SInkBox BoxOf(wxImage const& image, std::function<bool(int, int, int)> const& test) {
    SInkBox box;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (!test(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y))) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

// Dark text pixels.
inline SInkBox Ink(wxImage const& image) {
    return BoxOf(image, [](int r, int g, int b) { return r + g + b < 300; });
}

} // namespace graphicstest

#endif
