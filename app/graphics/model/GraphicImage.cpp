#include "graphics/model/GraphicImage.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <list>
#include <map>
#include <tuple>
#include <utility>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/rawbmp.h>
#include <wx/xml/xml.h>

#include "graphics/model/FormatString.h"
#include "graphics/model/Matrix.h"
#include "graphics/model/ResourceStore.h"
#include "graphics/model/Units.h"
#include "graphics/model/XmlProperty.h"
#include "graphics/render/DrawUtil.h"
#include "graphics/render/EffectDC.h"
#include "graphics/render/ImagePainter.h"
#include "graphics/render/PlaceholderSkin.h"
#include "graphics/render/ViewContext.h"
#include "wxutil/PictureInput.h"
#include "wxutil/WXString.h"

namespace graphics {

namespace {

// The skin's icon of the image prompt.
char const clickImageBitmap[] = "22x22_ClickImage.png";

// Buffers above this many pixels are not made: the picture is drawn from the
// bitmap itself then (an element stretched far beyond its picture).
long long const maxBufferPixels = 1LL << 26;

// The picture type that the file's extension names; 0 for none.
int PictureTypeOfFile(wxFileName const& file) {
    wxString const ext = file.GetExt().Lower();
    if (ext.empty()) return 0;
    if (ext == "jpg" || ext == "jpeg") return wxBITMAP_TYPE_JPEG;
    if (ext == "png") return wxBITMAP_TYPE_PNG;
    if (ext == "bmp") return wxBITMAP_TYPE_BMP;
    if (ext == "gif") return wxBITMAP_TYPE_GIF;
    if (ext == "tif" || ext == "tiff") return wxBITMAP_TYPE_TIFF;
    return 0;
}

wxImage Grey(wxImage const& image) {
    return image.ConvertToGreyscale(0.299, 0.587, 0.114);
}

// The smallest side a halved copy is made down to.
int const minLevelSide = 16;

// Copies for a screen painter are made up to this many pixels; a larger one
// is served by the nearest level.
long long const maxCopyPixels = 1LL << 19;

// Averages each 2 × 2 block of the first N samples of the source's pixels
// (step bytes apart, rows rowBytes apart) into one pixel of N samples of the
// half-sized target (a last odd row or column is left out).
void HalveSamples(unsigned char const* source, size_t rowBytes, int step, unsigned char* target, int halfWidth,
                  int halfHeight, int samples) {
    for (int y = 0; y < halfHeight; ++y) {
        unsigned char const* top = source + 2 * static_cast<size_t>(y) * rowBytes;
        unsigned char const* bottom = top + rowBytes;
        unsigned char* out = target + static_cast<size_t>(y) * halfWidth * samples;
        for (int x = 0; x < halfWidth; ++x) {
            for (int s = 0; s < samples; ++s) {
                out[s] = static_cast<unsigned char>((top[s] + top[s + step] + bottom[s] + bottom[s + step] + 2) >> 2);
            }
            top += 2 * step;
            bottom += 2 * step;
            out += samples;
        }
    }
}

// The image at half its width and height, each pixel the mean of four.
wxImage Halved(wxImage const& image) {
    int const width = image.GetWidth() / 2;
    int const height = image.GetHeight() / 2;
    wxImage half(width, height, false);
    HalveSamples(image.GetData(), static_cast<size_t>(image.GetWidth()) * 3, 3, half.GetData(), width, height, 3);
    if (image.HasAlpha()) {
        half.SetAlpha();
        HalveSamples(image.GetAlpha(), static_cast<size_t>(image.GetWidth()), 1, half.GetAlpha(), width, height, 1);
    }
    return half;
}

// The bitmap halved as Halved halves its image, read in place: no copy of
// its full size is made. False when its pixels cannot be read so (a mask,
// or a form the raw access does not give).
bool HalvedInPlace(wxBitmap const& bitmap, wxImage& half) {
    if (bitmap.GetMask() != nullptr) return false;
    int const width = bitmap.GetWidth() / 2;
    int const height = bitmap.GetHeight() / 2;
    // The raw access asks for a bitmap it may change; the pixels are only read.
    wxBitmap& pixels = const_cast<wxBitmap&>(bitmap);
    if (bitmap.HasAlpha()) {
        wxAlphaPixelData data(pixels);
        if (!data) return false;
        wxAlphaPixelData::Iterator at(data);
        half.Create(width, height, false);
        half.SetAlpha();
        unsigned char const* start = reinterpret_cast<unsigned char const*>(at.m_ptr);
        size_t const rowBytes = static_cast<size_t>(data.GetRowStride());
        HalveSamples(start, rowBytes, 4, half.GetData(), width, height, 3);
        HalveSamples(start + 3, rowBytes, 4, half.GetAlpha(), width, height, 1);
        return true;
    }
    wxNativePixelData data(pixels);
    if (!data) return false;
    wxNativePixelData::Iterator at(data);
    half.Create(width, height, false);
    HalveSamples(reinterpret_cast<unsigned char const*>(at.m_ptr), static_cast<size_t>(data.GetRowStride()), 3,
                 half.GetData(), width, height, 3);
    return true;
}

} // namespace

// A picture's chain of halved copies: level 0 is the picture (grey when not
// coloured), each next one half the one before. Level 0's image is not kept;
// level bitmaps are made when first drawn.
struct SPictureLevels {
    SPictureLevels();
    // Its copies leave the cache.
    ~SPictureLevels();
    SPictureLevels(SPictureLevels const&) = delete;
    SPictureLevels& operator=(SPictureLevels const&) = delete;

