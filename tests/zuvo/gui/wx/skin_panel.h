// The panel the skin tests paint on and its pixels as the X server holds them.
#ifndef TESTS_ZUVO_GUI_WX_SKIN_PANEL_H
#define TESTS_ZUVO_GUI_WX_SKIN_PANEL_H

#include <cstdio>
#include <string>

#include <wx/panel.h>

namespace wxtest {

int const PanelWidth = 120;
int const PanelHeight = 60;

// The panel's pixels as the X server holds them, read by ImageMagick's
// import (three bytes a pixel); empty when that fails.
inline std::string grabPanel(wxPanel* panel) {
    wxPoint const origin = panel->ClientToScreen(wxPoint(0, 0));
    std::string const command = "import -silent -window root -crop " + std::to_string(PanelWidth) + "x" +
                                std::to_string(PanelHeight) + "+" + std::to_string(origin.x) + "+" +
                                std::to_string(origin.y) + " -depth 8 rgb:- 2>/dev/null";
    std::string bytes;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) bytes.append(buffer, got);
        pclose(pipe);
    }
    return bytes.size() == static_cast<size_t>(PanelWidth * PanelHeight * 3) ? bytes : std::string();
}

} // namespace wxtest

#endif
