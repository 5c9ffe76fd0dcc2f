// The modal frame window core: the dialog's style, parent and colour, the
// modal run ended by the close box, by the program and refused by a listener,
// the dialog hidden before its run and the owner held by the core.
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/settings.h>

#include "zuvo/core/Errors.h"

#include "cores_support.h"

namespace corestest {
namespace {

// wxDialog::Create adds tab traversal to every dialog.
long const TabTraversal = 0x00080000;

P<CModalFrameWindow> newDialog(SCoreStage& stage, int32_t style, char const* title) {
    return newObj<CModalFrameWindow>(style, String(title), nil, nil, asSystem(stage.system.get()));
}

CCoreModalFrameWindow* modalCore(IWindow* dialog) {
    return coreOf<CCoreModalFrameWindow>(dialog);
}

wxDialog* nativeDialog(IWindow* dialog) {
    CCoreModalFrameWindow* core = modalCore(dialog);
    return core ? dynamic_cast<wxDialog*>(core->getWxWindow()) : nullptr;
}

// A close through the dialog's close box, once its run has begun.
void closeWhenModal(wxDialog* dialog) {
    wxTheApp->CallAfter([dialog] {
        if (!dialog->IsModal()) return;
        wxCloseEvent event(wxEVT_CLOSE_WINDOW, dialog->GetId());
        event.SetEventObject(dialog);
        event.SetCanVeto(true);
        dialog->HandleWindowEvent(event);
    });
}

TEST(ModalCore, TheDialogIsStyledAsAFrame) {
    SCoreStage stage;
    // The resizing bits (0x640) follow the frame's setting after the style.
    struct Case {
        int32_t style;
        bool resizable;
        long expected;
    } const cases[] = {{1, false, 0x00600000}, {0, true, 0x20401E40}, {2, true, 0x20401E40}, {1, true, 0x00600640}};
    for (Case const& c : cases) {
        P<CModalFrameWindow> dialog = newDialog(stage, c.style, "styled");
        dialog->setResizable(c.resizable);
        dialog->setOwnerWindow(nullptr);
        wxDialog* native = nativeDialog(dialog.get());
        ASSERT_NE(nullptr, native);
        EXPECT_EQ(c.expected, native->GetWindowStyleFlag() & ~TabTraversal) << c.style;
        EXPECT_EQ(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE), native->GetBackgroundColour());
        EXPECT_FALSE(native->GetAutoLayout());
        EXPECT_EQ(nullptr, native->GetParent());
        EXPECT_LT(native->GetId(), 0);
        EXPECT_FALSE(native->IsShown());
    }
    // The owner's native window is the dialog's parent.
    P<CModalFrameWindow> owned = newDialog(stage, 0, "owned");
    owned->setOwnerWindow(stage.frame);
    EXPECT_EQ(static_cast<wxWindow*>(stage.native()), nativeDialog(owned.get())->GetParent());
    // The title is the dialog's.
    owned->setText(String("titled"));
    EXPECT_EQ("titled", nativeDialog(owned.get())->GetTitle());
}

struct ModalRun : ::testing::Test {
    void SetUp() override {
        dialog = newDialog(stage, 0, "modal");
        for (char const* name : {"A", "B"}) {
            listeners.push_back(newObj<CListener>(&log, name));
            dialog->addFrameWindowListenerStrong(listeners.back());
        }
        native = nativeDialog(dialog.get());
        ASSERT_NE(nullptr, native);
    }