    // Names the copies made of these levels in the cache; never given twice.
    uint64_t const id;
    // Holds the pixels that the levels were made of.
    wxBitmap picture;
    std::vector<wxImage> images;
    std::vector<wxBitmap> bitmaps;
    // The levels drawn so far, as the graphics context draws them.
    std::unique_ptr<CGraphicsBitmapCache> drawn;
};

namespace {

// The scaled copies of pictures that the elements draw, of every page: by
// the levels they were made of, the painter, printing or not and their
// size. At most copyCachePixels pixels are kept; the copy drawn least
// recently goes first, and a copy larger than that is drawn and not kept.
// GUI thread only.
long long const copyCachePixels = 1LL << 24;

class CCopyCache {
public:
    typedef std::tuple<uint64_t, void const*, bool, int, int> Key;

    // The copy under the key, now the one drawn last; null when none is kept.
    std::shared_ptr<wxBitmap> Take(Key const& key) {
        auto const found = m_index.find(key);
        if (found == m_index.end()) return nullptr;
        m_order.splice(m_order.begin(), m_order, found->second);
        return found->second->second;
    }
    // The copy under the key without counting it as drawn.
    wxBitmap const* Peek(Key const& key) const {
        auto const found = m_index.find(key);
        return found == m_index.end() ? nullptr : found->second->second.get();
    }
    void Put(Key const& key, std::shared_ptr<wxBitmap> const& copy) {
        long long const pixels = Pixels(*copy);
        if (pixels > copyCachePixels) return;
        Drop(m_index.find(key));
        m_order.emplace_front(key, copy);
        m_index[key] = m_order.begin();
        m_pixels += pixels;
        while (m_pixels > copyCachePixels) Drop(m_index.find(m_order.back().first));
    }
    // Every copy of the levels.
    void DropLevels(uint64_t levels) {
        auto at = m_index.lower_bound(Key(levels, nullptr, false, 0, 0));
        while (at != m_index.end() && std::get<0>(at->first) == levels) Drop(at++);
    }
    long long GetPixels() const { return m_pixels; }

private:
    typedef std::list<std::pair<Key, std::shared_ptr<wxBitmap>>> Order;

    static long long Pixels(wxBitmap const& copy) {
        return static_cast<long long>(copy.GetWidth()) * copy.GetHeight();
    }
    void Drop(std::map<Key, Order::iterator>::iterator at) {
        if (at == m_index.end()) return;
        m_pixels -= Pixels(*at->second->second);
        m_order.erase(at->second);
        m_index.erase(at);
    }

