// The measures page: which fields an item shows, what it writes, the
// dimension lines and hints, and the checks before moving on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EditorFixtures.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicLines.h"
#include "graphics/view/View.h"
#include "slv/skin/SkinFixture.h"

using namespace editortest;
using ::testing::ElementsAre;

namespace {

using D = slv::DimensionType;

// An editor on the measures page of item `item` (on sheet 0).
struct SOnMeasures : SEditor {
    // The orientation is set before Start so that the editor sees it from the beginning. Pages 0
    // and 1 are the sheet and the items, so the measures of item n stand on page 2 + n: item 1 is
    // on page 3.
    SOnMeasures(std::vector<zuvo::P<slv::CSheetItemFormat>> const& items, int item, double width = 210,
                double height = 297, int orientation = 1)
        : SEditor(slv::TargetTypeDisc) {
        format = Format("x.1", "Measures", items, width, height);
        format->GetSheet(0)->SetOrientation(orientation);
        Start(format.get(), false);
        EXPECT_TRUE(editor->SetCurrentPage(2 + item));
    }
    // Leaving forward: true when allowed.
    bool Forward() { return Current()->PageLeaveOk(nullptr, editor->GetCurrentPage(), editor->GetCurrentPage() + 1); }
    // Gives the text of the latest message, or an empty string if nothing was asked, so a failing
    // comparison doesn't read past an empty list.
    std::string Message() const { return hook.asked.empty() ? std::string() : hook.asked.back().text; }
    zuvo::P<slv::CDocumentFormat> format;
};

// Builds the message expected for a list of faults, in the given order. The heading ends in a
// newline and each fault starts with one, which leaves a blank line before the first fault;
// another blank line precedes the closing sentence.
std::string Summary(std::vector<std::string> const& faults) {
    std::string text = "The following errors were found:\n";
    for (auto const& f : faults) text += "\n" + f;
    return text + "\n\nPlease check your inputs.";
}

// A disc shows its two diameters in place of width and height. The fold field depends on the type
// for the DVD case, the Blu-ray case and the jewel case back, which show it unfolded, while the
// booklet is listed twice because there the folded flag decides.
TEST(MeasuresPage, FieldsPerType) {
    struct {
        slv::ItemType type;
        bool folded;
        bool disc;
        bool fold;
    } const cases[] = {
        {slv::ItemTypeDisc, false, true, false},          {slv::ItemTypeDVDCase, false, false, true},
        {slv::ItemTypeJewelCaseBack, false, false, true}, {slv::ItemTypeBluRayCase, false, false, true},
        {slv::ItemTypeBooklet, false, false, false},      {slv::ItemTypeBooklet, true, false, true},
        {slv::ItemTypeSlimCase, true, false, true},       {slv::ItemTypeJewelCaseFront, false, false, false},
    };
    for (auto const& c : cases) {
        zuvo::P<slv::CSheetItemFormat> item = Item(c.type, 10, 10);
        item->SetFolded(c.folded);
        SOnMeasures e({item}, 0);
        slv::CFormatEditorMeasuresPanel* page = e.Current();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetField(D::DimensionTypeOuterDiameter)->IsShown(), c.disc) << c.type;
        EXPECT_EQ(page->GetField(D::DimensionTypeInnerDiameter)->IsShown(), c.disc) << c.type;
        EXPECT_EQ(page->GetField(D::DimensionTypeWidth)->IsShown(), !c.disc) << c.type;
        EXPECT_EQ(page->GetField(D::DimensionTypeHeight)->IsShown(), !c.disc) << c.type;
        EXPECT_EQ(page->GetField(D::DimensionTypeWidthFold)->IsShown(), c.fold) << c.type << c.folded;
        EXPECT_TRUE(page->GetField(D::DimensionTypeDistanceFromTop)->IsShown());
        EXPECT_TRUE(page->GetField(D::DimensionTypeBackgroundOverlap)->IsShown());
    }
}

