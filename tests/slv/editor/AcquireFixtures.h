// Builders of the image acquisition tests: a plain bitmap of one colour and
// a path in the scratch folder.
#ifndef TESTS_SLV_EDITOR_ACQUIREFIXTURES_H
#define TESTS_SLV_EDITOR_ACQUIREFIXTURES_H

#include <string>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/image.h>

#include "EditorFixtures.h"

namespace acquiretest {

inline wxBitmap Plain(int width, int height, wxColour const& colour = *wxWHITE) {
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
    return wxBitmap(image);
}

inline std::string Scratch(char const* name) {
    return editortest::ScratchFolder() + "/" + name;
}

} // namespace acquiretest

#endif
