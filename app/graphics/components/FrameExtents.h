// The size of the window manager's frame around top-level windows, as
// wxWidgets keeps it for the next window of each kind.
//
// wxWidgets takes every new size the window manager gives a window's frame
// for all later windows of its kind. A window manager that sets the frame of
// every window it lets go to nothing (openbox) so makes it forget the size
// whenever a window closes; the next window is then shown late, once the
// window manager has told its frame, and that late show loses the window's
// place (it opens in the screen's corner) and lays it out at 2 pixels wide
// first (GTK criticals of its tool bar or notebook).
#ifndef GRAPHICS_COMPONENTS_FRAMEEXTENTS_H
#define GRAPHICS_COMPONENTS_FRAMEEXTENTS_H

#include <wx/gdicmn.h>

class wxTopLevelWindow;

namespace graphics::components {

// From now on the frame sizes the window manager gives hidden top-level
// windows of wxWidgets do not reach wxWidgets: a hidden window has no frame
// to measure. Shown windows, and those waiting to be shown, get theirs as
// before. Once per process; GUI thread; nothing without X11.
void KeepFrameExtentsOfHiddenWindows();

// The window keeps the outer size it has now (until the next call) when the
// window manager, once the window shows, tells a frame other than the one
// wxWidgets counted with: the client area gives way. (wxWidgets would keep
// the client area and let the window grow or shrink: openbox answers a
// request for the frame with a bottom edge that a window it cannot resize
// does not get, and wxWidgets' guess may come from a window of another
// kind.) Call it after giving the size, before showing. GUI thread; nothing
// without X11.
void KeepOuterSize(wxTopLevelWindow* window);

// A new, hidden window of a kind whose frame wxWidgets does not know yet
// takes the frame of a shown window of the program as its first guess (the
// window manager's answer corrects it once shown), so that wxWidgets shows
// it at once, in its place and at its size. Call right after creating it.
void GuessFrameExtents(wxTopLevelWindow* window);

// Where the window's client area starts inside its frame, menu bar and tool
// bar counted, as far as wxWidgets knows the frame; (0, 0) where unknown.
wxPoint ClientOriginInFrame(wxTopLevelWindow const* window);

// Whether wxWidgets knows the window manager's frame round the window, so
// that the window's size counts it. Always true without X11.
bool KnowsFrameExtents(wxTopLevelWindow const* window);

} // namespace graphics::components

#endif
