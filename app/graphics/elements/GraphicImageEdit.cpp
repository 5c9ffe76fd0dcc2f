/*
 * Holds the image element's side that serves the editor, the pointer and storage: the size limit
 * with its refusal text, the prompt of an empty element, the transparency test, the tooltip,
 * copying and XML. IsEmpty, true also for a picture that does not decode, steers the prompt, the
 * pointer test and the tooltip. Copying and saving test m_picture itself, so that an undecodable
 * picture still travels and is written again. Code that replaces m_picture also has to drop the
 * buffers, since they were made from the previous picture.
 */
#include "graphics/elements/GraphicImage.h"

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/rawbmp.h>
#include <wx/xml/xml.h>

#include "graphics/geometry/Matrix.h"
#include "graphics/geometry/Units.h"
#include "graphics/pictures/Picture.h"
#include "graphics/render/DrawUtil.h"
#include "graphics/render/PlaceholderSkin.h"
#include "graphics/render/ViewContext.h"
#include "graphics/storage/ResourceStore.h"
#include "graphics/text/FormatString.h"
#include "graphics/text/XmlProperty.h"
#include "wxutil/PictureInput.h"
#include "wxutil/WXString.h"

namespace graphics {

namespace {

// The skin's icon of the image prompt.
char const clickImageBitmap[] = "22x22_ClickImage.png";

} // namespace

// The readers of pictures from outside refuse at the same limit.
static_assert(MaxPicturePixels == wxutil::MaxPicturePixels, "one limit for every picture");

bool IsPictureTooLarge(int width, int height) {
    // Both sides are widened before the multiplication: 65536 by 65536 gives 2^32, which a 32-bit
    // int cannot hold. The limit itself is still accepted.
    return static_cast<long long>(width) * static_cast<long long>(height) > MaxPicturePixels;
}

wxString PictureTooLargeText(int width, int height) {
    // The example size in the text is exactly the limit (8192 times 8192 is 67108864), so a change
    // of MaxPicturePixels needs a new example here too.
    CFormatString text(wxutil::_wx("graphics.CGraphicImage.PictureTooLarge",
                                   L"The picture has %WIDTH% \u00d7 %HEIGHT% pixels. A picture may have at most "
                                   L"%LIMIT% pixels (for example 8192 \u00d7 8192); it was not taken in."));
    text.ReplaceVar("WIDTH", wxString::Format("%d", width));
    text.ReplaceVar("HEIGHT", wxString::Format("%d", height));
    text.ReplaceVar("LIMIT", wxString::Format("%lld", MaxPicturePixels));
    return text;
}

// ------------------------------------------------------------------ prompt

void CGraphicImage::DrawPlaceholder(SViewContext const& context, SBox const& deviceBox) {
    wxDC& dc = *context.dc;
    IPlaceholderSkin& skin = GetPlaceholderSkin();
    SPoints frame = deviceBox.GetFrame();
    bool empty = IsEmpty();
    bool hovered = GetMouseOver();
    // Under the pointer the outline takes the skin's second colour and appears only on an enabled
    // element; a disabled one shows the prompt without an outline. An element with a picture gets
    // neither.
    if (hovered) {
        if (GetEnabled() && empty) {
            dc.SetPen(wxPen(skin.GetColour(1), 1, wxPENSTYLE_SOLID));
            dc.DrawLines(frame.GetCount(), frame.wxPoints);
        }
    } else {
        dc.SetPen(wxPen(skin.GetColour(0), 1, wxPENSTYLE_SOLID));
        if (empty) dc.DrawLines(frame.GetCount(), frame.wxPoints);
    }
    if (empty) {
        // The prompt is laid out in the upright rectangle around the box, while the outline above
        // follows the box's own frame points.
        skin.DrawClickMe(dc, wxutil::_wx("graphics.Image.ClickMe", "Click me!"), deviceBox.GetBoundingRect(), hovered,
                         skin.GetBitmap(clickImageBitmap, true));
    }
}

// ------------------------------------------------------------------ pointer

bool CGraphicImage::IsTransparent(int x, int y, SViewContext const& context) {
    // No picture to read (left open): not transparent, like one without alpha.
    if (IsEmpty() || m_picture->IsDamaged() || !m_picture->MayHaveAlpha()) return false;
    // The full pixels may be absent (not OK) while the picture is still good; the test then reads
    // a decoded level further down.
    wxBitmap const& pixels = m_picture->GetPixels();
    if (pixels.IsOk() && !pixels.HasAlpha()) return false;
    // Built from the turned size about the centre, so the area tested is the upright rectangle
    // around a turned element.
    SRect rect = (context.matrix * SRect(m_center, GetRotatedSize())).RoundScreen();
    int const width = ToDeviceCoord(rect.width);
    int const height = ToDeviceCoord(rect.height);
    SPoint p = context.matrix * SPoint(x, y) - rect.GetTopLeft();
    // This also keeps a zero width or height from reaching the divisions below.
    if (width < 1 || height < 1 || !SRect(0, 0, width, height).Contains(p)) return true;
    // The pixel that the picture stretched over that size shows there, as
    // a copy of that size scaled from the picture would give it: read from
    // the picture's own pixels, or from the level that covers that size.
    wxSize size = m_picture->GetSize();
    wxImage level;
    if (!pixels.IsOk()) {
        // No finer than a level kept: a pointer moved over a large picture
        // decodes it once.
        level = m_shown.PointedLevel(*m_picture, width, height);
        // A level that could not be made counts as not transparent, so the element can still be
        // hit.
        if (!level.IsOk() || !level.HasAlpha()) return false;
        size = level.GetSize();
    }
    // Scales the device offset to a picture column: 50 across a width of 200 on a picture 800 wide
    // gives 50 * 800 / 200 = 200. The product is taken in 64 bits, as two large sizes can exceed
    // an int.
    int const px = static_cast<int>(static_cast<long long>(ToDeviceCoord(p.x)) * size.x / width);
    int const py = static_cast<int>(static_cast<long long>(ToDeviceCoord(p.y)) * size.y / height);
    int alpha = 0;
    if (level.IsOk()) return level.GetAlpha(std::min(px, size.x - 1), std::min(py, size.y - 1)) <= 99;
    // The raw pixel accessor takes a non-const bitmap; the pixels are only read here.
    wxBitmap& own = const_cast<wxBitmap&>(pixels);
    wxAlphaPixelData data(own);
    if (data) {
        wxAlphaPixelData::Iterator at(data);
        at.Offset(data, px, py);
        alpha = at.Alpha();
    } else {
        // Where the bitmap gives no raw access, just the one pixel is cut out and converted, which
        // spares converting the whole picture for each pointer test. Without an alpha channel it
        // counts as opaque, 255.
        wxImage const pixel = own.GetSubBitmap(wxRect(px, py, 1, 1)).ConvertToImage();
        alpha = pixel.HasAlpha() ? pixel.GetAlpha(0, 0) : 255;
    }
    return alpha <= 99;
}

// ------------------------------------------------------------------ texts

wxString CGraphicImage::GetToolTip() const {
    // A text set on the element wins, even when it is not editable; the generated texts are for
    // editable elements only.
    wxString own = GetOwnToolTip();
    if (!own.empty()) return own;
    if (!GetEditable()) return wxString();
    if (IsEmpty()) {
        return wxutil::_wx("graphics.CGraphicImage.DoubleClickToLoadImage", "Double click to load an image");
    }
    CFormatString text(wxutil::_wx("graphics.CGraphicImage.ImageFormat",
                                   "%IMAGENAME% bounds: %CENTERX%,%CENTERY% (%WIDTH% x %HEIGHT%)"));
    SPoint centre = GetCenter();
    SSize size = GetSize();
    text.ReplaceVar("IMAGENAME", GetDisplayName());
    text.ReplaceVar("CENTERX", MMValueToStr(centre.x, true, 1, 2));
    text.ReplaceVar("CENTERY", MMValueToStr(centre.y, true, 1, 2));
    text.ReplaceVar("WIDTH", MMValueToStr(size.width, true, 1, 2));
    text.ReplaceVar("HEIGHT", MMValueToStr(size.height, true, 1, 2));
    return text;
}

// ------------------------------------------------------------------ copies and XML

void CGraphicImage::Assign(CGraphicBase* source) {
    CGraphicElement::Assign(source);
    CGraphicImage* other = dynamic_cast<CGraphicImage*>(source);
    // Any other kind of element gives only the common part; picture and file name stay as they
    // were.
    if (other == nullptr) return;
    // A picture that does not decode travels as its file; an empty source
    // leaves this element's picture in place.
    if (other->m_picture) SetPicture(other->m_picture);
    m_filename = other->m_filename;
}

void CGraphicImage::SaveToXML(wxXmlNode* node, IResourceOutputStore& store) {
    CGraphicElement::SaveToXML(node, store);
    if (m_filename.GetDirCount() > 0 || !m_filename.GetName().empty()) {
        SetXmlProperty(node, "filename", m_filename.GetFullPath(wxPATH_NATIVE));
    }
    // The file name is written before this, so an element without a picture still keeps its name
    // in the XML.
    if (!m_picture) return;
    store.AddPicture(node, "attachment-bitmap", m_picture, m_filename);
}

void CGraphicImage::LoadFromXML(wxXmlNode* node, IResourceInputStore& store) {
    CGraphicElement::LoadFromXML(node, store);
    wxString file;
    // Read before the picture, because the store is handed the name along with the node. Without a
    // stored name the one already held stays and is handed over.
    if (GetXmlProperty(node, "filename", &file) && !file.empty()) m_filename = wxFileName(file);
    m_picture = store.GetPicture(node, "attachment-bitmap", m_filename);
    // m_picture was set directly and not through SetPicture, so the buffers of the previous
    // picture must be dropped here.
    DropBuffers();
}

} // namespace graphics
