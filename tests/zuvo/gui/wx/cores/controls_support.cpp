/*
 * Builds the stage on which the text, progress and scroll controls are tested, and turns screen
 * pixels into something a test can compare. The SControlStage constructor registers the factories,
 * links a parent window under the frame, shows the frame and then sizes the parent to the client
 * area. grabScreen has an external program write a PPM file into a scratch folder and reads it
 * back, answering an invalid image if the program cannot start, runs too long or leaves an
 * unusable file. darkColumns reduces such an image to the horizontal extent of its dark pixels.
 */
#include "controls_support.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/panel.h>

#include "support/temp_folder.h"
#include "zuvo/gui/wx/cores/CoreProgressBar.h"
#include "zuvo/gui/wx/cores/CoreScrollContentPanel.h"
#include "zuvo/gui/wx/cores/CoreScrollPanel.h"
#include "zuvo/gui/wx/cores/CoreScrollTopPanel.h"
#include "zuvo/gui/wx/cores/CoreTextArea.h"
#include "zuvo/gui/wx/cores/CoreTextField.h"

extern char** environ;

namespace controlstest {

void registerControlFactories(CRecordingWXWindowSystem* system) {
    // The same object is used through two interfaces: the factories take the wx one, and the store
    // is filled through the general one. Each key must be the SysType that SControlStage::factory
    // later asks for.
    IWXWindowSystem* wx = system;
    IWindowSystem* windows = system;
    P<IBase> textField = newObj<CCoreTextFieldFactory>(wx);
    windows->addSubSystem(ICoreTextFieldFactory::SysType, textField);
    P<IBase> textArea = newObj<CCoreTextAreaFactory>(wx);
    windows->addSubSystem(ICoreTextAreaFactory::SysType, textArea);
    P<IBase> scrollPanel = newObj<CCoreScrollPanelFactory>(wx);
    windows->addSubSystem(ICoreScrollPanelFactory::SysType, scrollPanel);
    P<IBase> contentPanel = newObj<CCoreScrollContentPanelFactory>(wx);
    windows->addSubSystem(ICoreScrollContentPanelFactory::SysType, contentPanel);
    P<IBase> topPanel = newObj<CCoreScrollTopPanelFactory>(wx);
    windows->addSubSystem(ICoreScrollTopPanelFactory::SysType, topPanel);
    P<IBase> progressBar = newObj<CCoreProgressBarFactory>(wx);
    windows->addSubSystem(ICoreProgressBarFactory::SysType, progressBar);
}

SControlStage::SControlStage() {
    // Has to come before any control facade is linked, since the cores are made by the factories
    // stored here.
    registerControlFactories(stage.system.get());
    parent = newObj<CWXTestWindow>("parent", static_cast<IWindow*>(stage.frame.get()));
    // The result is only kept, so a test that depends on real pixels has to look at shown itself.
    shown = stage.frame->showOnScreen();
    // The frame lays its only child over its client area.
    parent->core()->setRect(CRect(0, 0, stage.frame->frame()->GetClientSize().GetWidth(),
                                  stage.frame->frame()->GetClientSize().GetHeight()));
    pump(20);
}

SControlStage::~SControlStage() {
    // Lets go of the parent window while the frame and the window system inside stage still exist.
    parent = nullptr;
}

IWindowSystem* SControlStage::windowSystem() const {
    return stage.system.get();
}

IWXWindowSystem* SControlStage::wxSystem() const {
    return stage.system.get();
}

// The base constructor runs before m_content exists. During it the overrides of this class are not
// yet in effect, so the foreign content window plays no part while this window itself is linked.
CForeignLinkedParent::CForeignLinkedParent(IWindow* parent)
    : CWXTestWindow("foreign", parent), m_content(newObj<CForeignObject>()) {}

CForeignLinkedParent::~CForeignLinkedParent() {}

// wxWidgets' screen device context keeps showing what it saw first; a
// separate program reads the display as it is.
wxImage grabScreen(wxRect const& rect) {
    testsupport::CTempFolder const scratch("zuvo-controls-grab");
    std::string const path = scratch.path() + "/grab.ppm";
    // A rectangle 30 wide and 40 high at (10, 20) becomes "30x40+10+20".
    std::string const geometry = std::to_string(rect.GetWidth()) + "x" + std::to_string(rect.GetHeight()) + "+" +
                                 std::to_string(rect.GetX()) + "+" + std::to_string(rect.GetY());
    // The 8-bit depth gives the maximum value of 255 that the header check expects. argv below
    // points into these strings, so the vector must stay unchanged until the program has been
    // spawned.
    std::vector<std::string> const args = {"import", "-window", "root", "-crop", geometry, "+repage",
                                           "-depth", "8", "ppm:" + path};
    std::vector<char*> argv;
    for (std::string const& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int const spawned = posix_spawnp(&pid, "import", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return wxImage();
    auto const end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    // With WNOHANG the call returns 0 while the program runs, so the loop polls until the ten
    // seconds are over. After the kill, a blocking waitpid collects the process so that no zombie
    // remains. The exit status is not examined; a run that wrote nothing is caught by the header
    // check.
    while (waitpid(pid, &status, WNOHANG) != pid) {
        if (std::chrono::steady_clock::now() >= end) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return wxImage();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    // Exactly one whitespace byte separates the header from the pixels. Skipping whitespace in
    // general would also swallow leading pixel bytes that happen to equal a space or newline.
    in.get();
    // Removing the name is fine while the stream is open: on POSIX systems the data stays readable
    // until it is closed.
    std::remove(path.c_str());
    // The size must match exactly, so a rectangle reaching past the screen's edge, which gets
    // cropped smaller, counts as a failure.
    if (!in || magic != "P6" || maxValue != 255 || width != rect.GetWidth() || height != rect.GetHeight()) {
        return wxImage();
    }
    wxImage image(width, height);
    // P6 data and wxImage both hold three bytes per pixel, row after row without padding, so one
    // read fills the image; 30 by 40 pixels take 3600 bytes. A short file sets the stream's fail
    // state and yields the invalid image.
    in.read(reinterpret_cast<char*>(image.GetData()), static_cast<std::streamsize>(width) * height * 3);
    return in ? image : wxImage();
}

void darkColumns(wxImage const& image, int& first, int& last, int threshold) {
    first = -1;
    last = -1;
    for (int x = 0; x < image.GetWidth(); ++x) {
        for (int y = 0; y < image.GetHeight(); ++y) {
            int const sum = image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y);
            // The threshold itself is not dark: with 300, a pixel of (100, 100, 100) is passed
            // over and (99, 100, 100) counts.
            if (sum >= threshold) continue;
            // first is set once, while last moves on with each dark column. One dark pixel settles
            // a column, hence the break.
            if (first == -1) first = x;
            last = x;
            break;
        }
    }
}

} // namespace controlstest
