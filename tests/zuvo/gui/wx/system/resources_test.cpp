// The window system's cursors, font, image draws, screen and mouse, tracking
// list and the drag operation it does not offer.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/cursor.h>
#include <wx/font.h>
#include <wx/gdicmn.h>

#include "zuvo/core/Exception.h"
#include "zuvo/gui/drawing/Font.h"
#include "zuvo/gui/imaging/Image.h"
#include "zuvo/gui/imaging/ImageDraw.h"
#include "zuvo/gui/controls/MessageBox.h"
#include "zuvo/gui/wx/Font.h"
#include "zuvo/gui/wx/MouseCursor.h"

#include "system_support.h"


using namespace systest;

namespace {

// GDK's cursor type.
int cursorType(GdkCursor* cursor) {
    // A null cursor is answered with -2 here, because the GDK call below needs a real cursor.
    if (!cursor) return -2;
    return gdk_cursor_get_cursor_type(cursor);
}

// Asks the cursor for its wx interface first and gives -1 when there is none. A cursor of another
// kind then shows up as an unequal number in a comparison instead of a null access.
int shapeOf(IMouseCursor* cursor) {
    IWXMouseCursor* wx = tryCast<IWXMouseCursor>(cursor, true);
    if (!wx) return -1;
    return cursorType(wx->getWxCursor().GetCursor());
}

// Builds a fresh wx cursor for the id and reads its GDK type, so that expected and actual shapes
// go through the same query. The number is read before the local cursor is destroyed.
int stockShape(wxStockCursor id) {
    wxCursor cursor(id);
    return cursorType(cursor.GetCursor());
}

} // namespace

TEST(WindowSystemCursors, TheTwelveIdsHoldTheirShapesAndTwoIsNone) {
    P<CWindowSystem> system = makeSystem();
    // The index is the cursor id. Entry 2 only fills its place, as the loop expects no cursor
    // there, and entry 0 is compared by its shared data after the loop. Entries 8 to 10 repeat the
    // shapes of 3 to 5.
    wxStockCursor const shapes[] = {wxCURSOR_ARROW,   wxCURSOR_WAIT,     wxCURSOR_NONE,   wxCURSOR_SIZING,
                                    wxCURSOR_SIZEWE,  wxCURSOR_SIZENS,   wxCURSOR_SIZENWSE, wxCURSOR_SIZENESW,
                                    wxCURSOR_SIZING,  wxCURSOR_SIZEWE,   wxCURSOR_SIZENS, wxCURSOR_HAND};
    for (int id = 0; id < 12; ++id) {
        P<IMouseCursor> cursor = system->getDefaultMouseCursor(id);
        if (id == 2) {
            EXPECT_FALSE(cursor);
            continue;
        }
        // Fatal on purpose: the checks that follow dereference the cursor.
        ASSERT_TRUE(cursor) << id;
        EXPECT_TRUE(tryCast<IWXMouseCursor>(cursor.get(), true)) << id;
        // The standard arrow is compared as a whole below.
        if (id != 0) {
            EXPECT_EQ(stockShape(shapes[id]), shapeOf(cursor)) << id;
        }
        // The table keeps the cursor: the same object on every call.
        EXPECT_EQ(cursor.get(), system->getDefaultMouseCursor(id).get());
    }
    // IsSameAs compares the shared data of two wx objects, not their looks. It holds only if
    // cursor 0 was copied from wxSTANDARD_CURSOR; a second arrow built from the stock id would
    // fail.
    EXPECT_TRUE(wxSTANDARD_CURSOR->IsSameAs(cast<IWXMouseCursor>(system->getDefaultMouseCursor(0).get())->getWxCursor()));
}

