// The text field core: its native label, the alignment in the label's style,
// the desired sizes, what the alignment looks like on the screen.
#include <gtest/gtest.h>
#include <wx/stattext.h>

#include "zuvo/containers/ValueList.h"
#include "zuvo/gui/controls/TextField.h"
#include "zuvo/gui/wx/cores/CoreTextField.h"
#include "zuvo/gui/wx/Font.h"

#include "controls_support.h"

namespace controlstest {
namespace {

// Fields made with makeField get their parent in the constructor and so have a core at once. A
// field made without a parent has none until addChild, and some tests use that gap to set values
// first.
class TextFieldCore : public ::testing::Test {
protected:
    P<CTextField> makeField(char const* text) {
        return newObj<CTextField>(String(text), static_cast<IWindow*>(stage.parent.get()));
    }
    // Gives null when the window has no core or when its native window is not a static text, so an
    // assertion on the result covers both.
    static wxStaticText* labelOf(IWindow* window) {
        CCoreTextField* core = coreOf<CCoreTextField>(window);
        return core ? dynamic_cast<wxStaticText*>(core->getWxWindow()) : nullptr;
    }

    SControlStage stage;
};

TEST_F(TextFieldCore, MakesAnEmptyLabelWithTheNextChildIDsOfAFreshParent) {
    ASSERT_TRUE(stage.shown);
    P<CTextField> first = makeField("");
    P<CTextField> second = makeField("Second");
    wxStaticText* label = labelOf(first);
    ASSERT_NE(nullptr, label);
    ASSERT_NE(nullptr, labelOf(second));
    // Exactly two children means that a field brings one native window and no helper windows.
    wxWindowList const& children = stage.parentNative()->GetChildren();
    ASSERT_EQ(2u, children.size());
    EXPECT_EQ(label, children.front());
    // The numbers hold because the fixture builds a new stage for every test; another child made
    // earlier in the same parent would shift them.
    EXPECT_EQ(1001, label->GetId());
    EXPECT_EQ(1002, labelOf(second)->GetId());
    EXPECT_EQ(wxString(), label->GetLabel());
    EXPECT_EQ(wxString("Second"), labelOf(second)->GetLabel());
    EXPECT_EQ(wxPoint(0, 0), label->GetPosition());
    // No rectangle has been set on the field, so the label stays at zero size whatever its text.
    EXPECT_EQ(wxSize(0, 0), label->GetSize());
    EXPECT_EQ(static_cast<long>(wxST_NO_AUTORESIZE), label->GetWindowStyleFlag() & ~wxBORDER_MASK);
    EXPECT_EQ(0, label->GetWindowStyleFlag() & (AlignBits | wxALIGN_BOTTOM));
    EXPECT_TRUE(label->IsShown());
}

TEST_F(TextFieldCore, AHiddenFieldGetsAHiddenLabel) {
    P<CTextField> field = newObj<CTextField>();
    // Hidden while there is no core yet, so the core has to read the visibility from the facade
    // when addChild makes it.
    field->setVisible(false);
    static_cast<IWindow*>(stage.parent.get())->addChild(field, nullptr);
    ASSERT_NE(nullptr, labelOf(field));
    EXPECT_FALSE(labelOf(field)->IsShown());
}

TEST_F(TextFieldCore, AlignmentLivesInTheStyleBits) {
    P<CTextField> field = makeField("Text");
    CCoreTextField* core = coreOf<CCoreTextField>(field);
    ASSERT_NE(nullptr, core);
    wxStaticText* label = labelOf(field);
    struct Case {
        int align;
        long bits;
        int readBack;
    };
    // The cases run on one field, so each starts from the bits the previous one left: going from 1
    // to 2 has to clear 0x0900, and going from 2 to 0 has to clear 0x0200. Values outside 0 to 2
    // count as left, bits 0.
    Case const cases[] = {{1, 0x0900, 1}, {2, 0x0200, 2}, {0, 0, 0}, {7, 0, 0}, {-1, 0, 0}, {1, 0x0900, 1}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.align);
        // Set through the facade and read back from the core and the label, so the way between
        // them is tested as well.
        field->setTextAlign(c.align);
        EXPECT_EQ(c.bits, label->GetWindowStyleFlag() & AlignBits);
        EXPECT_EQ(c.readBack, core->getTextAlign());
        EXPECT_NE(0, label->GetWindowStyleFlag() & wxST_NO_AUTORESIZE);
    }
}

TEST_F(TextFieldCore, CentreToRightClearsBothCentreBitsAndOtherBitsSurvive) {
    P<CTextField> field = makeField("Text");
    CCoreTextField* core = coreOf<CCoreTextField>(field);
    wxStaticText* label = labelOf(field);
    // The bottom bit is not part of the horizontal alignment, and setTextAlign has to leave it
    // alone.
    label->SetWindowStyleFlag(label->GetWindowStyleFlag() | wxALIGN_BOTTOM);
    core->setTextAlign(1);
    core->setTextAlign(2);
    // A centre bit left over from the first call would show up here beside the right and bottom
    // bits.
    EXPECT_EQ(static_cast<long>(wxALIGN_RIGHT | wxALIGN_BOTTOM),
              label->GetWindowStyleFlag() & (AlignBits | wxALIGN_BOTTOM));
    for (int align : {0, 1, 2, 5}) {
        core->setTextAlign(align);
        EXPECT_NE(0, label->GetWindowStyleFlag() & wxALIGN_BOTTOM) << align;
    }
}

TEST_F(TextFieldCore, OneCentreBitAloneReadsAsLeft) {
    P<CTextField> field = makeField("Text");
    CCoreTextField* core = coreOf<CCoreTextField>(field);
    wxStaticText* label = labelOf(field);
    // Centring is written as two bits, and one of them alone is not read as centred. With the
    // right bit set as well, the stray centre bit is ignored and 2 comes back.
    label->SetWindowStyleFlag(wxST_NO_AUTORESIZE | wxALIGN_CENTRE_HORIZONTAL);
    EXPECT_EQ(0, core->getTextAlign());
    label->SetWindowStyleFlag(wxST_NO_AUTORESIZE | wxALIGN_CENTRE_VERTICAL | wxALIGN_RIGHT);
    EXPECT_EQ(2, core->getTextAlign());
}

TEST_F(TextFieldCore, TheFacadesAlignmentIsAppliedWhenTheCoreIsMade) {
    P<CTextField> field = newObj<CTextField>();
    // There is no core at this point, so the facade has to keep the value until addChild makes
    // one.
    field->setTextAlign(2);
    static_cast<IWindow*>(stage.parent.get())->addChild(field, nullptr);
    ASSERT_NE(nullptr, labelOf(field));
    EXPECT_EQ(0x0200, labelOf(field)->GetWindowStyleFlag() & AlignBits);
    EXPECT_EQ(2, coreOf<CCoreTextField>(field)->getTextAlign());
}

TEST_F(TextFieldCore, DesiredSizeIsTheTextsExtentAndFollowsTextAndFont) {
    P<CTextField> field = makeField("Hello");
    CCoreTextField* core = coreOf<CCoreTextField>(field);
    wxStaticText* label = labelOf(field);
    // Works out the size independently: the width from the label's own measuring, the height from
    // the font's ascent and descent. The font is fetched anew on each call, so the lambda stays
    // right after setFont.
    auto expected = [&](char const* text) {
        P<IFont> font = core->getFont();
        IWXFont const* wxFont = cast<IWXFont>(static_cast<IBase const*>(font.get()));
        int const width = label->GetTextExtent(wxString(text)).GetWidth();
        return CLayoutSize(width, wxFont->getAscent() + wxFont->getDescent(), true, true);
    };
    // Both types give the same final answer straight away, because a single line's height does not
    // depend on its width. The text area needs a second pass for that.
    for (int type : {0, 1}) {
        EXPECT_EQ(expected("Hello"), core->layoutGetDesiredSize(type)) << type;
        EXPECT_GT(core->layoutGetDesiredSize(type).width, 0);
    }
    EXPECT_EQ(CLayoutSize(-1, -1, true, true), core->layoutGetDesiredSize(2));

    field->setText(String("Hello, wider world"));
    CLayoutSize const longer = core->layoutGetDesiredSize(0);
    EXPECT_EQ(expected("Hello, wider world"), longer);
    // Both widths are measured in the same font, so the difference comes from the text.
    EXPECT_GT(longer.width, expected("Hello").width);

    wxFont big = label->GetFont();
    // Three times the size makes the height difference clear whatever the default font is.
    big.SetPointSize(big.GetPointSize() * 3);
    P<IFont> bigFont = newObj<CFont>(big, nullptr);
    field->setFont(bigFont);
    CLayoutSize const bigger = core->layoutGetDesiredSize(1);
    // The expected width is measured by the label itself, so this also shows that the new font
    // reached the core and its label alike.
    EXPECT_EQ(expected("Hello, wider world"), bigger);
    EXPECT_GT(bigger.height, longer.height);
    EXPECT_EQ(CLayoutSize(-1, -1, true, true), core->layoutGetDesiredSize(2));
}

TEST_F(TextFieldCore, OptionsChangeNothing) {
    P<CTextField> plain = newObj<CTextField>(String("Same"), static_cast<IWindow*>(stage.parent.get()));
    P<CTextField> bare = newObj<CTextField>();
    bare->setText(String("Same"));
    static_cast<IWindow*>(stage.parent.get())->addChild(bare, nullptr);
    P<CValueList> options = newObj<CValueList>();
    // The options are chosen to clash with the field's real style, text and id, so any use of them
    // would show in the comparisons.
    options->setIntValue(String("style"), 0x7FFF);
    options->setStringValue(String("label"), String("other"));
    options->setIntValue(String("id"), 77);
    P<ICoreTextFieldFactory> factory = stage.factory<ICoreTextFieldFactory>();
    // Both cores are made straight from the factory for the same facade, which leaves the options
    // as the one difference.
    P<ICoreTextField> withOptions = factory->createCoreTextField(bare, options.get());
    P<ICoreTextField> without = factory->createCoreTextField(bare, nil);
    wxWindow* a = cast<IWXCoreWindow>(withOptions.get())->getWxWindow();
    wxWindow* b = cast<IWXCoreWindow>(without.get())->getWxWindow();
    EXPECT_EQ(b->GetWindowStyleFlag(), a->GetWindowStyleFlag());
    EXPECT_EQ(b->GetLabel(), a->GetLabel());
    EXPECT_EQ(b->GetSize(), a->GetSize());
    // Consecutive ids show that the first label took the parent's next id and not the 77 from the
    // options.
    EXPECT_EQ(a->GetId() + 1, b->GetId());
}

// What the alignment looks like: a dark text on the label's light background.
class TextFieldScreen : public TextFieldCore {
protected:
    // Sets first and last to the outermost dark columns, counted from the label's left edge, so
    // they lie between 0 and 299 for a label 300 wide.
    void measure(int align, int& first, int& last) {
        P<CTextField> field = makeField("Hello");
        field->setTextAlign(align);
        CCoreTextField* core = coreOf<CCoreTextField>(field);
        core->setRect(CRect(20, 40, 300, 30));
        wxStaticText* label = labelOf(field);
        // Fixed colours make the result independent of the desktop theme. They are set before the
        // repaint, and the pump below lets that repaint reach the screen before it is grabbed.
        label->SetForegroundColour(*wxBLACK);
        label->SetBackgroundColour(*wxWHITE);
        label->Refresh();
        pump(150);
        wxPoint const origin = label->GetScreenPosition();
        wxImage const image = grabScreen(wxRect(origin, wxSize(300, 30)));
        ASSERT_TRUE(image.IsOk());
        darkColumns(image, first, last);
        // The label outlives its core in the parent; the next one takes its place.
        label->Destroy();
        pump(50);
    }
};

TEST_F(TextFieldScreen, CentredTextHasEqualMarginsAndRightTextEndsAtTheEdge) {
    ASSERT_TRUE(stage.shown);
    int first = -1, last = -1;
    measure(1, first, last);
    ASSERT_NE(-1, first);
    int const leftMargin = first;
    // 299 is the last column. Text from 130 to 169, for example, leaves 130 on both sides; up to
    // two pixels of difference are allowed.
    int const rightMargin = 299 - last;
    EXPECT_LE(std::abs(leftMargin - rightMargin), 2) << first << ".." << last;
    EXPECT_GT(leftMargin, 100);

    measure(2, first, last);
    ASSERT_NE(-1, last);
    // A few pixels of slack cover the empty space beside the last letter. The check on first shows
    // that the text moved as a whole and does not stretch across the label.
    EXPECT_GE(last, 299 - 3) << first << ".." << last;
    EXPECT_GT(first, 200);

    measure(0, first, last);
    ASSERT_NE(-1, first);
    EXPECT_LE(first, 3);
}

} // namespace
} // namespace controlstest
