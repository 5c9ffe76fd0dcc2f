// The element that shows a bitmap on a page. It owns the bitmap, remembers the
// file it came from and draws, per painter, a copy of the picture scaled to
// twice the covered size, so that a large picture shown small is not scaled
// down from the full bitmap on every paint. The copies are not the element's:
// one cache, bounded in pixels, holds them for every element, and elements
// that show the same pixels at the same size for the same painter draw the
// same copy; the copy drawn least recently goes first and is made again when
// it is drawn again. Behind them is a chain of halved copies of the picture
// (levels), made once per picture and shared by its coloured and grey
// elements: a copy is scaled from the nearest larger level, and where the
// copy would be large, or the copies of one picture at many sizes would take
// more than their share of the cache, the level that covers the area is drawn
// itself, smoothed, so that neither a zoom step nor an element of a size of
// its own makes a copy. A grey element greys its copy, or the level it
// draws, at that size. Rotation and mirroring are applied as the picture is
// drawn. Without a bitmap it is a placeholder: the editor shows its outline
// and a click-me prompt.
#ifndef GRAPHICS_MODEL_GRAPHICIMAGE_H
#define GRAPHICS_MODEL_GRAPHICIMAGE_H

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <wx/filename.h>
#include <wx/gdicmn.h>

#include "graphics/model/GraphicElement.h"
#include "graphics/model/ResourceStore.h"

class wxBitmap;
class wxGraphicsBitmap;
class wxGraphicsContext;
class wxGraphicsRenderer;
class wxImage;

namespace graphics {

struct SPictureLevels;

// The most pixels a picture of a page may have (2^26): the readers of the
// program's files refuse larger ones, so no larger one is taken in.
long long const MaxPicturePixels = 1LL << 26;
// Whether a picture of that size is above the limit.
bool IsPictureTooLarge(int width, int height);
// The message that refuses such a picture, naming its size and the limit.
wxString PictureTooLargeText(int width, int height);

class CGraphicImage : public CGraphicElement {
public:
    CGraphicImage();
    // A copy of the bitmap (sharing its data) filling the rectangle.
    CGraphicImage(SRect rect, wxBitmap const& bitmap);
    ~CGraphicImage() override;

    // The base's, then the buffers are dropped.
    void SetRotation(double degrees) override;
    void SetMirror(AxisType axis, bool mirrored) override;
    void SetColoured(bool coloured) override;
    // The picture; in the page editor also the outline and, when empty, the prompt.
    void PaintTo(SViewContext const& context) override;
    // Its turned rectangle on the device. Where it is turned by a multiple of
    // a quarter, covered but for two pixels along the edges: in millimetres,
    // by the cells of its picture that cover (CPictureCover) where they land,
    // else with the least alpha of its picture (opaque without alpha, none
    // with a mask); turned otherwise, with that alpha in the largest
    // rectangle along the axes inside it, two pixels in. Onto pixels, alike
    // with every element of the same look (its look), or, of a picture of
    // one colour drawn into whole pixels, with every such element of that
    // colour.
    bool GetPaintedArea(SViewContext const& context, SPaintedArea& area) override;
    int GetCursor() const override { return -1; }
    bool IsEmpty() const override { return m_bitmap == nullptr; }
    wxString GetToolTip() const override;
    // Whether the picture's alpha at the document point is 99 or less (outside
    // the picture: transparent), read from the picture where the point falls
    // as the picture stretched over the turned size shows it. A picture
    // without alpha, or no picture, is not transparent.
    bool IsTransparent(int x, int y, SViewContext const& context) override;
    // The element part; from an image also its bitmap (when it has one) and
    // file name. The scale margins stay.
    void Assign(CGraphicBase* source) override;
    void SaveToXML(wxXmlNode* node, IResourceOutputStore& store) override;
    // Whatever bitmap the element held is replaced by the stored one (or none).
    void LoadFromXML(wxXmlNode* node, IResourceInputStore& store) override;
    GraphicElementType GetType() const override { return GraphicTypeImage; }
    wxString GetTypeName() const override { return wxString(); }
    // Drops the bitmap and the file name.
    void Clear() override;

