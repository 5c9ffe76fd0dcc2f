// The clip stack, the origin and saved states of the device-context surface.
#include <gtest/gtest.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/pen.h>

#include "zuvo/core/Errors.h"
#include "zuvo/gui/wx/Font.h"

#include "wxdraw_support.h"

namespace wxdrawtest {
namespace {

// A state of no surface of this family.
class CForeignState : public CObject, public virtual IDrawState {};

// A font of no back-end.
class CForeignFont : public CObject, public virtual IFont {
public:
    // The fixed values only make the class complete. What matters is that it implements IFont
    // without IWXFont, so a surface that needs the wxFont behind a font cannot get one.
    String getName() const override { return String("foreign"); }
    int getStyle() const override { return 0; }
    int getAntiAlias() const override { return -1; }
    int getHeight() const override { return 10; }
    int getAscent() const override { return 8; }
    int getDescent() const override { return 2; }
    int getLeading() const override { return 0; }
    PT<IFont> createDerivedFont(int, int, TConstOptArg<IValueList>) override { return nullptr; }
};

// Asks the device context itself, so that tests can compare the origin the surface remembers with
// the one wxWidgets really applies.
CPoint deviceOrigin(CProbeDraw& draw) {
    wxPoint const origin = draw.getWxDC()->GetDeviceOrigin();
    return CPoint(origin.x, origin.y);
}

TEST(ClipStack, StartsWithTheWholeBitmap) {
    P<CProbeDraw> draw = newObj<CProbeDraw>(CSize(30, 20));
    // Entries are printed as x, y, width and height, with the base entry first and the top last.
    EXPECT_EQ((std::vector<std::string>{"0,0,30,20"}), draw->clipStack());
    EXPECT_EQ(CRect(0, 0, 30, 20), draw->getClipRect());
    EXPECT_EQ(CRect(0, 0, 30, 20), draw->getBaseClipRect());
}

TEST(ClipStack, TheBaseEntryIsNeverPoppedAndAReplaceOnItPushes) {
    P<CProbeDraw> draw = newObj<CProbeDraw>(CSize(30, 20));
    // Only the base entry is there, so the pop has no effect and does not even set the clip again,
    // as the empty log shows.
    draw->popClipRect();
    EXPECT_TRUE(draw->log.empty());
    EXPECT_EQ((std::vector<std::string>{"0,0,30,20"}), draw->clipStack());
    // The base must survive, so the replacement goes on top of it. It is cut to the bitmap first:
    // starting at x 5 only 25 of the 100 columns fit into 30.
    draw->replaceTopClipRect(CRect(5, 5, 100, 4));
    EXPECT_EQ((Log{"clip 5,5,25,4"}), draw->log);
    EXPECT_EQ((std::vector<std::string>{"0,0,30,20", "5,5,25,4"}), draw->clipStack());
    EXPECT_EQ(CRect(5, 5, 25, 4), draw->getClipRect());
}

TEST(ClipStack, PushesNarrowPopsWidenReplacesCutTheEntryBelow) {
    P<CProbeDraw> draw = newObj<CProbeDraw>(CSize(30, 20));
    draw->pushClipRect(CRect(2, 2, 20, 10));
    // Cut by the entry below, which ends at x 22 and y 12. From 10,5 that leaves 12 x 7.
    draw->pushClipRect(CRect(10, 5, 50, 50));
    EXPECT_EQ(CRect(10, 5, 12, 7), draw->getClipRect());
    // The new rectangle is cut by the entry under the top and not by the top it replaces. Against
    // 2,2,20,10 the square 0,0,5,5 leaves 2,2,3,3.
    draw->replaceTopClipRect(CRect(0, 0, 5, 5));
    EXPECT_EQ(CRect(2, 2, 3, 3), draw->getClipRect());
    draw->popClipRect();
    EXPECT_EQ(CRect(2, 2, 20, 10), draw->getClipRect());
    // Every change hands the resulting top to the context once, and a pop applies the uncovered
    // entry again. The log is read before the last pop, so that one is not in it.
    EXPECT_EQ((Log{"clip 2,2,20,10", "clip 10,5,12,7", "clip 2,2,3,3", "clip 2,2,20,10"}), draw->log);
    draw->popClipRect();
    EXPECT_EQ(CRect(0, 0, 30, 20), draw->getClipRect());
    EXPECT_EQ((std::vector<std::string>{"0,0,30,20"}), draw->clipStack());
}

TEST(ClipStack, DrawingStaysInsideTheTop) {
    P<CProbeDraw> draw = newObj<CProbeDraw>(CSize(10, 10));
    draw->paintAll(CColor::White);
    draw->setColor(CColor::Black);
    draw->pushClipRect(CRect(2, 3, 4, 2));
    draw->fillRect(CRect(0, 0, 10, 10));
    std::vector<std::string> const painted = pixelsOtherThan(*draw, White);
    // The filled square covers the whole bitmap, but only the 4 x 2 pixels of the clip may change.
    // They are listed row by row.
    EXPECT_EQ((std::vector<std::string>{"2,3", "3,3", "4,3", "5,3", "2,4", "3,4", "4,4", "5,4"}), painted);
}

TEST(ClipStack, ADisjointPushClipsEverything) {
    P<CProbeDraw> draw = newObj<CProbeDraw>(CSize(10, 10));
    draw->paintAll(CColor::White);
    draw->setColor(CColor::Black);
    draw->pushClipRect(CRect(20, 20, 5, 5));
    // An empty intersection is stored as 0,0,0,0 and not as an empty rectangle at 20,20. It still
    // takes an entry of its own, so each push keeps its matching pop.
    EXPECT_EQ(CRect(0, 0, 0, 0), draw->getClipRect());
    EXPECT_EQ((std::vector<std::string>{"0,0,10,10", "0,0,0,0"}), draw->clipStack());
    draw->fillRect(CRect(0, 0, 10, 10));
    draw->drawText(CPoint(0, 0), String("Hg"));
    EXPECT_TRUE(pixelsOtherThan(*draw, White).empty());
    // Everything pushed on top stays empty.
    draw->pushClipRect(CRect(0, 0, 10, 10));
    EXPECT_EQ(CRect(0, 0, 0, 0), draw->getClipRect());
    // One pop for each of the two pushes. Drawing works again only once the base entry is back on
    // top.
    draw->popClipRect();
    draw->popClipRect();
    draw->fillRect(CRect(0, 0, 1, 1));
    EXPECT_EQ((std::vector<std::string>{"0,0"}), pixelsOtherThan(*draw, White));
}

TEST(Origin, MovesDrawingAndTheClipKeepsItsPixels) {
    P<CProbeDraw> draw = newObj<CProbeDraw>(CSize(12, 12));
    draw->paintAll(CColor::White);
    draw->setColor(CColor::Black);
    draw->pushClipRect(CRect(0, 0, 6, 6));
    // Moves add up: 2,3 and then 1,0 give an origin of 3,3.
    draw->moveOrigin(CPoint(2, 3));
    draw->moveOrigin(CPoint(1, 0));
    EXPECT_EQ(CPoint(3, 3), draw->getOrigin());
    EXPECT_EQ(CPoint(3, 3), deviceOrigin(*draw));
    // The clip is the same pixels, seen from the new origin.
    EXPECT_EQ(CRect(-3, -3, 6, 6), draw->getClipRect());
    // In the moved coordinates the clip ends at 3,3, so a push of 10 x 10 from 0,0 keeps only 3 x
    // 3.
    draw->pushClipRect(CRect(0, 0, 10, 10));
    EXPECT_EQ(CRect(0, 0, 3, 3), draw->getClipRect());
    draw->popClipRect();
    EXPECT_EQ(CRect(-3, -3, 6, 6), draw->getClipRect());
    // Reaches past the clip on every side. The 36 painted pixels are the original 6 x 6 square at
    // the bitmap's corner, so the origin did not shift the clip.
    draw->fillRect(CRect(-5, -5, 20, 20));
    std::vector<std::string> const painted = pixelsOtherThan(*draw, White);
    EXPECT_EQ(36u, painted.size());
    EXPECT_EQ("0,0", painted.front());
    EXPECT_EQ("5,5", painted.back());
    draw->popClipRect();
    // With the clip gone the point 5,5 lands at 8,8, outside the black square, which raises the
    // count from 36 to 37.
    draw->drawPoint(CPoint(5, 5));
    EXPECT_EQ(Black, pixelOf(*draw->getRGBAImage(), 8, 8));
    EXPECT_EQ(37u, pixelsOtherThan(*draw, White).size());
}

TEST(State, RestoringBringsEverythingBackAndCanBeRepeated) {
    P<CProbeDraw> draw = newObj<CProbeDraw>(CSize(40, 30));
    draw->setColor(CColor(17, 34, 51));
    draw->setOpacity(0.5);
    draw->pushClipRect(CRect(1, 2, 30, 20));
    P<IFont> font = draw->getFont();
    P<IDrawState> state = draw->saveState();
    std::vector<std::string> const stack = draw->clipStack();

    // The second round changes everything again and restores from the same object, so a restore
    // must neither use up nor alter the state.
    for (int round = 0; round < 2; ++round) {
        draw->setColor(CColor(200, 100, 0));
        draw->setOpacity(0.9);
        draw->changeBaseOpacity(0.5);
        wxFont big(*wxNORMAL_FONT);
        big.SetPointSize(30);
        P<CFont> other = newObj<CFont>(big, static_cast<wxDC*>(nullptr));
        draw->setFont(other.get());
        // The origin moves before the push, so the restore has to undo a clip entry that was given
        // in shifted coordinates.
        draw->moveOrigin(CPoint(5, 6));
        draw->pushClipRect(CRect(0, 0, 3, 3));
        draw->restoreState(*state);
        EXPECT_EQ(CColor(17, 34, 51), draw->getColor()) << round;
        EXPECT_DOUBLE_EQ(0.5, draw->getOpacity());
        EXPECT_DOUBLE_EQ(1.0, draw->getBaseOpacity());
        // Half of 255 is 127.5, which is cut to 127. The value follows from both opacities, so it
        // is right only if the base opacity is back at 1.
        EXPECT_EQ(127, draw->getAlphaValue());
        EXPECT_EQ(font.get(), draw->getFont().get());
        // The surface's font and the one selected in the context are separate values. Restoring
        // only the first would leave text drawn with the big font.
        EXPECT_TRUE(draw->getWxDC()->GetFont() == cast<IWXFont>(font.get())->getWxFont());
        EXPECT_EQ(CPoint(0, 0), draw->getOrigin());
        EXPECT_EQ(CPoint(0, 0), deviceOrigin(*draw));
        EXPECT_EQ(stack, draw->clipStack());
        EXPECT_EQ(CRect(1, 2, 30, 20), draw->getClipRect());
    }
}

TEST(State, TheSnapshotHoldsWhatItSaw) {
    P<CProbeDraw> draw = newObj<CProbeDraw>(CSize(40, 30));
    draw->setColor(CColor(1, 2, 3));
    draw->changeBaseOpacity(0.5);
    draw->setOpacity(0.25);
    draw->moveOrigin(CPoint(4, 5));
    P<IDrawState> state = draw->saveState();
    // The values are read through the family's own state interface, since IDrawState does not
    // offer them.
    CDCDrawBase::IDCDrawBaseState* saved = cast<CDCDrawBase::IDCDrawBaseState>(state.get());
    EXPECT_EQ(CColor(1, 2, 3), saved->getColor());
    EXPECT_DOUBLE_EQ(0.5, saved->getBaseOpacity());
    EXPECT_DOUBLE_EQ(0.25, saved->getOpacity());
    EXPECT_EQ(CPoint(4, 5), saved->getOrigin());
    EXPECT_EQ(draw->getFont().get(), saved->getFont().get());
    // Later changes leave it alone.
    draw->pushClipRect(CRect(0, 0, 2, 2));
    draw->setColor(CColor(9, 9, 9));
    // Only the base entry counts. The state has its own list of rectangles, which the push above
    // did not reach.
    EXPECT_EQ(1, saved->getClipRects().count);
    EXPECT_EQ(CColor(1, 2, 3), saved->getColor());
}

TEST(State, AStateRestoresOnAnotherSurfaceOfTheFamily) {
    P<CProbeDraw> first = newObj<CProbeDraw>(CSize(20, 20));
    first->setColor(CColor(5, 6, 7));
    first->pushClipRect(CRect(2, 2, 5, 5));
    P<IDrawState> state = first->saveState();
    // The surface is released before its state is used, so the state must hold all its values
    // itself and not read them from the surface.
    first = nullptr;
    P<CProbeDraw> second = newObj<CProbeDraw>(CSize(20, 20));
    second->restoreState(*state);
    EXPECT_EQ(CColor(5, 6, 7), second->getColor());
    EXPECT_EQ(CRect(2, 2, 5, 5), second->getClipRect());
}

TEST(State, AfterBaseOpacityZeroAFullStateBringsFullAlphaBack) {
    P<CProbeDraw> draw = newObj<CProbeDraw>(CSize(10, 10));
    P<IDrawState> state = draw->saveState();
    // Base opacity changes multiply, so no later factor could lead away from zero. The restore has
    // to assign the saved value instead.
    draw->changeBaseOpacity(0);
    EXPECT_EQ(0, draw->getAlphaValue());
    draw->restoreState(*state);
    EXPECT_EQ(255, draw->getAlphaValue());
    EXPECT_DOUBLE_EQ(1.0, draw->getBaseOpacity());
}

TEST(State, ThePenKeepsTheAlphaFromBeforeTheRestoreUntilTheNextColour) {
    P<CProbeDraw> draw = newObj<CProbeDraw>(CSize(10, 10));
    draw->setColor(CColor(1, 2, 3));
    P<IDrawState> state = draw->saveState();
    draw->setOpacity(0.5);
    // Setting the colour again builds a pen with the current alpha of 127. Without this call the
    // pen would still have the alpha from before the opacity change.
    draw->setColor(CColor(1, 2, 3));
    draw->restoreState(*state);
    EXPECT_EQ(255, draw->getAlphaValue());
    EXPECT_EQ(127, draw->getWxDC()->GetPen().GetColour().Alpha());
    // The same colour is enough to renew the pen. Code that draws with lines after a restore gets
    // the restored alpha only after such a call.
    draw->setColor(draw->getColor());
    EXPECT_EQ(255, draw->getWxDC()->GetPen().GetColour().Alpha());
}

TEST(State, AForeignStateIsRefusedAndRestoresNothing) {
    P<CProbeDraw> draw = newObj<CProbeDraw>(CSize(10, 10));
    draw->setColor(CColor(1, 2, 3));
    P<CForeignState> foreign = newObj<CForeignState>();
    // The cast fails before any value is assigned, so the surface is not left half restored.
    EXPECT_THROW(draw->restoreState(*foreign), CCastError);
    EXPECT_EQ(CColor(1, 2, 3), draw->getColor());
}

TEST(Fonts, TheSurfaceStartsWithTheStockFontAndTakesOnlyWxFonts) {
    P<CProbeDraw> draw = newObj<CProbeDraw>(CSize(10, 10));
    P<IFont> start = draw->getFont();
    ASSERT_TRUE(start);
    EXPECT_EQ(wxNORMAL_FONT->GetFaceName().ToStdString(), textOf(start->getName()));
    P<CForeignFont> foreign = newObj<CForeignFont>();
    EXPECT_THROW(draw->setFont(foreign.get()), CCastError);
    EXPECT_EQ(start.get(), draw->getFont().get());

    wxFont big(*wxNORMAL_FONT);
    big.SetPointSize(24);
    P<CFont> font = newObj<CFont>(big, static_cast<wxDC*>(nullptr));
    // Measured with the stock font before the change. It serves twice: the 24 point font must be
    // taller, and the height must return to this value after the reset.
    int const before = draw->getTextSize(String("Hg")).height;
    draw->setFont(font.get());
    EXPECT_EQ(static_cast<IFont*>(font.get()), draw->getFont().get());
    EXPECT_TRUE(draw->getWxDC()->GetFont() == big);
    EXPECT_GT(draw->getTextSize(String("Hg")).height, before);
    // Null brings the stock font back.
    draw->setFont(nullptr);
    ASSERT_TRUE(draw->getFont());
    EXPECT_TRUE(draw->getWxDC()->GetFont() == *wxNORMAL_FONT);
    EXPECT_EQ(before, draw->getTextSize(String("Hg")).height);
}

} // namespace
} // namespace wxdrawtest