    // The one drawn last first.
    Order m_order;
    std::map<Key, Order::iterator> m_index;
    long long m_pixels = 0;
};

// Never destroyed: levels may outlive the statics.
CCopyCache& Copies() {
    static CCopyCache* const copies = new CCopyCache();
    return *copies;
}

uint64_t NextLevelsId() {
    static uint64_t next = 0;
    return ++next;
}

} // namespace

SPictureLevels::SPictureLevels() : id(NextLevelsId()) {}

SPictureLevels::~SPictureLevels() {
    Copies().DropLevels(id);
}

namespace {

// The levels in use, by the pixels they were made of and whether they are
// coloured: elements that show one picture (as the pictures of a file, each
// decoded once, are shown) share one chain. GUI thread only.
std::map<std::pair<wxObjectRefData const*, bool>, std::weak_ptr<SPictureLevels>>& LevelsInUse() {
    static std::map<std::pair<wxObjectRefData const*, bool>, std::weak_ptr<SPictureLevels>> levels;
    return levels;
}

} // namespace

// The readers of pictures from outside refuse at the same limit.
static_assert(MaxPicturePixels == wxutil::MaxPicturePixels, "one limit for every picture");

bool IsPictureTooLarge(int width, int height) {
    return static_cast<long long>(width) * static_cast<long long>(height) > MaxPicturePixels;
}

wxString PictureTooLargeText(int width, int height) {
    CFormatString text(wxutil::_wx("graphics.CGraphicImage.PictureTooLarge",
                                   L"The picture has %WIDTH% \u00d7 %HEIGHT% pixels. A picture may have at most "
                                   L"%LIMIT% pixels (for example 8192 \u00d7 8192); it was not taken in."));
    text.ReplaceVar("WIDTH", wxString::Format("%d", width));
    text.ReplaceVar("HEIGHT", wxString::Format("%d", height));
    text.ReplaceVar("LIMIT", wxString::Format("%lld", MaxPicturePixels));
    return text;
}

CGraphicImage::CGraphicImage() : m_bufferBuilds(0), m_levelBuilds(0) {
    m_states |= GraphicStateEnabled | GraphicStateEditable;
}

CGraphicImage::CGraphicImage(SRect rect, wxBitmap const& bitmap) : CGraphicImage() {
    if (bitmap.IsOk()) m_bitmap.reset(new wxBitmap(bitmap));
    m_size = rect.GetSize();
    m_center = rect.GetCenter();
}

CGraphicImage::~CGraphicImage() = default;

void CGraphicImage::SetRotation(double degrees) {
    CGraphicElement::SetRotation(degrees);
    DropBuffers(false);
}

void CGraphicImage::SetMirror(AxisType axis, bool mirrored) {
    CGraphicElement::SetMirror(axis, mirrored);
    DropBuffers(false);
}

void CGraphicImage::SetColoured(bool coloured) {
    CGraphicElement::SetColoured(coloured);
    DropBuffers(true);
}

void CGraphicImage::SetBitmap(wxBitmap const& bitmap) {
    SetBitmap(bitmap, SPictureSource());
}

void CGraphicImage::SetBitmap(wxBitmap const& bitmap, SPictureSource const& source) {
    // Copied first: the arguments may be the element's own.
    std::unique_ptr<wxBitmap> copy(bitmap.IsOk() ? new wxBitmap(bitmap) : nullptr);
    SPictureSource kept = source;
    m_bitmap = std::move(copy);
    m_source = std::move(kept);
    DropBuffers(true);
}

void CGraphicImage::Clear() {
    m_bitmap.reset();
    m_source = SPictureSource();
    m_filename.Clear();
    DropBuffers(true);
}

void CGraphicImage::FitToImage() {
    if (!m_bitmap) return;
    SetSize(GetFittingSize(GetSize(), SSize(m_bitmap->GetWidth(), m_bitmap->GetHeight())));
}

// ------------------------------------------------------------------ painting

void CGraphicImage::DropBuffers(bool levels) {
    m_buffers.clear();
    if (!levels) return;
    m_levels.reset();
}

void CGraphicImage::MakeLevels() {
    if (!m_bitmap) return;
    SPictureLevels* const levels = &Levels();
    if (!levels->images.empty()) return;
    levels->images.push_back(wxImage());
    bool const halving = m_bitmap->GetWidth() >= 2 * minLevelSide && m_bitmap->GetHeight() >= 2 * minLevelSide;
    wxImage first;
    // A coloured picture is halved where it lies: its full size is not copied.
    if (GetColoured() && halving && HalvedInPlace(*m_bitmap, first)) {
        levels->bitmaps.push_back(*m_bitmap);
        levels->images.push_back(first);
        levels->bitmaps.push_back(wxBitmap());
    } else {
        first = m_bitmap->ConvertToImage();
        if (!GetColoured()) first = Grey(first);
        levels->bitmaps.push_back(GetColoured() ? *m_bitmap : wxBitmap(first));
    }
    wxImage const* last = &first;
    while (last->GetWidth() >= 2 * minLevelSide && last->GetHeight() >= 2 * minLevelSide) {
        levels->images.push_back(Halved(*last));
        levels->bitmaps.push_back(wxBitmap());
        last = &levels->images.back();
    }
    ++m_levelBuilds;
}

SPictureLevels& CGraphicImage::Levels() {
    if (m_levels) return *m_levels;
    auto& inUse = LevelsInUse();
    auto const key = std::make_pair(static_cast<wxObjectRefData const*>(m_bitmap->GetRefData()), GetColoured());
    auto const found = inUse.find(key);
    if (found != inUse.end()) m_levels = found->second.lock();
    if (m_levels) return *m_levels;
    // Chains no element holds any more leave the map.
    for (auto at = inUse.begin(); at != inUse.end();) at = at->second.expired() ? inUse.erase(at) : std::next(at);
    m_levels = std::make_shared<SPictureLevels>();
    m_levels->picture = *m_bitmap;
    inUse[key] = m_levels;
    return *m_levels;
}

size_t CGraphicImage::LevelCovering(int width, int height) {
    MakeLevels();
    size_t level = 0;
    std::vector<wxImage> const& images = m_levels->images;
    while (level + 1 < images.size() && images[level + 1].GetWidth() >= width &&
           images[level + 1].GetHeight() >= height) {
        ++level;
    }
    return level;
}

wxBitmap const& CGraphicImage::LevelBitmap(size_t level) {
    MakeLevels();
    wxBitmap& bitmap = m_levels->bitmaps[level];
    if (!bitmap.IsOk()) bitmap = wxBitmap(m_levels->images[level]);
    return bitmap;
}

wxImage CGraphicImage::LevelImage(size_t level) {
    if (level > 0) return m_levels->images[level];
    wxImage image = m_bitmap->ConvertToImage();
    return GetColoured() ? image : Grey(image);
}

std::shared_ptr<wxBitmap> CGraphicImage::BuildBuffer(int width, int height) {
    if (width < 1 || height < 1 || static_cast<long long>(width) * height > maxBufferPixels) return nullptr;
    // Scaled from the smallest level that still covers the size, it shows
    // what a copy scaled from the full picture shows.
    wxImage image = LevelImage(LevelCovering(width, height));
    if (!image.IsOk()) return nullptr;
    if (image.GetWidth() != width || image.GetHeight() != height) {
        image = image.Scale(width, height, wxIMAGE_QUALITY_NORMAL);
    }
    ++m_bufferBuilds;
    return std::make_shared<wxBitmap>(image);
}

std::shared_ptr<wxBitmap> CGraphicImage::BufferOfSize(void const* painter, bool printing, int width, int height) {
    auto const painterKey = std::make_pair(painter, printing);
    CCopyCache::Key const key(Levels().id, painter, printing, width, height);
    std::shared_ptr<wxBitmap> buffer = Copies().Take(key);
    if (!buffer) {
        buffer = BuildBuffer(width, height);
        if (!buffer) {
            m_buffers.erase(painterKey);
            return nullptr;
        }
        Copies().Put(key, buffer);
    }
    m_buffers[painterKey] = wxSize(width, height);
    return buffer;
}

wxBitmap const* CGraphicImage::GetBuffer(void const* painter, bool printing) const {
    auto const drawn = m_buffers.find(std::make_pair(painter, printing));
    if (drawn == m_buffers.end() || !m_levels) return nullptr;
    return Copies().Peek(CCopyCache::Key(m_levels->id, painter, printing, drawn->second.x, drawn->second.y));
}

long long CGraphicImage::GetCopyCachePixelLimit() {
    return copyCachePixels;
}

long long CGraphicImage::GetCopyCachePixels() {
    return Copies().GetPixels();
}

std::shared_ptr<wxBitmap const> CGraphicImage::PictureOfSize(void const* painter, bool printing, int width, int height,
                                                             bool& level) {
    // Printing is no zoom step: it keeps copies of the full resolution.
    level = !printing && static_cast<long long>(width) * height > maxCopyPixels;
    if (!level) {
        return BufferOfSize(painter, printing, width, height);
    }
    // A large copy would cost a zoom step more than drawing a level saves:
    // the level that covers the area itself is drawn.
    m_buffers.erase(std::make_pair(painter, printing));
    wxBitmap const& drawn = LevelBitmap(LevelCovering((width + 1) / 2, (height + 1) / 2));
    // Held with the levels it belongs to.
    return std::shared_ptr<wxBitmap const>(m_levels, &drawn);
}

void CGraphicImage::PaintTo(SViewContext const& context) {
    if (context.dc == nullptr) return;
    SBox box = context.matrix * GetRotatedBoundingBox();
    if (m_bitmap) {
        SPoint centre = box.GetBoundingRect().GetCenter();
        SRect twice = context.matrix * SRect(m_center, SSize(2 * m_size.width, 2 * m_size.height));
        int width = ToDeviceCoord(twice.width);
        int height = ToDeviceCoord(twice.height);
        bool direct = twice.width > m_bitmap->GetWidth() && twice.height > m_bitmap->GetHeight();
        if (!direct && width >= 1 && height >= 1) {
            bool level = false;
            if (std::shared_ptr<wxBitmap const> picture =
                    PictureOfSize(context.owner, context.printing, width, height, level)) {
                DrawPicture(context, *picture, centre, level);
            } else {
                direct = true;
            }
        }
        if (direct) DrawPicture(context, GetColoured() ? *m_bitmap : LevelBitmap(0), centre, true);
    }
    context.dc->SetBrush(*wxTRANSPARENT_BRUSH);
    if (context.viewTarget != ViewTargetEditor && context.viewTarget != ViewTargetEditorDesign) return;
    DrawPlaceholder(context, box);
}

void CGraphicImage::DrawPicture(SViewContext const& context, wxBitmap const& picture, SPoint const& centre,
                                bool level) {
    // Elements paint into memory contexts; another context gets no picture.
    wxMemoryDC* memory = dynamic_cast<wxMemoryDC*>(context.dc);
    if (memory == nullptr) return;
    SRect rect = (context.matrix * SRect(m_center, m_size)).RoundScreen();
    std::unique_ptr<TEffectDC<wxDC, wxMemoryDC&>> effects(new TEffectDC<wxDC, wxMemoryDC&>(*memory));
    effects->SetGdiPlusMode(true);
    zuvo::P<TEffectGraphicsContext> graphics = zuvo::newObj<TEffectGraphicsContext>(effects.get());
    graphics->m_bAlphaMode = effects->GetAlphaMode();
    // A level stays for many paints: converted once, not on each. The halved
    // ones are all converted the first time, so that a zoom step converts
    // none. A cache already in use (a print job's) is left in charge.
    std::unique_ptr<CGraphicsBitmapCache::CScope> keep;
    wxGraphicsContext* native = graphics->GetGraphicsContext();
    if (level && native != nullptr && CGraphicsBitmapCache::Active() == nullptr) {
        SPictureLevels& levels = Levels();
        if (!levels.drawn) levels.drawn.reset(new CGraphicsBitmapCache());
        for (size_t i = 1; i < levels.images.size(); ++i) levels.drawn->Get(*native, LevelBitmap(i));
        keep.reset(new CGraphicsBitmapCache::CScope(*levels.drawn));
    }
    wxGraphicsMatrix transform = graphics->GetTransform();
    if (transform.IsNull()) return;
    // Mirrored about the centre first, then turned about it.
    transform.Translate(centre.x, centre.y);
    if (std::fabs(m_rotation) > 0.001) transform.Rotate(DegreeToRadian(m_rotation));
    transform.Scale(GetMirror(AxisTypeY) ? -1 : 1, GetMirror(AxisTypeX) ? -1 : 1);
    transform.Translate(-centre.x, -centre.y);
    graphics->SetTransform(transform);
    if (context.units == GraphicUnitsMillimetres) {
        graphics->DrawBitmap(picture, rect.x, rect.y, rect.width, rect.height);
    } else if (context.units == GraphicUnitsPixels) {
        CImagePainter painter;
        painter.paintScaledMultipartImage(graphics.get(), rect, picture, m_scaleMargins);
    }
    effects->Flush();
}

void CGraphicImage::DrawPlaceholder(SViewContext const& context, SBox const& deviceBox) {
    wxDC& dc = *context.dc;
    IPlaceholderSkin& skin = GetPlaceholderSkin();
    SPoints frame = deviceBox.GetFrame();
    bool empty = IsEmpty();
    bool hovered = GetMouseOver();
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
        skin.DrawClickMe(dc, wxutil::_wx("graphics.Image.ClickMe", "Click me!"), deviceBox.GetBoundingRect(), hovered,
                         skin.GetBitmap(clickImageBitmap, true));
    }
}

