// A frame on the screen holding an HTML control, for the flow engine's and
// the HTML elements' tests on real windows.
#ifndef TESTS_MINIHTML_SCREEN_SCREEN_H
#define TESTS_MINIHTML_SCREEN_SCREEN_H

#include <functional>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include "minihtml/HTMLControl.h"
#include "minihtml/HTMLElement.h"
#include "zuvo/gui/containers/FrameWindow.h"
#include "zuvo/gui/layout/LayerLayout.h"
#include "zuvo/gui/drawing/MouseCursor.h"
#include "zuvo/gui/window/WindowSystem.h"
#include "zuvo/gui/wx/CoreWindow.h"

#include "wx_support.h"

namespace screentest {

using namespace wxtest;
using namespace minihtml;

class CLinks : public CObject, public virtual CHTMLControl::ILinkHandler {
public:
    void onLinkClicked(CHTMLControl*, String const& url, String const&) override { urls.push_back(text(url)); }
    std::vector<std::string> urls;
};

// A frame of 300 x 200 on the screen filled by an HTML control with margins 3.
// The frame is made once and shared by the tests: a frame made after another
// one was closed is not always drawn on this display.
struct SScreen {
    static P<CFrameWindow> sharedFrame() {
        static P<CFrameWindow> made;
        if (!made) {
            made = newObj<CFrameWindow>(0, String("flow"));
            made->setLayout(newObj<CLayerLayout>());
            made->setRect(CRect(0, 0, 300, 200));
        }
        return made;
    }

    // The control is made by make when given.
    explicit SScreen(std::function<P<CHTMLControl>(IWindow*)> const& make = nullptr)
        : frame(sharedFrame()), links(newObj<CLinks>()) {
        control = make ? make(frame.get()) : P<CHTMLControl>(newObj<CHTMLControl>(frame.get(), nullptr, 1));
        control->setLinkHandler(links);
        control->setBackColor(CColor(255, 255, 255));
        frame->setRect(CRect(0, 0, 300, 200));
    }
    ~SScreen() {
        control->setElementList(nullptr);
        control->setLinkHandler(nullptr);
        control->getWindow()->removeFromParentWindow();
        pump(20);
    }

    // Shows the frame with the elements and waits until it is on the screen.
    bool show(std::vector<P<CHTMLElement> > const& elements) {
        for (size_t i = 1; i < elements.size(); ++i) elements[i - 1]->setNextElement(elements[i].get());
        control->setElementList(elements.empty() ? nullptr : elements[0].get());
        frame->setVisible(true);
        frame->doLayout();
        wxWindow* window = native();
        if (!window) return false;
        // Above the frames earlier tests left behind.
        wxGetTopLevelParent(window)->Raise();
        // Framed where the window manager put it: the content's place holds.
        bool const shown = waitUntil([window] { return isOnScreen(wxGetTopLevelParent(window)); }, 30000);
        pump(100);
        return shown;
    }

    P<IWindow> content() const { return control->getContentWindow(); }
    wxWindow* native() const {
        P<IBase> core = content()->getNativeWindow();
        IWXCoreWindow* wxCore = dynamic_cast<IWXCoreWindow*>(core.get());
        return wxCore ? wxCore->getWxWindow() : nullptr;
    }
    // The screen's pixel at the content point.
    wxColour pixel(int x, int y) const {
        wxPoint const at = native()->ClientToScreen(wxPoint(x, y));
        wxScreenDC screen;
        wxBitmap bitmap(1, 1);
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, 1, 1, &screen, at.x, at.y);
        memory.SelectObject(wxNullBitmap);
        wxImage const image = bitmap.ConvertToImage();
        return wxColour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0));
    }
    // The content window's own pixel, read from its drawable: the screen's
    // copy of a window shown after others is not always up to date here.
    wxColour windowPixel(int x, int y) const {
        wxClientDC client(native());
        wxBitmap bitmap(1, 1);
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, 1, 1, &client, x, y);
        memory.SelectObject(wxNullBitmap);
        wxImage const image = bitmap.ConvertToImage();
        return wxColour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0));
    }
    // The number of the window system's default cursor the content window
    // has; -1 for another.
    int cursorNumber() const {
        P<IMouseCursor> cursor = content()->getMouseCursor();
        P<IWindowSystem> system = IWindowSystem::getGlobalInstance();
        for (int number = 0; number < 12; ++number) {
            P<IMouseCursor> known = system->getDefaultMouseCursor(number);
            if (known && known.get() == cursor.get()) return number;
        }
        return -1;
    }

    P<CFrameWindow> frame;
    P<CHTMLControl> control;
    P<CLinks> links;
};

} // namespace screentest

#endif