TEST(MeasuresPage, HeadingCountsFromOne) {
    SOnMeasures e({Item(slv::ItemTypeDisc, 10, 10)}, 0);
    // Item and sheet are both number 0 inside the program; the heading adds one to each.
    EXPECT_EQ(utf8(e.Current()->GetHeader()->GetLabel()), "Define the measures for Disc #1 on sheet #1");
}

TEST(MeasuresPage, DiscWritesOuterAsWidthAndHeightHiddenFoldAsZero) {
    zuvo::P<slv::CSheetItemFormat> disc = Item(slv::ItemTypeDisc, 10, 10);
    // The fold of 7 is there to be overwritten: a disc has no visible fold field, and leaving the
    // page must store 0 for it.
    disc->SetWidthFold(7);
    SOnMeasures e({disc}, 0);
    e.Type(D::DimensionTypeOuterDiameter, "100");
    // The width field is hidden for a disc, yet it still accepts text here. The 5 must be ignored,
    // since both width and height are taken from the outer diameter of 100.
    e.Type(D::DimensionTypeWidth, "5");
    e.Type(D::DimensionTypeInnerDiameter, "30");
    e.Type(D::DimensionTypeDistanceFromLeft, "12.5");
    // Going back to the items page writes the fields into the format as well, so the values can be
    // read from the item right after this call.
    ASSERT_TRUE(e.editor->SetCurrentPage(1));
    EXPECT_DOUBLE_EQ(disc->GetWidth(), 100);
    EXPECT_DOUBLE_EQ(disc->GetHeight(), 100);
    EXPECT_DOUBLE_EQ(disc->GetWidthFold(), 0);
    EXPECT_DOUBLE_EQ(disc->GetInnerDiameter(), 30);
    EXPECT_DOUBLE_EQ(disc->GetLeftDistance(), 12.5);
}

TEST(MeasuresPage, DimensionLines) {
    zuvo::P<slv::CSheetItemFormat> back = Item(slv::ItemTypeJewelCaseBack, 20, 30);
    back->SetWidth(150);
    back->SetHeight(118);
    back->SetWidthFold(6);
    // The back offers no inner diameter on the page, but CreateDimension draws the requested
    // measure whatever the item's type, so one item serves all the cases.
    back->SetInnerDiameter(40);
    back->SetBackgroundOverlap(2);
    SOnMeasures e({back}, 0);
    struct {
        D type;
        std::vector<std::string> lines;
    } const cases[] = {
        {D::DimensionTypeOuterDiameter, {"20,89>170,89"}},
        {D::DimensionTypeInnerDiameter, {"75,89>115,89"}},
        {D::DimensionTypeDistanceFromTop, {"95,0>95,30"}},
        {D::DimensionTypeDistanceFromLeft, {"0,89>20,89"}},
        {D::DimensionTypeWidth, {"20,153>170,153"}},
        {D::DimensionTypeHeight, {"175,30>175,148"}},
        {D::DimensionTypeWidthFold, {"20,153>26,153", "164,153>170,153"}},
        {D::DimensionTypeNone, {}},
    };
    // The %g format drops trailing zeros, so 89.0 becomes "89" and the expected lines stay short.
    auto text = [](double v) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", v);
        return std::string(buffer);
    };
    for (auto const& c : cases) {
        zuvo::P<graphics::CGraphicDocument> document = zuvo::newObj<graphics::CGraphicDocument>();
        e.Current()->CreateDimension(c.type, nullptr, back.get(), document.get());
        std::vector<std::string> lines;
        for (int i = 0; i < document->GetItemCount(); ++i) {
            // The pointer must be a dimension line before its pen and end points are read; another
            // kind of element would end the test here.
            auto* line = dynamic_cast<graphics::CGraphicDimension*>(document->GetItem(i).get());
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->GetPen().GetColour(), wxColour(0, 0, 255));
            lines.push_back(text(line->GetStart().x) + "," + text(line->GetStart().y) + ">" + text(line->GetEnd().x) +
                            "," + text(line->GetEnd().y));
        }
        EXPECT_EQ(lines, c.lines) << c.type;
    }
    zuvo::P<graphics::CGraphicDocument> overlap = zuvo::newObj<graphics::CGraphicDocument>();
    e.Current()->CreateDimension(D::DimensionTypeBackgroundOverlap, nullptr, back.get(), overlap.get());
    EXPECT_EQ(overlap->GetItemCount(), 1);
    // An overlap this small counts as none and draws nothing. The document is used a second time,
    // so it has to be cleared first or the earlier line would still be counted.
    back->SetBackgroundOverlap(0.00005);
    overlap->Clear();
    e.Current()->CreateDimension(D::DimensionTypeBackgroundOverlap, nullptr, back.get(), overlap.get());
    EXPECT_EQ(overlap->GetItemCount(), 0);
}