TEST(WindowSystemCursors, SameShapesAreSeparateObjects) {
    P<CWindowSystem> system = makeSystem();
    // The shape each of these repeats lies five ids lower: 8 goes with 3, 9 with 4 and 10 with 5.
    for (int id : {8, 9, 10}) {
        P<IMouseCursor> copy = system->getDefaultMouseCursor(id);
        P<IMouseCursor> original = system->getDefaultMouseCursor(id - 5);
        // Both cursors are held at this point, so different addresses really mean two objects and
        // not one address used twice.
        EXPECT_NE(copy.get(), original.get());
        EXPECT_EQ(shapeOf(original), shapeOf(copy)) << id;
    }
}

TEST(WindowSystemCursors, IdsOutsideTheTableGiveNull) {
    P<CWindowSystem> system = makeSystem();
    // The valid ids end at 11, so 12 is the first one past the table and -1 the last one before
    // it. The other two lie far outside on either side.
    for (int id : {12, -1, 100, -1000}) EXPECT_FALSE(system->getDefaultMouseCursor(id)) << id;
}

TEST(WindowSystemResources, TheDefaultFontIsTheNormalFontKeptForTheSystemsLife) {
    P<CWindowSystem> system = makeSystem();
    P<IFont> font = system->getDefaultFont();
    ASSERT_TRUE(font);
    // The first font is still held while the second call is made, so equal pointers show that the
    // system hands out one kept object.
    EXPECT_EQ(font.get(), system->getDefaultFont().get());
    IWXFont* wxFont = tryCast<IWXFont>(font.get(), true);
    ASSERT_TRUE(wxFont);
    // Face name and point size are compared by value, so the test does not ask whether the font
    // shares its data with wxNORMAL_FONT.
    EXPECT_EQ(wxNORMAL_FONT->GetFaceName(), wxFont->getWxFont().GetFaceName());
    EXPECT_EQ(wxNORMAL_FONT->GetPointSize(), wxFont->getWxFont().GetPointSize());
}

TEST(WindowSystemResources, ImageDrawsHaveTheSizeAndAtLeastOnePixel) {
    P<CWindowSystem> system = makeSystem();
    struct SCase {
        CSize asked;
        CSize made;
    };
    // Width and height are raised to 1 separately: (-5, 7) becomes (1, 7) and (9, 0) becomes (9,
    // 1), while a side that is already positive stays as asked.
    SCase const cases[] = {{CSize(30, 20), CSize(30, 20)}, {CSize(0, 0), CSize(1, 1)},
                           {CSize(-5, 7), CSize(1, 7)}, {CSize(9, 0), CSize(9, 1)}};
    for (SCase const& c : cases) {
        P<IImageDraw> draw = system->createImageDraw(c.asked);
        ASSERT_TRUE(draw);
        P<IImage> image = draw->getImage();
        EXPECT_EQ(c.made.width, image->getSize().width);
        EXPECT_EQ(c.made.height, image->getSize().height);
        // The first draw is alive while the second is made, so unequal pointers prove that a call
        // with the same size makes a new object.
        EXPECT_NE(draw.get(), system->createImageDraw(c.asked).get());
    }
}

TEST(WindowSystemScreen, TheDesktopIsTheWholeXvfbScreen) {
    P<CWindowSystem> system = makeSystem();
    CSize const screen = system->getScreenSize();
    // The numbers are those of the X screen the tests are started on. On a display of another size
    // this test fails, and so does the width check in the drag test.
    EXPECT_EQ(1280, screen.width);
    EXPECT_EQ(1024, screen.height);
    CRect const desktop = system->getDesktopArea();
    // The area starts at the origin and has the full screen size, so nothing is taken off for
    // panels or docks.
    EXPECT_EQ(0, desktop.x);
    EXPECT_EQ(0, desktop.y);
    EXPECT_EQ(screen.width, desktop.width);
    EXPECT_EQ(screen.height, desktop.height);
}

