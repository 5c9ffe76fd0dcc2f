// The edit field core: the text in the control, read-only state, the text
// change listeners for typed and pasted text, and the desired sizes.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include "zuvo/gui/drawing/Font.h"

#include "cores_support.h"

namespace corestest {
namespace {

// Drives the field from its two ends: the tests act on the facade or on the native control, then
// compare the text on both sides and the names the listeners wrote to the log. make() has to run
// first, since it creates the field, lets the test prepare it, and links it to the stage's frame
// so that its core and native control can be looked up. The log keeps names in the order of the
// calls, so it shows who was told as well as who came first.
struct EditFieldCore : ::testing::Test {
    // A field of the text, with what the test sets up before it is linked.
    void make(char const* initial, std::function<void(CEditField*)> before = nullptr) {
        field = newObj<CEditField>(String(initial), nullptr);
        if (before) before(field.get());
        stage.frame->addChild(field);
        field->setRect(CRect(20, 30, 200, 30));
        core = coreOf<CCoreEditField>(field.get());
        ASSERT_NE(nullptr, core);
        native = dynamic_cast<wxTextCtrl*>(core->getWxWindow());
        ASSERT_NE(nullptr, native);
    }
    int changes(std::string const& name) const { return static_cast<int>(std::count(log.begin(), log.end(), name)); }

    SCoreStage stage;
    P<CEditField> field;
    CCoreEditField* core = nullptr;
    // Like the core, a plain pointer that keeps nothing alive: it must not be used once the field
    // has been dropped.
    wxTextCtrl* native = nullptr;
    Log log;
};

TEST_F(EditFieldCore, TheInitialTextAndProgramTextsShowAndTellNobody) {
    P<CListener> early = newObj<CListener>(&log, "early");
    // Added before the field has a core, so the empty log below covers putting in the initial text
    // as well as the later setText().
    make("hello", [&](CEditField* f) { f->addTextChangeListenerStrong(early); });
    pump(30);
    EXPECT_EQ("hello", native->GetValue().ToStdString());
    EXPECT_EQ("hello", text(core->getText()));
    field->setText(String("changed by the program"));
    pump(30);
    EXPECT_EQ("changed by the program", native->GetValue().ToStdString());
    EXPECT_TRUE(log.empty());
    // A change that the control itself reports is told, whoever made it.
    native->SetValue(wxT("reported"));
    // No pump in between: the listener is told before SetValue() returns.
    EXPECT_EQ((Log{"early"}), log);
    EXPECT_EQ(static_cast<IBase*>(static_cast<IEditField*>(field.get())), early->sources.at(0));
}

TEST_F(EditFieldCore, ReadOnlyStateFromTheFacadeAndLater) {
    // Set while there is no core yet, so the core must take the state from the facade when it is
    // made. The later calls change a core that exists.
    make("", [](CEditField* f) { f->setReadOnly(true); });
    EXPECT_FALSE(native->IsEditable());
    field->setReadOnly(false);
    EXPECT_TRUE(native->IsEditable());
    field->setReadOnly(true);
    EXPECT_FALSE(native->IsEditable());
}

TEST_F(EditFieldCore, TypedAndPastedTextTellsTheListenerAddedLastFirst) {
    if (!hasXdotool()) GTEST_SKIP() << "xdotool is missing";
    make("");
    P<CListener> a = newObj<CListener>(&log, "A"), b = newObj<CListener>(&log, "B");
    field->addTextChangeListenerStrong(a);
    field->addTextChangeListenerWeak(b);
    ASSERT_TRUE(stage.show());
    field->fetchFocus();
    // The typed keys go to the window with the focus, so typing must wait until the control has
    // it.
    ASSERT_TRUE(waitUntil([&] { return wxWindow::FindFocus() == native; }));
    pump(30);

    ASSERT_EQ(0, xdotool({"type", "--delay", "20", "ab"}));
    // Two characters for two listeners make four entries. The pump afterwards gives a surplus
    // notification time to arrive before the exact comparison.
    ASSERT_TRUE(waitUntil([&] { return log.size() >= 4; }));
    pump(50);
    EXPECT_EQ((Log{"B", "A", "B", "A"}), log);
    EXPECT_EQ("ab", native->GetValue().ToStdString());
    EXPECT_EQ("ab", text(field->getText()));

    log.clear();
    {
        // The clipboard is open only within this block, so it is closed again before the field
        // pastes. SetData() takes over the data object.
        wxClipboardLocker locker;
        ASSERT_TRUE(wxTheClipboard->SetData(new wxTextDataObject(wxT("xy"))));
    }
    field->pasteFromClipboard();
    ASSERT_TRUE(waitUntil([&] { return native->GetValue() == wxT("abxy"); }));
    pump(30);
    ASSERT_FALSE(log.empty());
    // How many changes one paste reports is left open; both listeners must only have heard of the
    // same number, B first.
    EXPECT_EQ(changes("A"), changes("B"));
    EXPECT_EQ("B", log.front());
    EXPECT_EQ("abxy", text(core->getText()));
    field->removeTextChangeListener(b);
    wxTheClipboard->Clear();
}

TEST_F(EditFieldCore, AListenerMayDropTheFieldWhileTheOthersAreStillTold) {
    make("");
    P<CListener> a = newObj<CListener>(&log, "A"), b = newObj<CListener>(&log, "B");
    field->addTextChangeListenerStrong(a);
    field->addTextChangeListenerStrong(b);
    // Runs inside SetValue() and gives up both the frame's and the fixture's hold on the field. A
    // comes after B in the order, so its entry shows that the round of calls outlives the field.
    b->action = [this] {
        stage.frame->removeChild(field);
        field = nullptr;
    };
    native->SetValue(wxT("x"));
    EXPECT_EQ((Log{"B", "A"}), log);
    EXPECT_TRUE(field.isNull());
    pump(50);
    // Looked at after a pump, so the native control may go later than the facade.
    EXPECT_TRUE(stage.native()->GetChildren().empty());
}

TEST_F(EditFieldCore, DesiredSizesAreTheExtentOfThreeEmsOrOfTheTextWithTheFieldFrame) {
    make("");
    P<IFont> font = core->getFont();
    int const lineHeight = font->getAscent() + font->getDescent();
    int const ems = native->GetTextExtent(wxT("MMM")).x;
    ASSERT_GT(ems, 0);
    // The margins of 18 and 10 below are for a platform that has no such edge metric, which
    // wxWidgets reports as -1.
    ASSERT_EQ(-1, wxSystemSettings::GetMetric(wxSYS_EDGE_Y));
    // With an extent of 30 for the three letters and a line height of 15, the minimum is 48 by 25.
    CLayoutSize const minimum(ems + 18, lineHeight + 10, true, true);
    EXPECT_EQ(minimum, core->layoutGetDesiredSize(0));
    EXPECT_EQ(minimum, core->layoutGetDesiredSize(1));
    EXPECT_EQ(CLayoutSize(-1, -1, true, true), core->layoutGetDesiredSize(2));

    field->setText(String("a much longer text than three ems"));
    int const wide = native->GetTextExtent(wxT("a much longer text than three ems")).x;
    // Type 0 ignores the text, while type 1 grows with it: a text 210 wide asks for 228. The
    // height is one line in both.
    EXPECT_EQ(minimum, core->layoutGetDesiredSize(0));
    EXPECT_EQ(CLayoutSize(wide + 18, lineHeight + 10, true, true), core->layoutGetDesiredSize(1));
}

} // namespace
} // namespace corestest