TEST(MeasuresPage, HintsOfTheMeasures) {
    SOnMeasures e({Item(slv::ItemTypeDisc, 10, 10)}, 0);
    EXPECT_EQ(utf8(e.Current()->GetDimensionHint(D::DimensionTypeWidth)), "The width of the item");
    EXPECT_EQ(utf8(e.Current()->GetDimensionHint(D::DimensionTypeWidthFold)), "The width of the item's fold");
    EXPECT_EQ(utf8(e.Current()->GetDimensionHint(D::DimensionTypeNone)), "");
}

TEST(MeasuresPage, FocusedFieldGivesHintAndDimensionLine) {
    SOnMeasures e({Item(slv::ItemTypeDisc, 10, 10)}, 0);
    slv::CFormatEditorMeasuresPanel* page = e.Current();
    wxTextCtrl* outer = page->GetField(D::DimensionTypeOuterDiameter);
    // Entering the page put the focus on the outer diameter.
    ASSERT_TRUE(skintest::Until([page] { return page->GetFocusedDimensionType() == D::DimensionTypeOuterDiameter; }));
    // Depending on the platform the focus sits on the text field itself or on a child window
    // inside it, so both are accepted.
    EXPECT_TRUE(wxWindow::FindFocus() == outer || wxWindow::FindFocus()->GetParent() == outer);
    // The label is filled after the focus has arrived, hence the wait. Its result is not checked
    // here, because an empty label fails the comparison that follows. The 22 characters compared
    // end with the space after "is".
    skintest::Until([page] { return !page->GetHintLabel2()->GetLabel().empty(); });
    EXPECT_EQ(utf8(page->GetHintLabel2()->GetLabel().Clone().Trim()).substr(0, 22), "The outer diameter is ");
    EXPECT_EQ(utf8(page->GetDetailView()->GetHint()), utf8(slv::DimensionToStr(D::DimensionTypeOuterDiameter)));
    EXPECT_TRUE(page->GetDetailView()->GetShowHint());
    // Without a focused field neither hint nor line.
    page->UpdateViewFormat(D::DimensionTypeNone);
    EXPECT_EQ(utf8(page->GetDetailView()->GetHint()), "");
    // Left, the page draws nothing more on typing.
    page->LeavePage();
    // The width in the view format is remembered before typing. As the page has been left, the new
    // text in the field must no longer reach it.
    double const before = e.editor->GetViewFormat()->GetSheet(0)->GetItem(0)->GetWidth();
    outer->SetValue("99");
    EXPECT_DOUBLE_EQ(e.editor->GetViewFormat()->GetSheet(0)->GetItem(0)->GetWidth(), before);
}

// One row of the table: the texts typed into the fields in order, and the faults expected in the
// order of the message. An empty fault list means that the page may be left.
struct SCheck {
    char const* name;
    slv::ItemType type;
    std::vector<std::pair<D, char const*>> typed;
    std::vector<std::string> faults;
    int orientation = 1;
};

