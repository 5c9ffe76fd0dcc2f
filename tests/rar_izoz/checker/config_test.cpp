// The checker's channel configuration entry without the product parameter
// "configdialog": the channel settings dialog comes up and stores the user's
// choice itself.
#include "checker_support.h"
// After the services' headers: wxWidgets' "_" would hide the locale's lookup.
#include <wx/timer.h>
#include <wx/toplevel.h>
#include "zuvo/gui/controls/Button.h"
#include "zuvo/gui/controls/CheckBox.h"
#include "zuvo/gui/layout/Layout.h"
#include "zuvo/gui/window/Window.h"
#include "zuvo/gui/wx/CoreWindow.h"

namespace {

using checktest::CCheckSetup;
using checktest::storeXml;
using checktest::str;
using izoztest::CTraceCapture;
using rar_izoz::CChannelChecker;
using zuvo::P;

// The toolkit window behind a native top-level window.
zuvo::gui::IWindow* toolkitWindow(wxWindow* native) {
    // The using-declaration makes the base's getFacade nameable here. The pointer taken through
    // SPeek is still a pointer to a member of CCoreWindow, so it can be called on a core window
    // that is no SPeek.
    struct SPeek : zuvo::gui::wx::CCoreWindow {
        using zuvo::gui::wx::CCoreWindow::getFacade;
    };
    auto const facade = &SPeek::getFacade;
    // The core window may sit anywhere in the chain of handlers pushed onto the native window, so
    // the walk starts at the top handler and ends at null.
    for (wxEvtHandler* handler = native->GetEventHandler(); handler; handler = handler->GetNextHandler()) {
        if (auto* core = dynamic_cast<zuvo::gui::wx::CCoreWindow*>(handler)) return (core->*facade)();
    }
    return nullptr;
}

// Gives an empty list when the window is no layout group or has no group with that ID. The
// pointers are borrowed: use them while the dialog is up.
std::vector<zuvo::gui::ICheckBox*> checkBoxes(zuvo::gui::IWindow* window) {
    std::vector<zuvo::gui::ICheckBox*> found;
    auto* root = zuvo::tryCast<zuvo::gui::ILayoutGroup>(window);
    if (!root) return found;
    P<zuvo::gui::ILayoutItem> item = root->findLayoutItemWithID(str("checkboxes"), true);
    auto* group = zuvo::tryCast<zuvo::gui::ILayoutGroup>(item.get());
    if (!group) return found;
    for (int i = 0; i < group->getLayoutItemCount(); ++i) {
        P<zuvo::gui::ILayoutItem> row = group->getLayoutItem(i);
        if (auto* box = zuvo::tryCast<zuvo::gui::ICheckBox>(row.get())) found.push_back(box);
    }
    return found;
}

} // namespace

TEST(ChannelConfiguration, WithoutTheParameterTheDialogRunsAndStoresTheChoice) {
    wintest::startServices();
    CCheckSetup setup({"qlynews"}, "");
    // The news channel permits settings, and the configuration allows them.
    izoztest::writeText(setup.stores.localPath(),
                        storeXml("InfoChannelID_0=\"qlynews\" channel-settings=\"1\"", "<qlynews settings=\"1\"/>"));
    // The store is opened after the file is rewritten, and before the checker is made, so that the
    // checker works on the new settings.
    setup.config()->setValueStore(izoztest::openStore(setup.stores.localPath()),
                                  izoztest::curi(setup.stores.localPath()));
    setup.stores.config->getValueStore()->storeInt(str("channel-settings"), 1);
    P<CChannelChecker> checker = setup.checker();
    CTraceCapture trace;

    // Stays -1 when the dialog was never reached, which tells that case from a dialog without
    // check boxes (0).
    int rows = -1;
    bool pressed = false;
    // doConfig holds this thread until the dialog ends, so the dialog is driven from a timer event
    // that its own event loop delivers.
    wxTimer timer;
    wxLongLong const started = wxGetLocalTimeMillis();
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* native : wxTopLevelWindows) {
            zuvo::gui::IWindow* window = native->IsShown() ? toolkitWindow(native) : nullptr;
            if (window == nullptr) continue;
            P<zuvo::gui::IWindow> ok = window->findChildWithID(str("okButton"), true);
            auto* button = zuvo::tryCast<zuvo::gui::IButton>(ok.get());
            if (button == nullptr) continue;
            // Stopped before the click, so that no later tick presses the button a second time.
            timer.Stop();
            std::vector<zuvo::gui::ICheckBox*> const boxes = checkBoxes(window);
            rows = static_cast<int>(boxes.size());
            if (!boxes.empty()) boxes[0]->setChecked(false);
            pressed = true;
            button->handlersClicked().call(button);
            return;
        }
        // After 20 seconds the shown windows are closed to let doConfig return; pressed is then
        // still false and the test fails instead of hanging.
        if (wxGetLocalTimeMillis() - started > 20000) {
            timer.Stop();
            for (wxWindow* native : wxTopLevelWindows)
                if (native->IsShown()) native->Close();
        }
    });
    timer.Start(50);
    EXPECT_TRUE(checker->doConfig(nullptr));
    // Needed when doConfig returns without a dialog: the handler refers to locals of this test.
    timer.Stop();
    EXPECT_TRUE(pressed) << "no channel settings dialog came up";
    EXPECT_EQ(1, rows);
    EXPECT_EQ("0", setup.userTree().value("/qlynews@Enabled"));
    std::vector<std::string> const lines = checktest::textsOf(*trace.sink, "CChannelChecker");
    EXPECT_TRUE(checktest::contains(lines, "Config dialog finished"));
}
