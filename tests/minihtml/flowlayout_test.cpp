// The flow layout: lines, breaks, anchored elements and their expansions,
// baselines, and content sizes.
#include <climits>
#include <functional>

#include <gtest/gtest.h>

#include "minihtml/flow.h"

namespace {

using namespace flowtest;

TEST(FlowLayout, EmptyAndSkippedListsAndNarrowWidths) {
    // A border argument of 1 gives margins of 3 here, so content starts at 3,3 and the inner width
    // is the asked width less 6.
    SFlow flow(1);
    // An empty list: no lines, the two vertical margins, the width given.
    EXPECT_EQ(6, flow.layout({}, 100));
    EXPECT_EQ(6, flow.control->getContentHeight());
    EXPECT_EQ(100, flow.control->getContentWidth());
    EXPECT_FALSE(flow.control->getLineStack());

    // Only elements that skip at line begin: the same, and all marked skipped.
    std::vector<P<CBox> > blanks = {box("a", 10, 10), box("b", 10, 10), box("c", 10, 10)};
    // Three blanks of 10 would fit an inner width of 94, so it is the skip flag that keeps them
    // out. Since a dropped blank opens no line, the next one still stands at a line begin and is
    // dropped too.
    for (P<CBox> const& b : blanks) b->skip = true;
    EXPECT_EQ(6, flow.layout(blanks, 100));
    EXPECT_EQ(100, flow.control->getContentWidth());
    EXPECT_FALSE(flow.control->getLineStack());
    for (P<CBox> const& b : blanks) EXPECT_TRUE(b->getSkipped()) << b->name;

    // A width below the widest element: the widest plus the margins, and the
    // height of the layout at that width.
    EXPECT_EQ(26, flow.layout({box("W", 150, 10), box("n", 20, 10)}, 100));
    // 150 + 3 + 3 = 156 replaces the 100 asked for. At an inner width of 150, W fills its line and
    // n moves down to 3 + 10 = 13, so the height is 3 + 10 + 10 + 3 = 26.
    EXPECT_EQ(156, flow.control->getContentWidth());
    EXPECT_EQ("W@3+10 n@13+10", lines(flow.control.get()));
}

TEST(FlowLayout, MarginsTakeEffectAtTheNextLayout) {
    SFlow flow(1);
    P<CBox> a = box("a", 20, 10);
    flow.layout({a}, 100);
    EXPECT_EQ("3,3", at(a.get()));
    // The setters leave positions and content sizes as they were. A caller that changes margins
    // has to lay out again before reading either.
    flow.control->setHorzMargin(10);
    flow.control->setVertMargin(7);
    EXPECT_EQ("3,3", at(a.get()));
    EXPECT_EQ(100, flow.control->getContentWidth());
    EXPECT_EQ(16, flow.control->getContentHeight());
    // The new height is 7 + 10 + 7 = 24, while the width stays at the 100 asked for, as the box
    // still fits between the wider margins.
    EXPECT_EQ(24, flow.control->doContentLayout(100, 0));
    EXPECT_EQ("10,7", at(a.get()));
    EXPECT_EQ(100, flow.control->getContentWidth());
}

// Which elements share a line, margins 0 and an inner width of 100.
TEST(FlowLayout, LineBreaking) {
    // Expected lines are in the format of lines(). The skipped field joins the names of the
    // dropped boxes in list order, empty for none.
    struct SCase {
        char const* what;
        std::vector<P<CBox> > boxes;
        char const* lines;
        char const* skipped;
    };
    auto make = [](std::string const& name, int width, int height, std::function<void(CBox&)> set = nullptr) {
        P<CBox> b = box(name, width, height);
        if (set) set(*b);
        return b;
    };
    auto blank = [](CBox& b) { b.skip = true; };
    auto centre = [](CBox& b) { b.horzAlign = 1; };
    auto left = [](CBox& b) { b.anchor = 1; };
    auto right = [](CBox& b) { b.anchor = 2; };
    auto hard = [](CBox& b) { b.lineBreak = true; };
    // With both flags set, the break is dropped where it would open a line and ends the line
    // anywhere else. A hard break lacks the skip flag, so it can form a line of its own.
    auto soft = [](CBox& b) { b.lineBreak = true; b.skip = true; };
    std::vector<SCase> cases;
    cases.push_back({"exact fit stays", {make("A", 60, 10), make("B", 40, 10)}, "A-B@0+10", ""});
    cases.push_back({"one pixel more opens a line", {make("A", 60, 10), make("B", 41, 10)}, "A@0+10 B@10+10", ""});
    cases.push_back({"alignment change ends the line", {make("A", 10, 10), make("B", 10, 10, centre)},
                     "A@0+10 B@10+10", ""});
    // L gets a line of height 0 although it is 30 tall: anchored boxes do not count towards the
    // height of their line.
    cases.push_back({"anchored after in-flow opens a line", {make("A", 10, 10), make("L", 10, 30, left)},
                     "A@0+10 L@10+0", ""});
    cases.push_back({"two anchored share a line", {make("L", 10, 30, left), make("R", 10, 30, right), make("A", 10, 5)},
                     "L-A@0+5", ""});
    // A and B use up 60 + 40 = 100, so S would open the next line. It is dropped and C becomes
    // that line's first element, hence "C" and not "S-C".
    cases.push_back({"blank dropped where it opens a line",
                     {make("A", 60, 10), make("B", 40, 10), make("S", 10, 10, blank), make("C", 10, 10)},
                     "A-B@0+10 C@10+10", "S"});
    cases.push_back({"blank kept at a line's end", {make("A", 60, 10), make("S", 10, 10, blank), make("B", 30, 10)},
                     "A-B@0+10", ""});
    cases.push_back({"hard break alone is as tall as its ascent", {make("H", 0, 12, hard), make("A", 10, 5)},
                     "H@0+12 A@12+5", ""});
    cases.push_back({"soft break at line begin does nothing",
                     {make("H", 0, 12, hard), make("S", 0, 0, soft), make("A", 10, 5)}, "H@0+12 A@12+5", "S"});
    // Here the same kind of break follows A, so it is not at a line begin: it belongs to the line
    // as its last element and is not marked skipped.
    cases.push_back({"soft break after an element ends the line",
                     {make("A", 10, 5), make("S", 0, 0, soft), make("B", 10, 5)}, "A-S@0+5 B@5+5", ""});
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own control, so no lines or excluded space carry over from the case
        // before.
        SFlow flow(0);
        int const height = flow.layout(c.boxes, 100);
        EXPECT_EQ(c.lines, lines(flow.control.get()));
        std::string skipped;
        for (P<CBox> const& b : c.boxes) {
            if (b->getSkipped()) skipped += b->name;
        }
        EXPECT_EQ(c.skipped, skipped);
        EXPECT_EQ(flow.control->getContentHeight(), height);
    }
    // Kept at the line's end, the blank takes its width: what follows stands after it.
    SFlow flow(0);
    std::vector<P<CBox> > boxes = {make("A", 60, 10), make("S", 10, 10, blank), make("B", 30, 10)};
    flow.layout(boxes, 100);
    EXPECT_EQ("70,0", at(boxes[2].get()));
}