TEST(MeasureChecks, Table) {
    using T = D;
    // The rows sit close to the limits on a sheet of 210 by 297. Left 89 plus width 121 gives
    // exactly 210 and is refused, so an item may not reach the right edge, while position 0 is
    // allowed. An inner diameter may be up to 0.8 of the outer one: 80 of 100 passes, 80.01 fails.
    // Two folds of 50 use up a width of 100 and leave nothing between them.
    SCheck const cases[] = {
        // A width of zero or less also fails the fold test, folds or not.
        {"zero width",
         slv::ItemTypeJewelCaseFront,
         {{T::DimensionTypeWidth, "0"}, {T::DimensionTypeHeight, "x"}},
         {"The item width is invalid", "The item height is invalid", "The fold width is invalid"}},
        {"right edge",
         slv::ItemTypeJewelCaseFront,
         {{T::DimensionTypeDistanceFromLeft, "89"}, {T::DimensionTypeWidth, "121"}},
         {"The item size is too large for the sheet"}},
        {"at the origin",
         slv::ItemTypeJewelCaseFront,
         {{T::DimensionTypeDistanceFromLeft, "0"}, {T::DimensionTypeDistanceFromTop, "0"}},
         {}},
        {"inner 0.8",
         slv::ItemTypeDisc,
         {{T::DimensionTypeOuterDiameter, "100"}, {T::DimensionTypeInnerDiameter, "80"}},
         {}},
        {"inner above 0.8",
         slv::ItemTypeDisc,
         {{T::DimensionTypeOuterDiameter, "100"}, {T::DimensionTypeInnerDiameter, "80.01"}},
         {"The inner diameter is invalid"}},
        {"inner above outer",
         slv::ItemTypeDisc,
         {{T::DimensionTypeOuterDiameter, "100"}, {T::DimensionTypeInnerDiameter, "101"}},
         {"The inner diameter is invalid", "The inner diameter is invalid (larger than outer diameter)"}},
        {"outer zero",
         slv::ItemTypeDisc,
         {{T::DimensionTypeOuterDiameter, "0"}},
         {"The outer diameter is invalid", "The inner diameter is invalid",
          "The inner diameter is invalid (larger than outer diameter)", "The fold width is invalid"}},
        {"outside",
         slv::ItemTypeJewelCaseFront,
         {{T::DimensionTypeDistanceFromLeft, "-1"}},
         {"The item lies outside the sheet"}},
        {"landscape",
         slv::ItemTypeJewelCaseFront,
         {{T::DimensionTypeDistanceFromLeft, "200"}, {T::DimensionTypeWidth, "50"}},
         {},
         2},
        {"portrait",
         slv::ItemTypeJewelCaseFront,
         {{T::DimensionTypeDistanceFromLeft, "200"}, {T::DimensionTypeWidth, "50"}},
         {"The item size is too large for the sheet"}},
        {"overlap at left 0",
         slv::ItemTypeJewelCaseFront,
         {{T::DimensionTypeDistanceFromLeft, "0"}, {T::DimensionTypeBackgroundOverlap, "1"}},
         {"The item including background overlap lies (parially) outside the sheet"}},
        {"negative overlap",
         slv::ItemTypeJewelCaseFront,
         {{T::DimensionTypeDistanceFromLeft, "0"}, {T::DimensionTypeBackgroundOverlap, "-1"}},
         {"The background overlap is invalid"}},
        {"negative fold",
         slv::ItemTypeJewelCaseBack,
         {{T::DimensionTypeWidthFold, "-3"}},
         {"The fold width is invalid"}},
        {"fold too wide",
         slv::ItemTypeJewelCaseBack,
         {{T::DimensionTypeWidth, "100"}, {T::DimensionTypeWidthFold, "50"}},
         {"The fold width is invalid"}},
    };
    for (auto const& c : cases) {
        // Each case gets a new editor and item, so typed values and messages don't carry over.
        // Orientation 2 swaps the sides of the sheet: left 200 plus width 50 gives 250, which fits
        // within 297 but not within 210.
        SOnMeasures e({Item(c.type, 10, 10)}, 0, 210, 297, c.orientation);
        for (auto const& t : c.typed) e.Type(t.first, t.second);
        bool const ok = e.Forward();
        EXPECT_EQ(ok, c.faults.empty()) << c.name;
        if (c.faults.empty()) {
            EXPECT_TRUE(e.hook.asked.empty()) << c.name;
        } else {
            // However many faults there are, they are gathered into a single message.
            ASSERT_EQ(e.hook.asked.size(), 1u) << c.name;
            EXPECT_EQ(e.Message(), Summary(c.faults)) << c.name;
            EXPECT_EQ(e.hook.asked[0].caption, "Information");
        }
        // Going back is allowed even while the fields still hold the faulty values.
        EXPECT_TRUE(e.Current()->PageLeaveOk(nullptr, 3, 2)) << c.name;
    }
}