    // The element keeps the ownership; null when empty (also for a stored
    // picture that did not decode, whose file the element keeps).
    wxBitmap* GetBitmap() const { return m_bitmap.get(); }
    // Stores a copy and drops the buffers; the listeners are not told. New
    // pixels: the picture file the old ones came from is dropped.
    void SetBitmap(wxBitmap const& bitmap);
    // The same with the file the bitmap was decoded from (or the kind of file
    // it came from), which saving writes instead of encoding the bitmap.
    void SetBitmap(wxBitmap const& bitmap, SPictureSource const& source);
    SPictureSource const& GetPictureSource() const { return m_source; }
    void SetFilename(wxFileName const& file) { m_filename = file; }
    wxFileName GetFilename() const { return m_filename; }
    // Borders kept unstretched when the view's units are pixels.
    void SetScaleMargins(SMargins const& margins) { m_scaleMargins = margins; }
    SMargins GetScaleMargins() const { return m_scaleMargins; }
    // The largest size of the bitmap's proportions within the current one; the centre stays.
    void FitToImage();

    // The copy the element drew last for a painter, while the cache holds
    // it; null when it drew none (or a level) since its look last changed.
    // Grey for an element that is not coloured.
    wxBitmap const* GetBuffer(void const* painter, bool printing) const;
    // How many copies the element has made (a copy another element made
    // first is not counted).
    int GetBufferBuildCount() const { return m_bufferBuilds; }
    // The pixels that the cache of copies may hold, and those it holds: of
    // every element of every page (the copies and the grey levels drawn).
    // The copies of one picture take at most GetPictureCopyPixelLimit of
    // them: beyond, its levels are drawn.
    static long long GetCopyCachePixelLimit();
    static long long GetCopyCachePixels();
    static long long GetPictureCopyPixelLimit();
    // How many chains of halved copies the element has made.
    int GetLevelBuildCount() const { return m_levelBuilds; }

private:
    // Makes the levels when there are none: level 0 is the picture, each
    // next one half the one before, down to a few pixels; always coloured.
    void MakeLevels();
    // The levels shared by the elements showing the same pixels, the chain
    // made or not yet; there is a picture.
    SPictureLevels& Levels();
    // The smallest level at least width × height (level 0 when none is).
    size_t LevelCovering(int width, int height);
    // Its image; level 0's converted from the picture.
    wxImage LevelImage(size_t level);
    wxSize LevelSize(size_t level);
    // The level a print draws for the one asked for: the same, or the
    // finest coarser one kept ready to draw.
    size_t PrintedLevel(size_t level);
    // The level ready to draw with the renderer: coloured from level 1, kept
    // with the levels; the picture itself, or a level in grey, kept in the
    // cache of copies while it has room.
    wxGraphicsBitmap LevelDrawn(size_t level, wxGraphicsRenderer& renderer);
    wxGraphicsBitmap CachedDrawn(size_t level, wxGraphicsRenderer& renderer);
    // Forgets the copies drawn per painter; drops the levels too when the
    // pixels change.
    void DropBuffers(bool levels);
    // The picture scaled to width × height, in grey when the element is not
    // coloured; null when it cannot be made.
    std::shared_ptr<wxBitmap> BuildBuffer(int width, int height);
    // The copy of that size for the painter, from the cache or made and put
    // there; remembered as the painter's. Null when none is drawn: too large
    // for a copy, or beyond what the picture's copies may take.
    std::shared_ptr<wxBitmap> BufferOfSize(void const* painter, bool printing, int width, int height);
    // Draws into the element's rectangle, turned and mirrored about centre,
    // the copy when there is one, else the level (level 0: the picture; of
    // a large one on the screen only the part the device shows).
    void DrawPicture(SViewContext const& context, SPoint const& centre, std::shared_ptr<wxBitmap> const& copy,
                     size_t level);
    void DrawPlaceholder(SViewContext const& context, SBox const& deviceBox);

    std::unique_ptr<wxBitmap> m_bitmap;
    SPictureSource m_source;
    // The size of the copy drawn last, by painter and printing.
    std::map<std::pair<void const*, bool>, wxSize> m_buffers;
    // The halved copies of the picture, shared by every element that shows
    // the same pixels.
    std::shared_ptr<SPictureLevels> m_levels;
    wxFileName m_filename;
    SMargins m_scaleMargins;
    int m_bufferBuilds;
    int m_levelBuilds;
};

} // namespace graphics

#endif