TEST(WindowSystemScreen, TheMousePositionIsThePointers) {
    if (!hasXdotool()) GTEST_SKIP() << "xdotool is missing";
    P<CWindowSystem> system = makeSystem();
    // The two points differ in both coordinates, and x and y are unequal within each, so swapped
    // axes or a stale position would be noticed.
    for (auto const& at : {std::make_pair(123, 45), std::make_pair(7, 900)}) {
        ASSERT_EQ(0, movePointer(at.first, at.second));
        CPoint const mouse = system->getMousePosition();
        EXPECT_EQ(at.first, mouse.x);
        EXPECT_EQ(at.second, mouse.y);
    }
}

TEST(WindowSystemDragDrop, EveryCallFailsAsNotImplementedAndTheSystemWorksOn) {
    P<CWindowSystem> system = makeSystem();
    // The second round shows that the first failure left nothing behind that changes the next
    // answer.
    for (int i = 0; i < 2; ++i) {
        try {
            system->createDragDropOperation(nullptr, 0, 0);
            // Reached only when the call returns without throwing.
            ADD_FAILURE() << "no error";
        } catch (CMethodNotImplementedError const& error) {
            EXPECT_STREQ("Method not implemented (): unspecified method.", error.what());
        }
    }
    // Other numbers in the arguments lead to the same error as the zeros above.
    EXPECT_THROW(system->createDragDropOperation(nullptr, 3, 1), CMethodNotImplementedError);
    EXPECT_EQ(1280, system->getScreenSize().width);
    EXPECT_TRUE(system->getDefaultMouseCursor(0));
    // A full worker pass and a factory lookup after the errors show that the system still does its
    // ordinary work.
    system->work();
    EXPECT_TRUE(system->getSubSystemLax(IMessageBoxFactory::SysType));
}

TEST(WindowSystemTracking, AWindowStandsAsOftenAsItWasStartedAndCancelTakesOne) {
    P<CWindowSystem> system = makeSystem();
    P<CFacade> facade = newObj<CFacade>();
    P<CCoreWindow> a = newObj<CCoreWindow>(facade.get(), system.get(), nullptr);
    P<CCoreWindow> b = newObj<CCoreWindow>(facade.get(), system.get(), nullptr);
    // Starting twice makes two entries for the window, not one, so one cancel below brings the
    // count from 2 to 1 and leaves the other window's entry in place.
    system->startMouseCrossTracking(a);
    system->startMouseCrossTracking(a);
    system->startMouseCrossTracking(b);
    EXPECT_EQ(2, system->getTrackedCount(a));
    system->cancelMouseCrossTracking(a);
    EXPECT_EQ(1, system->getTrackedCount(a));
    EXPECT_EQ(1, system->getTrackedCount(b));
    system->cancelMouseCrossTracking(a);
    // By now no entry of this window is left. The surplus cancel must neither push the count below
    // 0 nor take the entry of the other window.
    system->cancelMouseCrossTracking(a);
    EXPECT_EQ(0, system->getTrackedCount(a));
    EXPECT_EQ(1, system->getTrackedCount(b));
}

TEST(WindowSystemTracking, ACoreWithAMouseCrossListenerRegistersOnce) {
    P<CWindowSystem> system = makeSystem();
    P<CFacade> facade = newObj<CFacade>();
    P<CCoreWindow> core = newObj<CCoreWindow>(facade.get(), system.get(), nullptr);
    Log log;
    P<CRecorder> first = newObj<CRecorder>(&log);
    P<CRecorder> second = newObj<CRecorder>(&log);
    core->addMouseCrossListenerWeak(first);
    core->addMouseCrossListenerStrong(second);
    // Two listeners, one weak and one strong, still make one entry: the core registers itself with
    // the system, not its listeners one by one.
    EXPECT_EQ(1, system->getTrackedCount(core));
    core->removeMouseCrossListener(first);
    core->removeMouseCrossListener(second);
    // With the last listener gone the entry has to be gone too.
    EXPECT_EQ(0, system->getTrackedCount(core));
}
