// Stand-ins of the view tests: an element and a control whose geometry,
// colour, cursor and see-through answer the test sets, a painter that logs,
// a frame holding a view, and pixel helpers.
#ifndef GRAPHICS_TESTS_VIEW_VIEWFAKES_H
#define GRAPHICS_TESTS_VIEW_VIEWFAKES_H

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/pen.h>

#include "graphics/elements/GraphicDocument.h"
#include "graphics/render/ViewContext.h"
#include "graphics/view/GraphicControl.h"
#include "graphics/view/View.h"
#include "support/display_lock.h"
#include "support/x11_windows.h"

namespace graphicstest {

// A rectangle element filled with its colour; it writes its name to a log
// when it paints.
class CStandIn : public graphics::CGraphicElement {
public:
    CStandIn(graphics::SRect const& rect, wxColour const& colour, std::vector<std::string>* log = nullptr,
             std::string const& name = "")
        : colour(colour), log(log), name(name) {
        SetSize(rect.GetSize());
        SetCenter(rect.GetCenter());
    }
    graphics::GraphicElementType GetType() const override { return graphics::GraphicTypeCustom; }
    wxString GetTypeName() const override { return "stand-in"; }
    bool IsTransparent(int, int, graphics::SViewContext const&) override { return transparent; }
    int GetCursor() const override { return cursor; }
    void PaintTo(graphics::SViewContext const& context) override {
        if (log != nullptr) log->push_back(name);
        if (context.dc == nullptr) return;
        graphics::SRect d = context.matrix * graphics::SRect(GetCenter(), GetSize());
        context.dc->SetPen(*wxTRANSPARENT_PEN);
        context.dc->SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
        context.dc->DrawRectangle(d.GetWXRect());
    }

    wxColour colour;
    std::vector<std::string>* log;
    std::string name;
    bool transparent = false;
    int cursor = -1;
};

// A plain control with a settable cursor; hit by its bounding rectangle.
class CStandInControl : public graphics::components::CGraphicControl {
public:
    CStandInControl(graphics::SRect const& rect, int cursorId, std::vector<std::string>* log = nullptr,
                    std::string const& name = "")
        : cursor(cursorId), log(log), name(name) {
        SetSize(rect.GetSize());
        SetCenter(rect.GetCenter());
    }
    int GetType() const override { return 3; }
    int GetCursor() const override { return cursor; }
    void PaintTo(graphics::SViewContext const&) override {
        if (log != nullptr) log->push_back(name);
    }

    int cursor;
    std::vector<std::string>* log;
    std::string name;
};

// Writes its name to a log when asked to paint.
class CLogPainter : public zuvo::CObject, public virtual graphics::components::IPainter {
public:
    CLogPainter(std::vector<std::string>* log, std::string const& name) : log(log), name(name) {}
    void OnPaint(graphics::components::IView* view, graphics::SViewContext&) override {
        log->push_back(name);
        lastView = view;
    }
    std::vector<std::string>* log;
    std::string name;
    graphics::components::IView* lastView = nullptr;
};

// An empty document with that content box.
inline zuvo::P<graphics::CGraphicDocument> DocumentWithContent(graphics::SRect const& content) {
    zuvo::P<graphics::CGraphicDocument> document = zuvo::newObj<graphics::CGraphicDocument>();
    document->SetContentBox(content);
    return document;
}

// A shown frame with one view of the given client size in its top-left corner.
// Runs the event loop until the condition holds, at most five seconds.
inline bool Until(std::function<bool()> const& condition, int milliseconds = 5000) {
    auto const end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        wxTheApp->Yield(true);
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

// A shown frame with a view of the given client size. The constructor returns
// once the window manager has put the view on the screen: before that it
// cannot take the mouse.
template <class V = graphics::components::CView> class CViewFrame {
public:
    explicit CViewFrame(wxSize clientSize, long style = 0, wxPoint position = wxPoint(40, 40)) {
        frame = new wxFrame(nullptr, wxID_ANY, "view", position, clientSize + wxSize(80, 80));
        // A panel fills the frame, so that the view keeps its own size.
        panel = new wxPanel(frame);
        view = new V(panel, wxID_ANY, wxPoint(0, 0), clientSize, style);
        // Shown at once at its size, as the program's windows are: wxWidgets
        // would otherwise hold the frame back until the window manager tells
        // its border, realised 2 pixels wide meanwhile.
        frame->SetClientSize(clientSize + wxSize(80, 80));
        frame->Show();
        view->SetClientSize(clientSize);
        Until([this] { return x11test::IsOnScreen(static_cast<wxWindow*>(view)->GetHandle()); }, 30000);
        for (int i = 0; i < 5; ++i) wxTheApp->Yield(true);
    }
    // At once: no event may reach a test that has ended.
    ~CViewFrame() { delete frame; }
    CViewFrame(CViewFrame const&) = delete;
    CViewFrame& operator=(CViewFrame const&) = delete;

    wxFrame* frame;
    wxPanel* panel;
    V* view;
};

// Document coordinates are device pixels: unit mode 1 at zoom 1, the content
// box's top-left corner on the client's.
inline void PixelMapping(graphics::components::CView* view) {
    view->SetUnits(graphics::GraphicUnitsPixels);
    view->SetViewMode(graphics::components::ViewModeTopLeft);
    view->SetViewRect(graphics::SRect(0, 0, 200, 100));
}

// What the view paints into a memory bitmap of its client size.
inline wxImage PaintedImage(graphics::components::CView* view) {
    wxSize size = view->GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    {
        wxMemoryDC dc(bitmap);
        view->PaintToDc(dc);
    }
    return bitmap.ConvertToImage();
}

inline bool Near(wxImage const& image, int x, int y, wxColour const& colour, int tolerance = 2) {
    return std::abs(image.GetRed(x, y) - colour.Red()) <= tolerance &&
           std::abs(image.GetGreen(x, y) - colour.Green()) <= tolerance &&
           std::abs(image.GetBlue(x, y) - colour.Blue()) <= tolerance;
}

// Only one test at a time moves the display's pointer or takes pictures of
// the screen (the same lock as the other GUI tests).
class CPointerLock : public testsupport::CDisplayLock {
public:
    CPointerLock() : CDisplayLock("pointer") {}
};

// A mouse event of the type at the device point, sent to the view.
inline void SendMouse(graphics::components::CView* view, wxEventType type, int x, int y) {
    wxMouseEvent event(type);
    event.m_x = x;
    event.m_y = y;
    event.SetEventObject(view);
    event.SetId(view->GetId());
    view->ProcessWindowEvent(event);
}

} // namespace graphicstest

#endif