// Asked for 206, the inner space runs from 3 to 203. R1 stands at 203 - 40 = 163 and R2 at 163 -
// 30 = 133, which leaves 3 to 133 for the flow.
TEST(FlowLayout, RightAnchorsStandLeftOfEachOther) {
    SFlow flow(1);
    P<CBox> r1 = box("R1", 40, 20), r2 = box("R2", 30, 20), fill = box("F", 130, 10), more = box("G", 1, 10);
    r1->anchor = 2;
    r2->anchor = 2;
    flow.layout({r1, r2, fill, more}, 206);
    EXPECT_EQ("163,3", at(r1.get()));
    EXPECT_EQ("133,3", at(r2.get()));
    // The free width of the line is 130: F fills it, one pixel more goes on.
    EXPECT_EQ("R1-F@3+10 G@13+10", lines(flow.control.get()));
    EXPECT_EQ("3,3", at(fill.get()));
    // Right anchors narrow a line without moving its start, so G begins at the left margin
    // although both anchors reach down to 23.
    EXPECT_EQ("3,13", at(more.get()));
}

TEST(FlowLayout, LeftAnchorIndentsTheLinesBesideIt) {
    SFlow flow(1);
    P<CBox> anchor = box("L", 50, 40);
    anchor->anchor = 1;
    std::vector<P<CBox> > boxes = {anchor, box("T1", 150, 15), box("T2", 150, 15), box("T3", 150, 15),
                                   box("T4", 150, 15), box("T5", 50, 15)};
    // The anchor covers 3 to 43 vertically and leaves 200 - 50 = 150 beside it, so each text box
    // there fills a line. Lines starting at 3, 18 and 33 are indented; the one at 48 is past the
    // anchor.
    flow.layout(boxes, 206);
    EXPECT_EQ("L-T1@3+15 T2@18+15 T3@33+15 T4-T5@48+15", lines(flow.control.get()));
    EXPECT_EQ("3,3", at(anchor.get()));
    EXPECT_EQ("53,3", at(boxes[1].get()));
    EXPECT_EQ("53,18", at(boxes[2].get()));
    EXPECT_EQ("53,33", at(boxes[3].get()));
    // Below the anchor the whole inner width is free again.
    EXPECT_EQ("3,48", at(boxes[4].get()));
    // T4 and T5 need 150 + 50 = 200, the full inner width, so they share a line just because the
    // indentation has ended.
    EXPECT_EQ("153,48", at(boxes[5].get()));
}

