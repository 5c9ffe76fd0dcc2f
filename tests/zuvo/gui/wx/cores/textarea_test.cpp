// The text area core: its native label, line breaking and the desired height
// in two layout passes.
#include <gtest/gtest.h>
#include <wx/stattext.h>

#include "zuvo/gui/controls/TextArea.h"
#include "zuvo/gui/wx/cores/CoreTextArea.h"
#include "zuvo/gui/wx/cores/CoreTextField.h"
#include "zuvo/gui/wx/Font.h"

#include "controls_support.h"

namespace controlstest {
namespace {

// A label that counts the requests to repaint it.
class CCountingLabel : public wxStaticText {
public:
    CCountingLabel(wxWindow* parent, long style) : wxStaticText(parent, wxID_ANY, wxEmptyString, wxPoint(0, 0),
                                                                wxSize(0, 0), style) {}
    // Refresh is virtual in wxWindow, so calls through a base pointer are counted too. The flags
    // describe the latest call, and whole is true when no rectangle was given. The call is passed
    // on so that the label still repaints.
    void Refresh(bool eraseBackground = true, wxRect const* rect = nullptr) override {
        ++refreshes;
        erased = eraseBackground;
        whole = rect == nullptr;
        wxStaticText::Refresh(eraseBackground, rect);
    }
    int refreshes = 0;
    bool erased = false;
    bool whole = false;
};

// core, label and wxFont are plain pointers that own nothing. wxFont points into the object held
// by font, so the two have to be kept and replaced together.
class TextAreaCore : public ::testing::Test {
protected:
    void SetUp() override {
        area = newObj<CTextArea>(String("aa aa aa"), static_cast<IWindow*>(stage.parent.get()));
        core = coreOf<CCoreTextArea>(area);
        ASSERT_NE(nullptr, core);
        // The cast also checks that the native window really is a static text; otherwise the
        // assertion below ends the set-up.
        label = dynamic_cast<wxStaticText*>(core->getWxWindow());
        ASSERT_NE(nullptr, label);
        font = core->getFont();
        wxFont = cast<IWXFont>(static_cast<IBase const*>(font.get()));
    }
    // Widths are measured at run time instead of being written as pixel numbers, so the
    // expectations hold for whatever font the machine has.
    int width(char const* text) const { return label->GetTextExtent(wxString(text)).GetWidth(); }
    int lines(char const* text, int width) const { return core->calcLineCountFromWidth(String(text), width, wxFont); }
    int lineHeight() const { return label->GetTextExtent(wxT("QAY")).GetHeight(); }

