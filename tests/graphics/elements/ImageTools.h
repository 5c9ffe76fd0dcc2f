// Pictures and elements that show them, for the tests of painting pictures.
#ifndef GRAPHICS_TESTS_MODEL_IMAGETOOLS_H
#define GRAPHICS_TESTS_MODEL_IMAGETOOLS_H

#include <string>

#include <wx/bitmap.h>
#include <wx/filename.h>
#include <wx/image.h>

#include "graphics/elements/GraphicImage.h"

namespace graphicstest {


inline wxBitmap Filled(int width, int height, wxColour const& colour) {
    wxImage image(width, height, false);
    image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
    return wxBitmap(image);
}

// Top left red, top right green, bottom left blue, bottom right yellow.
inline wxBitmap Quadrants(int width, int height) {
    wxImage image(width, height, false);
    int w = width / 2;
    int h = height / 2;
    image.SetRGB(wxRect(0, 0, w, h), 255, 0, 0);
    image.SetRGB(wxRect(w, 0, width - w, h), 0, 255, 0);
    image.SetRGB(wxRect(0, h, w, height - h), 0, 0, 255);
    image.SetRGB(wxRect(w, h, width - w, height - h), 255, 255, 0);
    return wxBitmap(image);
}

// Rendered pictures go to the test's output folder for a look by eye.
inline void SaveOutput(wxImage const& image, std::string const& name) {
    wxString folder = wxFileName::GetCwd() + "/test-output/image";
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxString file = wxString::FromUTF8(name.c_str());
    file.Replace(" ", "-");
    image.SaveFile(folder + "/" + file + ".png", wxBITMAP_TYPE_PNG);
}

inline zuvo::P<graphics::CGraphicImage> NewImage(graphics::SRect const& rect, wxBitmap const& bitmap) {
    return zuvo::newObj<graphics::CGraphicImage>(rect, bitmap);
}

// Smooth gradients with sharp-edged blocks, like a photo with edges.
inline wxImage PhotoLike(int width, int height) {
    wxImage image(width, height, false);
    unsigned char* data = image.GetData();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, data += 3) {
            bool block = (x / (width / 6)) % 2 == 1 && (y / (height / 4)) % 2 == 0;
            data[0] = static_cast<unsigned char>(255 * x / width);
            data[1] = static_cast<unsigned char>(block ? 230 : 255 * y / height);
            data[2] = static_cast<unsigned char>(block ? 20 : 128 + 100 * (x - y) / (width + height));
        }
    }
    return image;
}

} // namespace graphicstest

#endif