    SCoreStage stage;
    P<CModalFrameWindow> dialog;
    std::vector<P<CListener>> listeners;
    Log log;
    wxDialog* native = nullptr;
};

TEST_F(ModalRun, TheCloseBoxEndsTheRunWithTheCloseResult) {
    closeWhenModal(native);
    EXPECT_EQ(0, dialog->doModal());
    EXPECT_EQ((Log{"B?", "A?", "B!", "A!"}), log);
    EXPECT_FALSE(native->IsShown());

    // Run again, with a result of its own.
    log.clear();
    dialog->setCloseModalResult(7);
    closeWhenModal(native);
    EXPECT_EQ(7, dialog->doModal());
    EXPECT_EQ((Log{"B?", "A?", "B!", "A!"}), log);
    // The dialog stays for another run.
    EXPECT_EQ(native, nativeDialog(dialog.get()));
}

TEST_F(ModalRun, TheProgramEndsTheRunWithItsResultAskingNobody) {
    wxTheApp->CallAfter([this] { dialog->endModal(5); });
    EXPECT_EQ(5, dialog->doModal());
    EXPECT_TRUE(log.empty());
    // Outside a run nothing happens.
    dialog->endModal(9);
    EXPECT_FALSE(native->IsModal());
}

// Two handlers of one click: the code of the last call is the run's.
TEST_F(ModalRun, TheLastEndBeforeTheRunReturnsDecidesTheResult) {
    wxTheApp->CallAfter([this] {
        dialog->endModal(3);
        dialog->endModal(0);
    });
    EXPECT_EQ(0, dialog->doModal());
    // Once the run has returned a late call changes nothing for the next one.
    dialog->endModal(8);
    wxTheApp->CallAfter([this] { dialog->endModal(4); });
    EXPECT_EQ(4, dialog->doModal());
}

TEST_F(ModalRun, ARefusedCloseKeepsTheDialogOpenAndModal) {
    listeners[1]->refuse = true;
    bool stillModal = false;
    bool stillShown = false;
    closeWhenModal(native);
    wxTheApp->CallAfter([&] {
        // After the refused close.
        wxTheApp->CallAfter([&] {
            stillModal = native->IsModal();
            stillShown = native->IsShown();
            dialog->endModal(3);
        });
    });
    EXPECT_EQ(3, dialog->doModal());
    EXPECT_TRUE(stillModal);
    EXPECT_TRUE(stillShown);
    EXPECT_EQ((Log{"B?"}), log);
}

TEST_F(ModalRun, AShownDialogIsHiddenBeforeItsRun) {
    // Kept by the handler: wxWidgets may report the last show after the test.
    auto kept = std::make_shared<std::vector<bool>>();
    std::vector<bool>& shows = *kept;
    native->Bind(wxEVT_SHOW, [kept](wxShowEvent& event) {
        kept->push_back(event.IsShown());
        event.Skip();
    });
    dialog->setVisible(true);
    ASSERT_EQ((std::vector<bool>{true}), shows);
    shows.clear();
    wxTheApp->CallAfter([this] { dialog->endModal(1); });
    EXPECT_EQ(1, dialog->doModal());
    ASSERT_GE(shows.size(), 2u);
    EXPECT_FALSE(shows[0]);
    EXPECT_TRUE(shows[1]);
    // Shown before, shown after.
    EXPECT_TRUE(dialog->isVisible());
}

TEST(ModalCore, WithItsDialogGoneTheRunAnswersZero) {
    SCoreStage stage;
    P<CModalFrameWindow> dialog = newDialog(stage, 0, "gone");
    wxDialog* native = nativeDialog(dialog.get());
    native->Destroy();
    pump(50);
    ASSERT_EQ(nullptr, modalCore(dialog.get())->getWxWindow());
    EXPECT_EQ(0, dialog->doModal());
    dialog->endModal(4);
}

TEST(ModalCore, TheCoreHoldsTheOwnerForItsWholeLife) {
    SCoreStage stage;
    P<CFrameWindow> owner = newObj<CFrameWindow>(0, String("owner"), nil, nil, asSystem(stage.system.get()));
    int const alone = owner->getRefCount();
    P<CFrameWindow> frame = newObj<CFrameWindow>(0, String("frame"), nil, nil, asSystem(stage.system.get()));
    frame->setOwnerWindow(owner);
    int const byFrame = owner->getRefCount() - alone;
    P<CModalFrameWindow> dialog = newDialog(stage, 0, "dialog");
    dialog->setOwnerWindow(owner);
    int const byDialog = owner->getRefCount() - alone - byFrame;
    // The facade's hold and the core's.
    EXPECT_EQ(byFrame + 1, byDialog);
    P<IBase> core = dialog->getNativeWindow();
    dialog->setOwnerWindow(nullptr);
    // The core of the earlier link still holds it.
    EXPECT_EQ(alone + byFrame + 1, owner->getRefCount());
    core = nullptr;
    EXPECT_EQ(alone + byFrame, owner->getRefCount());
}

TEST(ModalCore, TheFactoryMakesModalCores) {
    SCoreStage stage;
    P<CModalFrameWindow> dialog = newDialog(stage, 0, "made");
    P<CCoreModalFrameWindowFactory> factory = newObj<CCoreModalFrameWindowFactory>(stage.system.get());
    P<ICoreModalFrameWindow> core = factory->createCoreModalFrameWindow(dialog.get(), nil);
    ASSERT_FALSE(core.isNull());
    CCoreModalFrameWindow* made = dynamic_cast<CCoreModalFrameWindow*>(core.get());
    ASSERT_NE(nullptr, made);
    EXPECT_NE(nullptr, dynamic_cast<wxDialog*>(made->getWxWindow()));
    EXPECT_NE(static_cast<IBase*>(core.get()), P<IBase>(dialog->getNativeWindow()).get());
}

} // namespace
} // namespace corestest