    SControlStage stage;
    P<CTextArea> area;
    CCoreTextArea* core = nullptr;
    wxStaticText* label = nullptr;
    P<IFont> font;
    IWXFont const* wxFont = nullptr;
};

TEST_F(TextAreaCore, MakesALabelWithTheAlignmentInItsCreationStyle) {
    EXPECT_EQ(1001, label->GetId());
    EXPECT_EQ(wxString("aa aa aa"), label->GetLabel());
    // Border bits are left out of the comparison; apart from them, the style has to be exactly the
    // no-autoresize bit, which means left alignment.
    EXPECT_EQ(static_cast<long>(wxST_NO_AUTORESIZE), label->GetWindowStyleFlag() & ~wxBORDER_MASK);
    // These two areas get their alignment and visibility before they have a parent. Their cores
    // are made by addChild below and have to pick up the values then.
    P<CTextArea> centred = newObj<CTextArea>();
    centred->setTextAlign(1);
    P<CTextArea> right = newObj<CTextArea>();
    right->setTextAlign(2);
    right->setVisible(false);
    static_cast<IWindow*>(stage.parent.get())->addChild(centred, nullptr);
    static_cast<IWindow*>(stage.parent.get())->addChild(right, nullptr);
    wxWindow* centredLabel = coreOf<CCoreTextArea>(centred)->getWxWindow();
    wxWindow* rightLabel = coreOf<CCoreTextArea>(right)->getWxWindow();
    // 0x0901 is the two centre bits, 0x0100 and 0x0800, plus 0x0001 for no autoresize. Right
    // alignment is 0x0200 plus the same 0x0001.
    EXPECT_EQ(0x0901, centredLabel->GetWindowStyleFlag() & (AlignBits | wxST_NO_AUTORESIZE));
    EXPECT_EQ(0x0201, rightLabel->GetWindowStyleFlag() & (AlignBits | wxST_NO_AUTORESIZE));
    EXPECT_EQ(1002, centredLabel->GetId());
    EXPECT_TRUE(centredLabel->IsShown());
    EXPECT_FALSE(rightLabel->IsShown());
    EXPECT_EQ(1, coreOf<CCoreTextArea>(centred)->getTextAlign());
    EXPECT_EQ(2, coreOf<CCoreTextArea>(right)->getTextAlign());
}

TEST_F(TextAreaCore, AlignmentRepaintsTheWholeLabelUnlikeTheTextField) {
    P<CTextArea> facade = newObj<CTextArea>();
    facade->setTextAlign(1);
    CCountingLabel* counted = new CCountingLabel(stage.parentNative(), wxST_NO_AUTORESIZE);
    // The core is built by hand around the counting label. Its constructor applies the facade's
    // alignment, which accounts for the first repaint.
    P<CCoreTextArea> areaCore = newObj<CCoreTextArea>(facade.get(), stage.wxSystem(), counted);
    EXPECT_EQ(1, counted->refreshes);
    EXPECT_EQ(1, areaCore->getTextAlign());
    // The unknown value 7 falls back to 0. It follows a 0, so the alignment does not change at
    // that step, yet a repaint is still counted.
    for (int align : {2, 0, 7, 1}) {
        areaCore->setTextAlign(align);
        EXPECT_EQ(align == 7 ? 0 : align, areaCore->getTextAlign());
    }
    // One repaint from the constructor and four from the loop.
    EXPECT_EQ(5, counted->refreshes);
    EXPECT_TRUE(counted->erased);
    EXPECT_TRUE(counted->whole);

    P<CTextField> field = newObj<CTextField>();
    CCountingLabel* fieldLabel = new CCountingLabel(stage.parentNative(), wxST_NO_AUTORESIZE);
    P<CCoreTextField> fieldCore = newObj<CCoreTextField>(field.get(), stage.wxSystem(), fieldLabel);
    fieldCore->setTextAlign(2);
    EXPECT_EQ(2, fieldCore->getTextAlign());
    // Neither making the text field's core nor setting its alignment asks for a repaint, unlike
    // the text area above.
    EXPECT_EQ(0, fieldLabel->refreshes);
}

TEST_F(TextAreaCore, CountsLinesAtBlanksTabsAndLineEnds) {
    int const two = width("aa aa");
    int const narrow = width("aa");
    // Measured separately because a tab need not be as wide as a blank.
    int const twoTabbed = width("aa\taa");
    struct Case {
        char const* text;
        int width;
        int lines;
    };
    // A width of zero or less turns wrapping off. A line may fill the width exactly: at two, "aa
    // aa" fits and gives 2 lines, one pixel less gives 3. A word too wide for the line is never
    // split, and a hyphen is no place to break. CR LF counts as one line end but LF CR as two,
    // hence 3 lines for "aa\n\rbb". A line end at the very end opens no further line, so "aa\n"
    // has 1 line and "aa\n\n" has 2.
    Case const cases[] = {
        {"", 100, 1},
        {"", 0, 1},
        {"aa aa aa", 0, 1},
        {"aa aa aa", -5, 1},
        {"aa aa aa", 10000, 1},
        {"aa aa aa", two, 2},
        {"aa aa aa", two - 1, 3},
        {"aaaaaaaaaaaaaaaaaaaaaaaa", narrow, 1},
        {"aaaaaaaaaaaa bbbbbbbbbbbb cccccccccccc", narrow, 3},
        {"aa\r\nbb", 10000, 2},
        {"aa\n\rbb", 10000, 3},
        {"aa\rbb", 10000, 2},
        {"aa\n", 10000, 1},
        {"aa\n\n", 10000, 2},
        {"\n", 10000, 1},
        {"aa\taa\taa", twoTabbed, 2},
        {"aa\taa\taa", twoTabbed - 1, 3},
        {"aa\taa\taa", narrow, 3},
        {"aa\taa\taa", 10000, 1},
        {"a-b-c-d-e-f", narrow, 1},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(c.lines, lines(c.text, c.width)) << '"' << c.text << "\" at " << c.width;
    }
}

TEST_F(TextAreaCore, FindsTheLineEndAndTheNextStart) {
    int const two = width("aa aa");
    struct Case {
        wchar_t const* text;
        int width;
        int lineEnd;
        int nextStart;
    };
    // lineEnd is the index just past the line's last character, nextStart the index after the
    // break. In "aa aa aa" at two the line is 0 to 4, so the results are 5 and 6. One blank is
    // swallowed per break: "aa  aa" keeps its first blank and gives 3 and 4. For a text that ends
    // without a break, nextStart lies one past the length, as in 2 and 3 for "aa".
    Case const cases[] = {
        {L"aa aa aa", two, 5, 6},   {L"aa aa aa", two - 1, 2, 3}, {L"aa\r\nbb", 10000, 2, 4},
        {L"aa\n\rbb", 10000, 2, 3}, {L"aa", 10000, 2, 3},         {L"aaaaaaaaaaaa bb", 1, 12, 13},
        {L"aa  aa", two, 3, 4},
    };
    for (Case const& c : cases) {
        int lineEnd = 0, nextStart = 0;
        int const length = static_cast<int>(std::wcslen(c.text));
        core->findLineEnd(lineEnd, nextStart, c.text, length, wxFont, c.width);
        EXPECT_EQ(c.lineEnd, lineEnd) << wxString(c.text).ToStdString() << " at " << c.width;
        EXPECT_EQ(c.nextStart, nextStart) << wxString(c.text).ToStdString() << " at " << c.width;
    }
}

TEST_F(TextAreaCore, HeightIsLinesTimesTheHeightOfQAY) {
    int const two = width("aa aa");
    // With a line height of zero the products below would agree whatever the line count.
    ASSERT_GT(lineHeight(), 0);
    EXPECT_EQ(2 * lineHeight(), core->calcHeightFromWidth(String("aa aa aa"), two, wxFont));
    // Without a font argument the result has to match the one for the core's own font. An empty
    // text still takes up one line.
    EXPECT_EQ(3 * lineHeight(), core->calcHeightFromWidth(String("aa aa aa"), two - 1));
    EXPECT_EQ(lineHeight(), core->calcHeightFromWidth(String(""), 0));
}

TEST_F(TextAreaCore, TakesTwoLayoutPassesAndRecomputesForANewWidth) {
    int const two = width("aa aa");
    // Type 2 has no size of its own: it answers -1, -1 as final before, during and after a layout.
    EXPECT_EQ(CLayoutSize(-1, -1, true, true), core->layoutGetDesiredSize(2));

    // Starts a layout in which the height is open. It depends on the width, which is not known
    // yet, so the first pass settles the width alone, at 0.
    core->layoutBegin();
    for (int type : {0, 1}) {
        CLayoutSize const first = core->layoutGetDesiredSize(type);
        EXPECT_EQ(0, first.width) << type;
        EXPECT_TRUE(first.widthFinal) << type;
        EXPECT_FALSE(first.heightFinal) << type;
    }
    // The third argument says whether the width is final. While it is not, no height can be worked
    // out and no further pass is asked for.
    core->setCurrentLayoutSize(CLayoutSize(two, 0, false, false));
    EXPECT_FALSE(core->layoutContinue(false)) << "no settled width yet";
    core->setCurrentLayoutSize(CLayoutSize(two, 0, true, true));
    // True requests a second pass now that the width is settled. The call after it has to be
    // false, or the layout would go on without end.
    EXPECT_TRUE(core->layoutContinue(false));
    EXPECT_FALSE(core->layoutContinue(false));
    for (int type : {0, 1}) {
        EXPECT_EQ(CLayoutSize(0, 2 * lineHeight(), true, true), core->layoutGetDesiredSize(type)) << type;
    }
    EXPECT_EQ(CLayoutSize(-1, -1, true, true), core->layoutGetDesiredSize(2));

    // A new width: no further pass, but the next request measures anew.
    core->setCurrentLayoutSize(CLayoutSize(two - 1, 0, true, true));
    EXPECT_FALSE(core->layoutContinue(false));
    EXPECT_EQ(CLayoutSize(0, 3 * lineHeight(), true, true), core->layoutGetDesiredSize(0));
    EXPECT_EQ(CLayoutSize(0, 3 * lineHeight(), true, true), core->layoutGetDesiredSize(1));

    // The same width keeps the cached height, even for a new text.
    area->setText(String("aa"));
    EXPECT_FALSE(core->layoutContinue(false));
    EXPECT_EQ(3 * lineHeight(), core->layoutGetDesiredSize(0).height);
    // The next layout measures the new text.
    core->layoutBegin();
    core->setCurrentLayoutSize(CLayoutSize(two - 1, 0, true, true));
    // layoutBegin has opened the height again, so a further pass is requested although the width
    // is the same as before.
    EXPECT_TRUE(core->layoutContinue(false));
    EXPECT_EQ(CLayoutSize(0, lineHeight(), true, true), core->layoutGetDesiredSize(0));
}

TEST_F(TextAreaCore, AFacadeLayoutGivesTheHeightForItsWidth) {
    int const two = width("aa aa");
    // The height of 5 is there to be ignored: the desired height comes from the width alone, here
    // two lines.
    area->setSize(CSize(two, 5));
    area->doLayout();
    EXPECT_EQ(2 * lineHeight(), area->layoutGetDesiredSize(1).height);
    EXPECT_TRUE(area->layoutGetDesiredSize(1).heightFinal);
    EXPECT_EQ(0, area->layoutGetDesiredSize(0).width);
}

} // namespace
} // namespace controlstest