bool CGraphicImage::IsTransparent(int x, int y, SViewContext const& context) {
    // No picture to read (left open): not transparent, like one without alpha.
    if (!m_bitmap) return false;
    SRect rect = (context.matrix * SRect(m_center, GetRotatedSize())).RoundScreen();
    std::shared_ptr<wxBitmap> const buffer =
        BufferOfSize(context.owner, false, ToDeviceCoord(rect.width), ToDeviceCoord(rect.height));
    if (buffer == nullptr) return false;
    wxImage image = buffer->ConvertToImage();
    if (!image.HasAlpha()) return false;
    SPoint p = context.matrix * SPoint(x, y) - rect.GetTopLeft();
    int alpha = 0;
    if (SRect(0, 0, image.GetWidth(), image.GetHeight()).Contains(p)) {
        alpha = image.GetAlpha(ToDeviceCoord(p.x), ToDeviceCoord(p.y));
    }
    return alpha <= 99;
}

// ------------------------------------------------------------------ texts

wxString CGraphicImage::GetToolTip() const {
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
    if (other == nullptr) return;
    if (other->m_bitmap) {
        SetBitmap(*other->m_bitmap, other->m_source);
    } else if (other->m_source.HasBytes()) {
        // A picture that did not decode travels as its file.
        m_bitmap.reset();
        m_source = other->m_source;
        DropBuffers(true);
    }
    m_filename = other->m_filename;
}

void CGraphicImage::SaveToXML(wxXmlNode* node, IResourceOutputStore& store) {
    CGraphicElement::SaveToXML(node, store);
    if (m_filename.GetDirCount() > 0 || !m_filename.GetName().empty()) {
        SetXmlProperty(node, "filename", m_filename.GetFullPath(wxPATH_NATIVE));
    }
    if (!m_bitmap && !m_source.HasBytes()) return;
    // New pixels from a file: its kind, so that a lossless one stays lossless.
    SPictureSource source = m_source;
    if (!source.HasBytes() && source.type == 0) source.type = PictureTypeOfFile(m_filename);
    store.AddPicture(node, "attachment-bitmap", m_bitmap.get(), source, m_filename);
}

void CGraphicImage::LoadFromXML(wxXmlNode* node, IResourceInputStore& store) {
    CGraphicElement::LoadFromXML(node, store);
    wxString file;
    if (GetXmlProperty(node, "filename", &file) && !file.empty()) m_filename = wxFileName(file);
    m_bitmap.reset(store.GetPicture(node, "attachment-bitmap", m_filename, m_source));
    if (m_bitmap && !m_bitmap->IsOk()) m_bitmap.reset();
    DropBuffers(true);
}

} // namespace graphics
