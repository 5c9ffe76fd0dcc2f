// Tables for the table control and dialog tests, a shown frame holding a
// table control, and keys and pointer moves by xdotool.
#ifndef TESTS_GRAPHICS_VIEW_TABLEFIXTURE_H
#define TESTS_GRAPHICS_VIEW_TABLEFIXTURE_H

#include <string>

#include <wx/richtext/richtextbuffer.h>
#include <wx/utils.h>

#include "graphics/dialogs/TableCtrl.h"
#include "graphics/elements/GraphicTable.h"
#include "graphics/graphics_test_tools.h"
#include "graphics/view/ViewFakes.h"

namespace graphicstest {

// 72 pixels per inch.
double const PxPerMm72 = 72.0 / 25.4;

// cols × rows at (x, y) mm, every column width mm wide, cell texts "c,r".
inline zuvo::P<graphics::CGraphicTable> MakeTable(int cols, int rows, double width = 30, double x = 10,
                                                  double y = 10) {
    zuvo::P<graphics::CGraphicTable> table = zuvo::newObj<graphics::CGraphicTable>();
    table->SetColsAndRows(cols, rows);
    for (int c = 0; c < cols; ++c) table->GetCol(c)->SetWidth(width);
    for (int r = 0; r < rows; ++r) {
        table->GetRow(r)->SetHeight(8);
        for (int c = 0; c < cols; ++c)
            table->GetCell(c, r)->SetRawText(wxString::Format("%d,%d", c, r), false);
    }
    table->SetSize(graphics::SSize(cols * width, rows * 8));
    table->SetPosition(graphics::SPoint(x, y));
    return table;
}

// A shown frame with a table control of the client size showing the table.
class CTableFrame {
public:
    explicit CTableFrame(graphics::CGraphicTable& table, wxSize clientSize = wxSize(500, 300),
                         wxString const& title = "table") {
        // Away from where other tests put their windows.
        frame = new wxFrame(nullptr, wxID_ANY, title, wxPoint(700, 450), clientSize + wxSize(40, 40));
        control = new graphics::components::CTableCtrl(frame, wxID_ANY, wxPoint(0, 0), clientSize);
        control->SetPixelsPerMillimetre(PxPerMm72, PxPerMm72);
        frame->Show();
        // The frame lays its only child out anew when the window manager
        // gives it its size: the control gets its own once that is done.
        Until([this] { return x11test::IsOnScreen(frame->GetHandle()); }, 30000);
        control->SetClientSize(clientSize);
        for (int i = 0; i < 5; ++i) wxTheApp->Yield(true);
        control->SetTable(table);
    }
    ~CTableFrame() { delete frame; }
    CTableFrame(CTableFrame const&) = delete;
    CTableFrame& operator=(CTableFrame const&) = delete;

    wxFrame* frame;
    graphics::components::CTableCtrl* control;
};

// The client point of a cell's centre.
inline wxPoint CellCentre(graphics::components::CTableCtrl* control, int col, int row) {
    graphics::SRect world = control->GetCellWorldRect(control->GetCell(col, row));
    graphics::SPoint p = control->WorldToClient(world.GetCenter());
    return wxPoint(static_cast<int>(p.x), static_cast<int>(p.y));
}

// Moves the pointer to a client point of the window.
inline bool PointerTo(wxWindow* window, wxPoint client) {
    wxPoint screen = window->ClientToScreen(client);
    // xdotool waits without end for a move that is not needed.
    if (wxGetMousePosition() == screen) return true;
    return runTool({"xdotool", "mousemove", "--sync", std::to_string(screen.x), std::to_string(screen.y)}) == 0;
}

// Gives the keyboard focus to the shown top-level window of that exact title
// and types each key (an xdotool key name) right after focusing it again, in
// one xdotool run each; a window not yet found is looked for again, at most
// fifteen seconds.
inline bool TypeKeys(std::string const& title, std::vector<std::string> const& keys) {
    for (std::string const& key : keys) {
        auto const end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        bool sent = false;
        while (!sent && std::chrono::steady_clock::now() < end) {
            sent = runTool({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$", "windowraise", "%1",
                            "windowfocus", "--sync", "%1", "key", "--clearmodifiers", key}) == 0;
            if (!sent) Until([] { return false; }, 200);
        }
        if (!sent) return false;
    }
    return true;
}

// Raises the window and moves the pointer to a client point of the child.
inline bool PointerOnTop(wxWindow* child, wxPoint client) {
    wxGetTopLevelParent(child)->Raise();
    Until([] { return false; }, 50);
    return PointerTo(child, client);
}

} // namespace graphicstest

#endif