// An anchor 50 x 20 opening expansion 7, then lines 15 high; an end marker
// of the given id (none for -2) after the third line's text.
std::vector<std::string> expansionLayout(int endID) {
    SFlow flow(1);
    P<CBox> anchor = box("L", 50, 20);
    anchor->anchor = 1;
    anchor->expansionID = 7;
    std::vector<P<CBox> > boxes = {anchor, box("T1", 150, 15), box("T2", 150, 15), box("T3", 150, 15)};
    // The value -2 stands for no marker at all, since -1 is what a box answers when it ends no
    // expansion.
    if (endID != -2) {
        // At width 0 the marker still fits after T3, which has filled the 150 free beside the
        // anchor. It therefore sits on T3's line, and the release shows from T4 on.
        P<CBox> end = box("E", 0, 0);
        end->endExpansionID = endID;
        boxes.push_back(end);
    }
    boxes.push_back(box("T4", 150, 15));
    boxes.push_back(box("T5", 150, 15));
    flow.layout(boxes, 206);
    std::vector<std::string> out;
    for (P<CBox> const& b : boxes) {
        // The names select the text boxes, so the anchor and the marker stay out of the result and
        // all three calls can be compared.
        if (b->name[0] == 'T') out.push_back(b->name + "@" + at(b.get()));
    }
    return out;
}

TEST(FlowLayout, ExpansionsIndentUntilTheirEndMarker) {
    // Past the anchor's bottom (23) the lines stay indented up to the line
    // holding the marker; the next line is free.
    EXPECT_EQ((std::vector<std::string>{"T1@53,3", "T2@53,18", "T3@53,33", "T4@3,48", "T5@3,63"}), expansionLayout(7));
    // Without a marker, or with one that ends another expansion, the
    // indentation never ends.
    std::vector<std::string> const open = {"T1@53,3", "T2@53,18", "T3@53,33", "T4@53,48", "T5@53,63"};
    EXPECT_EQ(open, expansionLayout(-2));
    EXPECT_EQ(open, expansionLayout(9));
}

TEST(FlowLayout, EndMarkerReleasesEveryMatchingEntry) {
    SFlow flow(0);
    // The entries are built by hand as width, bottom and expansion id. An entry with id 5 stands
    // between the two with id 7 to show that a mismatch does not stop the walk.
    P<CFlowControl::CExcludedSpaceStack> top = newObj<CFlowControl::CExcludedSpaceStack>(10, 5, 7);
    top->next = newObj<CFlowControl::CExcludedSpaceStack>(8, 5, 5);
    top->next->next = newObj<CFlowControl::CExcludedSpaceStack>(4, 5, 7);
    P<CBox> marker = box("E", 0, 0);
    marker->endExpansionID = 3;
    flow.control->handleEndAnchorExpansion(top.get(), marker.get());
    EXPECT_EQ(7, top->anchorExpansionID);
    EXPECT_EQ(5, top->next->anchorExpansionID);
    EXPECT_EQ(7, top->next->next->anchorExpansionID);
    marker->endExpansionID = 7;
    flow.control->handleEndAnchorExpansion(top.get(), marker.get());
    EXPECT_EQ(-1, top->anchorExpansionID);
    EXPECT_EQ(5, top->next->anchorExpansionID);
    EXPECT_EQ(-1, top->next->next->anchorExpansionID);
    // A released entry stays in the stack with its width and bottom; just the id turns to -1, the
    // value for no expansion.
    EXPECT_EQ(10, top->width);
    EXPECT_EQ(5, top->bottom);
}

TEST(FlowLayout, CentredLineBesideALeftAnchorIsCentredInTheFreeSpace) {
    SFlow flow(1);
    P<CBox> anchor = box("L", 50, 40), centred = box("C", 40, 10), right = box("R", 40, 10);
    anchor->anchor = 1;
    centred->horzAlign = 1;
    right->horzAlign = 2;
    flow.layout({anchor, centred, right}, 206);
    // The anchor alone makes a line of height 0; the centred line begins beside it.
    EXPECT_EQ("L@3+0 C@3+10 R@13+10", lines(flow.control.get()));
    // The free space runs from 53 to 203, so the box stands at 53 + (150 - 40) / 2 = 108. The
    // right-aligned one ends at the inner edge: 203 - 40 = 163.
    EXPECT_EQ("108,3", at(centred.get()));
    EXPECT_EQ("163,13", at(right.get()));
}

