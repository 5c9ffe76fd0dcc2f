/*
 * Checks the wxWidgets system information against a display that has exactly one screen. The first
 * test looks at the shared global instance; the others make their own CSystemInformation and read
 * it through the ISystemInformation interface. Rectangles and the process count come back through
 * out parameters, so the tests preset these to -1 to tell a written zero from a value left alone.
 */
#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/gdicmn.h>

#include "zuvo/wx/SystemInformation.h"

using namespace zuvo;

namespace {

struct Rect {
    int x = -1, y = -1, width = -1, height = -1;
    bool operator==(Rect const& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

std::ostream& operator<<(std::ostream& out, Rect const& r) {
    return out << r.x << "," << r.y << " " << r.width << "x" << r.height;
}

TEST(SystemInformation, GlobalInstanceIsThePlatformsOne) {
    EXPECT_NE(nullptr, dynamic_cast<wx::CSystemInformation*>(ISystemInformation::getGlobalInstance().get()));
}

TEST(SystemInformation, TheOneScreenOfTheDisplay) {
    P<ISystemInformation> info = newObj<wx::CSystemInformation>();
    ASSERT_EQ(1, info->getMonitorCount());
    // Asked a second time, the list must still hold one screen and not have grown.
    EXPECT_EQ(1, info->getMonitorCount());

    Rect monitor;
    info->getMonitorRect(0, monitor.x, monitor.y, monitor.width, monitor.height);
    Rect primary;
    info->getPrimaryMonitorRect(primary.x, primary.y, primary.width, primary.height);
    // The screen the X server was given.
    wxSize screen = wxGetDisplaySize();
    EXPECT_EQ((Rect{0, 0, screen.x, screen.y}), monitor);
    EXPECT_EQ(monitor, primary);
    EXPECT_GT(monitor.width, 0);

    int depth = info->getMonitorBPP(0);
    // Either 0 or the depth wxWidgets reports will pass; a failure prints the depth.
    EXPECT_TRUE(depth == 0 || depth == wxDisplayDepth()) << depth;
}

TEST(SystemInformation, IndexOutsideTheListGivesZeros) {
    P<ISystemInformation> info = newObj<wx::CSystemInformation>();
    // With one screen only index 0 is in the list, so the count itself, 1, is the first index past
    // its end.
    for (int index : {-1, info->getMonitorCount(), 1000}) {
        Rect rect;
        info->getMonitorRect(index, rect.x, rect.y, rect.width, rect.height);
        EXPECT_EQ((Rect{0, 0, 0, 0}), rect) << index;
        EXPECT_EQ(0, info->getMonitorBPP(index)) << index;
    }
}

TEST(SystemInformation, NoProcessList) {
    P<ISystemInformation> info = newObj<wx::CSystemInformation>();
    for (int call = 0; call < 2; ++call) {
        int count = -1;
        EXPECT_EQ(nullptr, info->getProcessList(count));
        EXPECT_EQ(0, count);
    }
}

} // namespace
