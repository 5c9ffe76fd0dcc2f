// The colour indices of the cell view and the colour attributes of a GUI
// description with the indices they set.
#include <gtest/gtest.h>

#include <string>

#include "zuvo/gui/cellview/CellView.h"

using namespace zuvo::gui;

// The expected values are written out as numbers, so a renumbered colour fails here. Each index is
// one bit of its own, which lets a mask join several.
TEST(CellViewColors, IndicesAndAttributeMasks) {
    struct Index {
        int value;
        int expected;
    } const indices[] = {
        {ICellView::ColorEvenBack, 0x1},           {ICellView::ColorOddBack, 0x2},
        {ICellView::ColorEvenText, 0x4},           {ICellView::ColorOddText, 0x8},
        {ICellView::ColorSelEvenBack, 0x10},       {ICellView::ColorSelOddBack, 0x20},
        {ICellView::ColorSelEvenText, 0x40},       {ICellView::ColorSelOddText, 0x80},
        {ICellView::ColorVertLines, 0x100},        {ICellView::ColorHorzLines, 0x200},
        {ICellView::ColorLineHighlight, 0x400},    {ICellView::ColorHeaderBack, 0x800},
        {ICellView::ColorHeaderText, 0x1000},      {ICellView::ColorHeaderBorderLight, 0x2000},
        {ICellView::ColorHeaderBorderDark, 0x4000}, {ICellView::ColorHeaderSortLight, 0x8000},
        {ICellView::ColorHeaderSortDark, 0x10000},
    };
    for (Index const& i : indices) EXPECT_EQ(i.expected, i.value);

    // Compared with the real table by position, so the order of the entries matters too. The first
    // four join an even and an odd index: backcolor is 0x1 and 0x2, together 0x3.
    struct Attribute {
        char const* name;
        int mask;
    } const attributes[] = {
        {"backcolor", 0x3},
        {"textcolor", 0xC},
        {"selbackcolor", 0x30},
        {"seltextcolor", 0xC0},
        {"linehighlightcolor", 0x400},
        {"evenbackcolor", 0x1},
        {"oddbackcolor", 0x2},
        {"eventextcolor", 0x4},
        {"oddtextcolor", 0x8},
        {"selevenbackcolor", 0x10},
        {"seloddbackcolor", 0x20},
        {"seleventextcolor", 0x40},
        {"seloddtextcolor", 0x80},
        {"vlinescolor", 0x100},
        {"hlinescolor", 0x200},
        {"headerbackcolor", 0x800},
        {"headertextcolor", 0x1000},
        {"headerborderlightcolor", 0x2000},
        {"headerborderdarkcolor", 0x4000},
        {"headersortlightcolor", 0x8000},
        {"headersortdarkcolor", 0x10000},
    };
    // A mismatch must end the test here: the loop below takes its bound from this constant but
    // also reads the list above, which has 21 entries.
    ASSERT_EQ(21, CellViewColorAttributeCount);
    int covered = 0;
    for (int i = 0; i < CellViewColorAttributeCount; ++i) {
        SCOPED_TRACE(i);
        // The std::string makes this compare the texts and not the pointers.
        EXPECT_EQ(std::string(attributes[i].name), CellViewColorAttributes[i].name);
        EXPECT_EQ(attributes[i].mask, CellViewColorAttributes[i].mask);
        // Masks may overlap, as backcolor and evenbackcolor both bring 0x1, so they are joined by
        // or and not added. The 17 bits from 0x1 to 0x10000 make 0x1FFFF.
        covered |= CellViewColorAttributes[i].mask;
    }
    // Every index has an attribute, and none lies above the highest index.
    EXPECT_EQ(0x1FFFF, covered);
}
