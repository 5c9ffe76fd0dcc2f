// What the control core tests share: a recording wx window system with the
// five core factories, a frame made through the frame core factory, the cores
// behind facades, screen pixels, window properties read with xprop, and
// recording listeners and painters.
#ifndef TESTS_ZUVO_GUI_WX_CORES_CORES_SUPPORT_H
#define TESTS_ZUVO_GUI_WX_CORES_CORES_SUPPORT_H

#include <functional>
#include <string>
#include <vector>

#include <wx/colour.h>
#include <wx/frame.h>

#include "zuvo/services/Action.h"
#include "zuvo/gui/controls/Button.h"
#include "zuvo/gui/controls/CanvasWindow.h"
#include "zuvo/gui/controls/EditField.h"
#include "zuvo/gui/containers/FrameWindow.h"
#include "zuvo/gui/containers/ModalFrameWindow.h"
#include "zuvo/gui/wx/cores/CoreButton.h"
#include "zuvo/gui/wx/cores/CoreCanvasWindow.h"
#include "zuvo/gui/wx/cores/CoreEditField.h"
#include "zuvo/gui/wx/cores/CoreFrameWindow.h"
#include "zuvo/gui/wx/cores/CoreModalFrameWindow.h"

#include "zuvo/gui/wx/wx_support.h"
#include "support/build_paths.h"

namespace corestest {

using namespace wxtest;

// Puts one factory of each of the five kinds into the window system's store.
void registerCoreFactories(CRecordingWXWindowSystem* system);

IWindowSystem* asSystem(CRecordingWXWindowSystem* system);

// A recording window system with the factories, and a frame of 400 x 300 at
// (0, 0) made through the frame core factory (hidden until shown).
struct SCoreStage {
    explicit SCoreStage(char const* title = "core stage");
    ~SCoreStage();
    SCoreStage(SCoreStage const&) = delete;
    SCoreStage& operator=(SCoreStage const&) = delete;

    // Shows the frame and waits until it is on the screen with the focus.
    bool show();
    CCoreFrameWindow* core() const;
    wxFrame* native() const;

    P<CRecordingWXWindowSystem> system;
    P<CFrameWindow> frame;
};

// The core behind a linked facade, as its class, or null.
template <class Core> Core* coreOf(IWindow* window) {
    P<IBase> native = window->getNativeWindow();
    return dynamic_cast<Core*>(native.get());
}

// Runs the program with the arguments on this process's display, bounded;
// its exit code (-1 when it did not end) and, when asked, what it wrote.
int runTool(std::vector<std::string> const& args, std::string* output = nullptr);

// Gives the screen's root window a plain background (on this process's
// display) and paints it.
void setRootBackground(wxColour const& colour);
// The colour of a pixel of the screen.
wxColour screenPixel(wxPoint const& at);
// Waits until the pixel has the colour; false, with the last one seen in
// seen, when it did not within the time.
bool waitForScreenPixel(wxPoint const& at, wxColour const& colour, wxColour* seen = nullptr,
                        int timeoutMillis = 3000);
// A colour as "<red>,<green>,<blue>".
inline std::string rgbText(wxColour const& c) {
    return std::to_string(c.Red()) + "," + std::to_string(c.Green()) + "," + std::to_string(c.Blue());
}
// True for a colour near black.
inline bool dark(wxColour const& c) { return c.Red() < 96 && c.Green() < 96 && c.Blue() < 96; }

// The script that writes the PNG and MNG files of the loader tests.
inline std::string pictureWriter() {
    return buildpaths::sourceDir() + "/tests/zuvo/gui/imaging/loaders/pngwriter.py";
}

// A property of the top-level window with the title as xprop prints it after
// "= ", or "" when the window does not have it.
std::string windowProperty(std::string const& title, std::string const& property);

// A button, text change and frame window listener that writes "<name>" (for a
// click and a change), "<name>?" (asked to close) and "<name>!" (told of the
// close) to a log; it refuses a close when told to, and runs its action after
// writing.
class CListener : public CObject,
                  public virtual IButtonListener,
                  public virtual IEditFieldTextChangeListener,
                  public virtual IFrameWindowListener {
public:
    CListener(Log* log, std::string name) : log(log), name(std::move(name)) {}

    void onButtonClicked(IButton* button) override;
    void onEditFieldTextChanged(IEditField* field) override;
    bool confirmFrameWindowClose(IFrameWindow* window) override;
    void onFrameWindowClose(IFrameWindow* window) override;

    Log* log;
    std::string name;
    bool refuse = false;
    std::function<void()> action;
    // The object each call came with.
    std::vector<IBase*> sources;
};

// Counts its runs.
class CCountingAction : public CObject, public virtual IAction {
public:
    void performAction() override { ++runs; }
    int runs = 0;
};

// A painter that writes "paint" and, when extended, "pass<n>" to a log, with
// the surface's colour at the call as "paint#rrggbb" when asked; it then
// fills the surface's clip with its colour and runs its action.
class CPainter : public CObject, public virtual ICanvasWindowPainter {
public:
    explicit CPainter(Log* log, CColor colour = CColor(0x3060C0)) : log(log), colour(colour) {}
    void paintCanvasWindow(ICanvasWindow* window, IDraw& draw) override;

    Log* log;
    CColor colour;
    // Fills its colour when set.
    bool fills = true;
    std::function<void(IDraw&)> action;
    std::vector<ICanvasWindow*> windows;
};

class CPainterEx : public CPainter, public virtual ICanvasWindowPainterEx {
public:
    using CPainter::CPainter;
    void paintCanvasWindowEx(ICanvasWindow* window, IDraw& draw, PaintState state) override;
};

} // namespace corestest

#endif