TEST(FlowLayout, BaselinesAndVerticalAlignment) {
    // Alignments are 0 for top, 1 for middle and 2 for bottom; the text keeps the default 3, the
    // baseline. A secondAlign of -1 means the case has no second box.
    struct SCase {
        char const* what;
        int firstAlign, firstHeight, secondAlign, secondHeight;
        int lineHeight, textTop, firstTop, secondTop;
    };
    SCase const cases[] = {
        {"middle 40", 1, 40, -1, 0, 40, 14, 0, 0},
        {"bottom 40", 2, 40, -1, 0, 40, 27, 0, 0},
        {"top 30 and middle 20", 0, 30, 1, 20, 34, 4, 0, 7},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.what);
        SFlow flow(0);
        P<CBox> text = box("T", 30, 13);
        // The text's baseline lies 10 below its top. In the bottom case its 13 rows end with the
        // line, 27 + 13 = 40; in the last case the middle box is centred in the line's height, (34
        // - 20) / 2 = 7.
        text->ascent = 10;
        text->descent = 3;
        P<CBox> first = box("A", 10, c.firstHeight);
        first->vertAlign = c.firstAlign;
        std::vector<P<CBox> > boxes = {text, first};
        P<CBox> second = box("B", 10, c.secondHeight);
        second->vertAlign = c.secondAlign;
        if (c.secondAlign >= 0) boxes.push_back(second);
        EXPECT_EQ(c.lineHeight, flow.layout(boxes, 100));
        EXPECT_EQ(c.textTop, text->getY());
        EXPECT_EQ(c.firstTop, first->getY());
        if (c.secondAlign >= 0) {
            EXPECT_EQ(c.secondTop, second->getY());
        }
    }
}

TEST(FlowLayout, SizesNearTheIntLimitAreClamped) {
    SFlow flow(1);
    // Adding the margins of 3 + 3 to INT_MAX - 2 would already overflow, as would the sum of the
    // two heights. The results must stop at INT_MAX instead of wrapping to negative sizes.
    P<CBox> wide = box("W", INT_MAX - 2, INT_MAX - 2), tall = box("T", 10, INT_MAX - 2);
    EXPECT_EQ(INT_MAX, flow.layout({wide, tall}, INT_MAX));
    EXPECT_EQ(INT_MAX, flow.control->getContentWidth());
    EXPECT_EQ(INT_MAX, flow.control->getContentHeight());
    EXPECT_EQ(3, wide->getX());
    EXPECT_EQ(3, tall->getX());
    // Results in range are unchanged.
    EXPECT_EQ(26, flow.layout({box("a", 10, 10), box("b", 10, 10)}, 8));
    // The same control is used again after the clamped layout. The width is 10 + 3 + 3 = 16
    // because 8 is too narrow, and the height is 3 + 10 + 10 + 3 = 26.
    EXPECT_EQ(16, flow.control->getContentWidth());
}

// Each element owns the next, so a release that nested one call per element could exhaust the
// stack on a chain this long. Both halves pass by getting through the release without a crash.
TEST(FlowLayout, AMillionElementsAreReleasedWithoutRecursion) {
    P<CFlowElement> first;
    {
        P<CBox> head = box("0", 0, 0);
        // The tail can be a raw pointer because the element before it, or head for the first,
        // holds the reference.
        CFlowElement* tail = head.get();
        for (int i = 1; i < 1000000; ++i) {
            P<CBox> next = box("", 0, 0);
            tail->setNextElement(next.get());
            tail = next.get();
        }
        first = head;
    }
    {
        SFlow flow(1);
        flow.control->setElementList(first.get());
        EXPECT_EQ(6, flow.control->getContentHeight());
        // Dropping this reference inside the block leaves the chain to the control, so it is the
        // teardown of flow, which sets a null list, that releases it.
        first = nullptr;
    }
    // A chain held by nothing else goes with its head.
    P<CBox> head = box("0", 0, 0);
    CFlowElement* tail = head.get();
    for (int i = 1; i < 1000000; ++i) {
        P<CBox> next = box("", 0, 0);
        tail->setNextElement(next.get());
        tail = next.get();
    }
    head = nullptr;
}

} // namespace
