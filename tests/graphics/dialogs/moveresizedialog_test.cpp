// The move and resize dialog: layout and texts, values in the user's unit and
// decimal mark, clamping, and the ways out that keep the rectangle.
#include <gtest/gtest.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "graphics/dialogs/MoveResizeDialog.h"
#include "graphics/dialogs/DialogTools.h"

using graphics::SRect;
using graphics::components::CMoveResizeDialog;

namespace {

// Fills the fields of a real dialog and reads back the rectangle in millimetres, either by calling
// Load and Save directly or by running DoModal while a script types and leaves through ClickOk or
// Close. This holder owns the dialog: wxWidgets top-level windows live on the heap and are
// released with Destroy, not delete. Tests that depend on the unit or the decimal mark set the
// locale before making the holder, so it is in force when the dialog is built and until it is
// destroyed.
struct SMoveResizeDialog {
    CMoveResizeDialog* dialog = new CMoveResizeDialog(nullptr);
    ~SMoveResizeDialog() { dialog->Destroy(); }
};

// The value of how picks the way out: 0 presses the cancel button, 1 sends Escape, anything else
// closes the window. The events are processed at once, without going through the event queue.
void Close(wxDialog* dialog, int how) {
    if (how == 0) {
        wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
        click.SetEventObject(dialog->FindWindow(wxID_CANCEL));
        dialog->FindWindow(wxID_CANCEL)->GetEventHandler()->ProcessEvent(click);
    } else if (how == 1) {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_ESCAPE;
        key.SetEventObject(dialog);
        dialog->GetEventHandler()->ProcessEvent(key);
    } else {
        dialog->Close();
    }
}

// The click is handed to the button's own handler; being a command event, it travels on to the
// dialog when the button does not handle it.
void ClickOk(wxDialog* dialog) {
    wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
    click.SetEventObject(dialog->FindWindow(wxID_OK));
    dialog->FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(click);
}

TEST(MoveResizeDialog, HasItsTitleSizeAndTexts) {
    SMoveResizeDialog d;
    EXPECT_EQ("Move or Resize", d.dialog->GetTitle());
    EXPECT_EQ(wxSize(359, 191), d.dialog->GetSize());
    EXPECT_EQ("Define position and size", d.dialog->GetHeaderLabel()->GetLabel());
    EXPECT_EQ("OK", d.dialog->FindWindow(wxID_OK)->GetLabel());
    EXPECT_EQ("Abort", d.dialog->FindWindow(wxID_CANCEL)->GetLabel());
    // Rows run from 0 to 3; the index just past them gives null.
    EXPECT_EQ(nullptr, d.dialog->GetField(4));
    for (int row = 0; row < 4; ++row) EXPECT_EQ(60, d.dialog->GetField(row)->GetSize().x);
    EXPECT_EQ(0, d.dialog->GetWindowStyleFlag() & wxRESIZE_BORDER);
}

TEST(MoveResizeDialog, ShowsAndReadsCentimetresWithTheUsersDecimalMark) {
    graphicstest::CScopedLocale locale("de_DE.UTF-8");
    SMoveResizeDialog d;
    // The rectangle is in millimetres, so 12.5 shows as 1,25 cm with two decimals.
    SRect rect(12.5, 0, 100, 999.0);
    d.dialog->Load(rect);
    EXPECT_EQ("1,25", d.dialog->GetField(0)->GetValue());
    EXPECT_EQ("0,00", d.dialog->GetField(1)->GetValue());
    EXPECT_EQ("10,00", d.dialog->GetField(2)->GetValue());
    for (int row = 0; row < 4; ++row) EXPECT_EQ("cm", d.dialog->GetUnitLabel(row)->GetLabel());

    // Both marks are read: "3,5" and "3.5" are 3.5 cm, 35 mm. "1000" is held at 999 cm, so 9990
    // mm; negative, unreadable and empty texts give 0.
    struct SCase {
        char const* text;
        double mm;
    } const cases[] = {{"3,5", 35}, {"3.5", 35}, {"1000", 9990}, {"-4", 0}, {"abc", 0}, {"", 0}, {"0", 0}};
    for (SCase const& c : cases) {
        d.dialog->GetField(2)->ChangeValue(c.text);
        SRect out;
        d.dialog->Save(out);
        EXPECT_DOUBLE_EQ(c.mm, out.width) << c.text;
    }
}

TEST(MoveResizeDialog, ShowsAndReadsInchesWhereTheLocaleIsNotMetric) {
    graphicstest::CScopedLocale locale("en_US.UTF-8");
    SMoveResizeDialog d;
    SRect rect(25.4, 0, 0, 0);
    d.dialog->Load(rect);
    EXPECT_EQ("1.000", d.dialog->GetField(0)->GetValue());
    EXPECT_EQ("inches", d.dialog->GetUnitLabel(0)->GetLabel());
    // The limit is 999 here too, but in inches: 999 × 25.4 = 25374.6 mm. A digit after a letter
    // does not count, so "x1" gives 0.
    struct SCase {
        char const* text;
        double mm;
    } const cases[] = {{"2", 50.8}, {"1500", 25374.6}, {"-1", 0}, {"x1", 0}};
    for (SCase const& c : cases) {
        d.dialog->GetField(3)->ChangeValue(c.text);
        SRect out;
        d.dialog->Save(out);
        EXPECT_NEAR(c.mm, out.height, 1e-9) << c.text;
    }
}

TEST(MoveResizeDialog, OkWritesTheTypedValuesBack) {
    graphicstest::CScopedLocale locale("de_DE.UTF-8");
    dialogtest::CPointerLock lock;
    SMoveResizeDialog d;
    SRect rect(10, 20, 30, 40);
    // The script has to exist before DoModal, which does not return until the dialog ends. The
    // first function acts while the dialog is up; the second can only end it, with a code other
    // than OK.
    dialogtest::CModalScript script(
        d.dialog,
        [&] {
            EXPECT_TRUE(dialogtest::Screenshot(d.dialog, "move-resize").IsOk());
            d.dialog->GetField(0)->ChangeValue("3,5");
            d.dialog->GetField(3)->ChangeValue("abc");
            ClickOk(d.dialog);
        },
        [&] { d.dialog->EndModal(wxID_ABORT); });
    EXPECT_TRUE(d.dialog->DoModal(rect));
    EXPECT_TRUE(script.Ran());
    EXPECT_FALSE(script.TimedOut());
    // Rows 0 and 3 were typed into; the two between come back from the texts that were loaded, 2
    // and 3 cm.
    EXPECT_DOUBLE_EQ(35, rect.x);
    EXPECT_DOUBLE_EQ(20, rect.y);
    EXPECT_DOUBLE_EQ(30, rect.width);
    EXPECT_DOUBLE_EQ(0, rect.height);
}

TEST(MoveResizeDialog, AbortEscapeAndTheCloseBoxKeepTheRectangle) {
    graphicstest::CScopedLocale locale("de_DE.UTF-8");
    for (int how = 0; how < 3; ++how) {
        SMoveResizeDialog d;
        SRect rect(10, 20, 30, 40);
        dialogtest::CModalScript script(
            d.dialog,
            [&] {
                // A 7 would be read as 70 mm, which differs from the four starting values, so a
                // single value written back would show.
                for (int row = 0; row < 4; ++row) d.dialog->GetField(row)->ChangeValue("7");
                Close(d.dialog, how);
            },
            [&] { d.dialog->EndModal(wxID_OK); });
        // The script's second function ends with wxID_OK, the very result ruled out here.
        EXPECT_FALSE(d.dialog->DoModal(rect)) << how;
        EXPECT_TRUE(script.Ran());
        EXPECT_FALSE(script.TimedOut());
        EXPECT_DOUBLE_EQ(10, rect.x);
        EXPECT_DOUBLE_EQ(20, rect.y);
        EXPECT_DOUBLE_EQ(30, rect.width);
        EXPECT_DOUBLE_EQ(40, rect.height);
    }
}

} // namespace
