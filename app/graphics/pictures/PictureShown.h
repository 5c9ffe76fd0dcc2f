// What an element shows of its picture at a size: asked once a paint, it
// chooses what is drawn (the page's form of a print, a copy scaled to twice
// the covered size, the level that covers the area, of a print the finest
// of at most the pixels a print draws, or of a large level on the screen the
// part the device shows) and what the cache of what pictures are drawn from
// (PictureLevels) keeps of it. It remembers, per painter, the copy it drew
// last; the element keeps its box, its effects and its placeholder. GUI
// thread only.
#ifndef GRAPHICS_PICTURES_PICTURESHOWN_H
#define GRAPHICS_PICTURES_PICTURESHOWN_H

#include <functional>
#include <map>
#include <memory>
#include <utility>

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/gdicmn.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/region.h>

#include "graphics/geometry/Geometry.h"
#include "graphics/geometry/Types.h"

namespace graphics {

class CPicture;
class CPrintedPictures;

// The device a picture is drawn on, as the element made it ready (its
// effects, clip and turn applied).
struct SPictureDevice {
    wxGraphicsContext* native = nullptr;
    wxGraphicsRenderer* renderer = nullptr;
    // Drawn smoothed through cairo from a form ready to draw.
    bool smoothed = false;
    // The device, and what lies above the element hides of it (null: none).
    wxDC* dc = nullptr;
    wxRegion const* shown = nullptr;
    // The element's own mirroring and turn, before the device's matrix.
    wxGraphicsMatrix own;
};

// What a paint asks of the picture.
struct SPictureAsk {
    // The element's rectangle on the device, and that of twice its size
    // about the same centre.
    SRect rect;
    SRect twice;
    void const* painter = nullptr;
    bool printing = false;
    bool coloured = true;
    // A paint that may go on in a later one: a picture costly to decode is
    // left to a worker.
    bool mayGoOn = false;
    GraphicUnits units = GraphicUnitsMillimetres;
    // Makes the device ready, once something is to be drawn; false when
    // nothing can be drawn on it.
    std::function<bool(SPictureDevice& device)> open;
};

// What is drawn: a form ready to draw of `size` (on a device that smooths),
// else the bitmap, stretched into `target` before the element's own turn.
struct SPictureDraw {
    // Left to the worker that decodes it: nothing is drawn yet.
    bool aside = false;
    // Whether there is anything to draw (the device was opened).
    bool draws = false;
    wxGraphicsBitmap drawn;
    wxSize size;
    wxBitmap bitmap;
    SRect target;
    // Of a picture of one colour: every copy and level is that colour.
    bool uniform = false;
};

class CPictureShown {
public:
    // What to draw of the picture (one that decodes and is not damaged) as
    // the paint asks it.
    SPictureDraw Choose(CPicture const& picture, SPictureAsk const& ask);

    // The pixels Choose would decode (0: what it draws from is kept), and
    // the level it would get.
    long long PaintDecodeCost(CPicture const& picture, SPictureAsk const& ask, int* decoded = nullptr) const;
    // The level that a look at the picture's pixels decodes, where it looks
    // for the first time: the one the paint will draw.
    int LevelToPaint(CPicture const& picture, SPictureAsk const& ask) const;
    // The size of the form a print draws the picture from, as the page
    // being printed gives it ((0, 0): no page gives one).
    static wxSize PrintedForm(CPicture const& picture, SPictureAsk const& ask);
    // The step (a power of 2) from the picture's pixels to the coarsest a
    // print may draw of it instead of finer ones: 1 on the screen.
    static int PrintedStep(CPicture const& picture, SPictureAsk const& ask);
    // The form its drawer would print of a placement of width x height
    // device pixels, with no page's budget.
    static wxSize AloneForm(CPicture const& picture, double width, double height);
    // The level a pointer reads at width x height: the one that covers it,
    // no finer than a level kept.
    wxImage PointedLevel(CPicture const& picture, int width, int height);

    // The copy drawn last for a painter, while the cache holds it.
    wxBitmap const* GetBuffer(CPicture const& picture, void const* painter, bool printing, bool coloured) const;
    // Forgets the copies drawn per painter.
    void DropBuffers() { m_buffers.clear(); }
    // How many copies, and levels, were made for it (not those found kept).
    int GetBufferBuildCount() const { return m_bufferBuilds; }
    int GetLevelBuildCount() const { return m_levelBuilds; }

private:
    // Its image (coloured), from the picture.
    wxImage LevelImage(CPicture const& picture, int level);
    // The level a print draws for the one asked for: the same, or the
    // finest coarser one of at most the pixels a print draws.
    static int PrintedLevel(CPicture const& picture, int level);
    // The form of that size, made of the level that covers it, in grey when
    // not coloured.
    wxImage PrintedFormImage(CPicture const& picture, wxSize const& form, bool coloured);
    // The level ready to draw with the renderer, in colour or in grey, kept
    // in the cache while it has room.
    wxGraphicsBitmap LevelDrawn(CPicture const& picture, int level, bool coloured, wxGraphicsRenderer& renderer,
                                bool printing);
    // The picture scaled to width × height, in grey when not coloured; null
    // when it cannot be made.
    std::shared_ptr<wxBitmap> BuildBuffer(CPicture const& picture, int width, int height, bool coloured);
    // The copy of that size for the painter, from the cache or made and put
    // there; remembered as the painter's. Null when none is drawn: too large
    // for a copy, or beyond what the picture's copies may take.
    std::shared_ptr<wxBitmap> BufferOfSize(CPicture const& picture, SPictureAsk const& ask, int width, int height);
    // What to draw into the element's rectangle: the copy when there is one,
    // else the level (level 0: the picture; of a large one on the screen
    // only the part the device shows).
    void DrawPicture(CPicture const& picture, SPictureAsk const& ask, std::shared_ptr<wxBitmap> const& copy, int level,
                     SPictureDraw& what);

    // The size of the copy drawn last, by painter and printing.
    std::map<std::pair<void const*, bool>, wxSize> m_buffers;
    int m_bufferBuilds = 0;
    int m_levelBuilds = 0;
};

} // namespace graphics

#endif
