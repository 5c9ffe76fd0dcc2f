// The element that shows a picture on a page. It holds the picture
// (graphics::CPicture, shared with every element and writer that shows or
// keeps the same one), remembers the file it came from and draws, per
// painter, a copy of the picture scaled to twice the covered size, so that a
// large picture shown small is not scaled down from the full picture on
// every paint. The copies are not the element's: one cache, bounded in
// pixels, holds them for every element together with the levels of the
// pictures (each reduced 2^n times, decoded to the level a paint needs), and
// elements that show the same pixels at the same size for the same painter
// draw the same copy; the one drawn least recently goes first and is made
// again when it is drawn again. A copy is scaled from the nearest larger
// level, and where the copy would be large, or the copies of one picture at
// many sizes would take more than their share of the cache, the level that
// covers the area is drawn itself, smoothed, so that neither a zoom step nor
// an element of a size of its own makes a copy; a level too large to keep is
// drawn on the screen in the part the device shows. A grey element greys its
// copy, or the level it draws, at that size. Rotation and mirroring are
// applied as the picture is drawn. What is drawn of the picture, the picture
// chooses (CPictureShown); the element keeps its box, effects and
// placeholder. Without a picture it is a placeholder: the editor shows its
// outline and a click-me prompt.
#ifndef GRAPHICS_ELEMENTS_GRAPHICIMAGE_H
#define GRAPHICS_ELEMENTS_GRAPHICIMAGE_H

#include <wx/filename.h>
#include <wx/gdicmn.h>

#include "graphics/elements/GraphicElement.h"
#include "graphics/pictures/Picture.h"
#include "graphics/pictures/PictureShown.h"
#include "graphics/storage/ResourceStore.h"

class wxBitmap;

namespace graphics {

class CMatrix;
class CPrintedPictures;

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
    // The picture of the bitmap (sharing its data) filling the rectangle.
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
    // colour. Without a picture drawn (none, or one that does not decode),
    // of the look of its box and states.
    bool GetPaintedArea(SViewContext const& context, SPaintedArea& area) override;
    int GetCursor() const override { return -1; }
    // Without a picture, or with one that does not decode.
    bool IsEmpty() const override { return !m_picture || !m_picture->Decodes(); }
    wxString GetToolTip() const override;
    // Whether the picture's alpha at the document point is 99 or less (outside
    // the picture: transparent), read from the picture where the point falls
    // as the picture stretched over the turned size shows it. A picture
    // without alpha, or no picture, is not transparent.
    bool IsTransparent(int x, int y, SViewContext const& context) override;
    // The element part; from an image also its picture (when it has one) and
    // file name. The scale margins stay.
    void Assign(CGraphicBase* source) override;
    void SaveToXML(wxXmlNode* node, IResourceOutputStore& store) override;
    // Whatever picture the element held is replaced by the stored one (or
    // none); the file name read stays.
    void LoadFromXML(wxXmlNode* node, IResourceInputStore& store) override;
    GraphicElementType GetType() const override { return GraphicTypeImage; }
    wxString GetTypeName() const override { return wxString(); }
    // Drops the picture and the file name.
    void Clear() override;

    // The picture, shared; null when there is none (one that does not
    // decode is kept, to be written again).
    PictureRef const& GetPicture() const { return m_picture; }
    // Holds the picture and drops the buffers; the listeners are not told.
    void SetPicture(PictureRef const& picture);
    // The picture of new pixels (a copy sharing them; none for a bitmap that
    // is not OK).
    void SetBitmap(wxBitmap const& bitmap);
    // The size of the picture in pixels; (0, 0) when empty.
    wxSize GetPictureSize() const;
    // The picture at its full size, decoded and not kept (those who need all
    // of its pixels: the clipboard); not OK when empty.
    wxBitmap GetWholeBitmap() const;
    void SetFilename(wxFileName const& file) { m_filename = file; }
    wxFileName GetFilename() const { return m_filename; }
    // Borders kept unstretched when the view's units are pixels.
    void SetScaleMargins(SMargins const& margins) { m_scaleMargins = margins; }
    SMargins GetScaleMargins() const { return m_scaleMargins; }
    // The largest size of the picture's proportions within the current one; the centre stays.
    void FitToImage();
    // Notes its placement on a page being printed (its rectangle through the
    // matrix the page paints it with), where it is visible and has a
    // picture that decodes.
    void NotePrinted(CMatrix const& matrix, CPrintedPictures& page) const;

    // The copy the element drew last for a painter, while the cache holds
    // it; null when it drew none (or a level) since its look last changed.
    // Grey for an element that is not coloured.
    wxBitmap const* GetBuffer(void const* painter, bool printing) const;
    // How many copies the element has made (a copy another element made
    // first is not counted).
    int GetBufferBuildCount() const { return m_shown.GetBufferBuildCount(); }
    // The pixels that the cache of what pictures are drawn from may hold,
    // and those it holds: of every element of every page (the levels
    // decoded, the copies and the forms drawn). The copies of one picture
    // take at most GetPictureCopyPixelLimit of them (GetCopyPixelsOf):
    // beyond, its levels are drawn.
    static long long GetCopyCachePixelLimit();
    static long long GetCopyCachePixels();
    static long long GetPictureCopyPixelLimit();
    static long long GetCopyPixelsOf(CPicture const& picture);
    // How many levels of its picture the element has had made (decoded, or
    // halved from a finer one), not those it found in the cache.
    int GetLevelBuildCount() const { return m_shown.GetLevelBuildCount(); }

private:
    // What the paint asks of the picture on the context.
    SPictureAsk AskOf(SViewContext const& context) const;
    // Forgets the copies drawn per painter.
    void DropBuffers();
    // Draws what the picture gives into the element's rectangle, turned and
    // mirrored about centre.
    void DrawPicture(SViewContext const& context, SPoint const& centre);
    void DrawPlaceholder(SViewContext const& context, SBox const& deviceBox);

    PictureRef m_picture;
    // What it shows of the picture, per painter.
    CPictureShown m_shown;
    wxFileName m_filename;
    SMargins m_scaleMargins;
};

} // namespace graphics

#endif