TEST(MeasureChecks, TwoFaultsExactText) {
    SOnMeasures e({Item(slv::ItemTypeJewelCaseFront, 10, 10)}, 0);
    // Zero within 0.0001, yet above the folds' 0.
    e.Type(D::DimensionTypeWidth, "0.00005");
    e.Type(D::DimensionTypeHeight, "0");
    // This goes through the editor's real page change, where the table above asks the page
    // directly, so it also shows that a refusal keeps the editor on page 2.
    EXPECT_FALSE(e.editor->NextPage());
    EXPECT_EQ(
        e.Message(),
        "The following errors were found:\n\nThe item width is invalid\nThe item height is invalid\n\nPlease check "
        "your inputs.");
    EXPECT_EQ(e.editor->GetCurrentPage(), 2);
}

TEST(MeasureChecks, CollisionAsksAndNoKeepsThePage) {
    // The first front covers 10 to 131 from the top and the second starts at 140, so they are
    // apart at first. Moving the second to 50 makes it overlap the first by 81 mm.
    SOnMeasures e({Item(slv::ItemTypeJewelCaseFront, 10, 10), Item(slv::ItemTypeJewelCaseFront, 10, 140)}, 1);
    e.Type(D::DimensionTypeDistanceFromTop, "50");
    e.hook.answers = {wxID_NO};
    EXPECT_FALSE(e.editor->NextPage());
    EXPECT_EQ(e.editor->GetCurrentPage(), 3);
    ASSERT_EQ(e.hook.asked.size(), 1u);
    EXPECT_EQ(e.hook.asked[0].caption, "Collision");
    EXPECT_EQ(e.hook.asked[0].text, "There is an overlap between these items. Continue anyway?");
    EXPECT_EQ(e.hook.asked[0].style & (wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION),
              wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    // The colliding shapes were shown blinking, then the document emptied.
    EXPECT_TRUE(e.editor->GetPreview()->GetBlink());
    // The same page change now succeeds with the overlap still in place, and the new position is
    // written to the format.
    e.hook.answers = {wxID_YES};
    EXPECT_TRUE(e.editor->NextPage());
    EXPECT_DOUBLE_EQ(e.format->GetSheet(0)->GetItem(1)->GetTopDistance(), 50);
}

TEST(MeasureChecks, FirstItemNeverAskedFaultsSuppressTheQuestion) {
    {
        // The two items lie exactly on top of each other, yet the page of the first one doesn't
        // ask. The overlap is left to the page of the second item.
        SOnMeasures e({Item(slv::ItemTypeJewelCaseFront, 10, 10), Item(slv::ItemTypeJewelCaseFront, 10, 10)}, 0);
        EXPECT_TRUE(e.Forward());
        EXPECT_TRUE(e.hook.asked.empty());
    }
    {
        SOnMeasures e({Item(slv::ItemTypeJewelCaseFront, 10, 10), Item(slv::ItemTypeJewelCaseFront, 10, 10)}, 1);
        // The items overlap again, but a height of 0 is a fault, so the user sees the list of
        // faults and is not asked about the collision as well.
        e.Type(D::DimensionTypeHeight, "0");
        EXPECT_FALSE(e.Forward());
        ASSERT_EQ(e.hook.asked.size(), 1u);
        EXPECT_EQ(e.hook.asked[0].caption, "Information");
    }
}

} // namespace
