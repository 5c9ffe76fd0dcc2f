// Colours that can be read whatever the desktop's theme: a text against the
// background it is drawn on, a picture against the bar it sits in. Where the
// program chooses one of the two colours itself (a white page, black text,
// a light button face), the other follows from it; a theme colour that
// already reads stays as it is, so a light theme looks as it always did.
#ifndef WXUTIL_THEMECOLOURS_H
#define WXUTIL_THEMECOLOURS_H

#include <wx/bitmap.h>
#include <wx/colour.h>

class wxWindow;

namespace wxutil {

// The least contrast of a text against its background, and of a picture
// against its bar.
double const TextContrast = 4.5;
double const PictureContrast = 3.0;

// How far apart two colours look, from 1 (the same) to 21 (black and white).
double ContrastRatio(wxColour const& one, wxColour const& other);

// The preferred colour when it reaches the contrast against the background,
// else black or white, whichever stands out more.
wxColour ReadableOn(wxColour const& background, wxColour const& preferred, double least = TextContrast);

// The colour moved toward black or white, as far as it must, to reach the
// text contrast against the other: a link keeps a link's colour, a
// selection a selection's.
wxColour ShadeToRead(wxColour const& colour, wxColour const& against);

// For a window with a background of its own: the texts drawn on that
// background (labels, check boxes, radio buttons, box titles, links, the
// tabs of a notebook, also inside the plain panels on it) get a text colour
// that reads on it: black or white for the theme's, a shade of the
// program's own. Controls that draw a background of their own (fields,
// lists, buttons, windows with a colour of their own) keep theirs; so does a
// text whose colour reads already.
void MatchTextToBackground(wxWindow* window);

// Sets the window's background and matches its texts to it.
void SetBackgroundWithText(wxWindow* window, wxColour const& colour);

// For a window that draws texts in the given colour of its own (a document's
// black text): a background that goes with it when the theme's does not.
void MatchBackgroundToText(wxWindow* window, wxColour const& text);

// The picture as it is on a light background (the shipped pictures are
// drawn for light bars) or when some of it stands out of the background;
// else the picture on a light plate.
wxBitmap PictureOn(wxBitmap const& picture, wxColour const& background);

// A picture for a tool of a tool bar, and for an entry of a menu, as it
// shows on the theme's bars and menus.
wxBitmap ToolPicture(wxBitmap const& picture);
wxBitmap MenuPicture(wxBitmap const& picture);

} // namespace wxutil

#endif
