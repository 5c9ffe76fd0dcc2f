#include "graphics/richtext/RichTextPicture.h"

#include <algorithm>
#include <cmath>

#include <wx/graphics.h>
#include <wx/log.h>

#include "graphics/pictures/PictureLevels.h"
#include "graphics/render/PrintedPictures.h"
#include "wxutil/PictureInput.h"

namespace graphics {

namespace {

// While it lives, the block names no type: wxWidgets then finds no handler
// for the bytes and shows the placeholder of a picture that does not decode.
class CWithoutType {
public:
    explicit CWithoutType(wxRichTextImageBlock& block) : m_block(block), m_type(block.GetImageType()) {
        block.SetImageType(wxBITMAP_TYPE_INVALID);
    }
    ~CWithoutType() { m_block.SetImageType(m_type); }
    CWithoutType(CWithoutType const&) = delete;
    CWithoutType& operator=(CWithoutType const&) = delete;

private:
    wxRichTextImageBlock& m_block;
    wxBitmapType const m_type;
    // wxWidgets' complaint that no handler is there.
    wxLogNull m_quiet;
};

int& PrintedScopes() {
    static int scopes = 0;
    return scopes;
}

CAsideTextPictures*& AsideScope() {
    static CAsideTextPictures* scope = nullptr;
    return scope;
}

// The pixels of what the layout keeps of a picture laid out at that size:
// at most MaxLaidOutPixels, drawn stretched to the size.
wxSize KeptOfLaidOut(wxSize const& size) {
    double const pixels = static_cast<double>(size.x) * size.y;
    double const factor = std::min(1.0, std::sqrt(static_cast<double>(MaxLaidOutPixels) / pixels));
    return wxSize(std::max(1, static_cast<int>(std::floor(size.x * factor))),
                  std::max(1, static_cast<int>(std::floor(size.y * factor))));
}

} // namespace

CPrintedTextPictures::CPrintedTextPictures() {
    ++PrintedScopes();
}

CPrintedTextPictures::~CPrintedTextPictures() {
    --PrintedScopes();
}

bool CPrintedTextPictures::Active() {
    return PrintedScopes() > 0;
}

CAsideTextPictures::CAsideTextPictures(bool all) : m_all(all), m_outer(AsideScope()) {
    AsideScope() = this;
}

CAsideTextPictures::~CAsideTextPictures() {
    AsideScope() = m_outer;
}

CAsideTextPictures* CAsideTextPictures::Current() {
    return AsideScope();
}

void CAsideTextPictures::Note(PictureRef const& picture) {
    if (picture && std::find(m_noted.begin(), m_noted.end(), picture) == m_noted.end()) m_noted.push_back(picture);
}

CRichTextPicture::CRichTextPicture(wxRichTextObject* parent) : wxRichTextImage(parent) {}

// wxWidgets' copy leaves the state unset.
CRichTextPicture::CRichTextPicture(CRichTextPicture const& other)
    : wxRichTextImage(other), m_picture(other.m_picture), m_laidOut(other.m_laidOut),
      m_laidOutSize(other.m_laidOutSize), m_aside(other.m_aside) {
    m_imageState = ImageState_Unloaded;
}

wxRichTextObject* CRichTextPicture::Clone() const {
    return new CRichTextPicture(*this);
}

PictureRef const& CRichTextPicture::GetPicture() {
    if (!m_picture && m_imageBlock.IsOk() && m_imageBlock.GetData() != nullptr) {
        unsigned char const* data = m_imageBlock.GetData();
        auto bytes = std::make_shared<std::vector<char>>(data, data + m_imageBlock.GetDataSize());
        m_picture = CPicture::OfBytes(bytes, m_imageBlock.GetImageType());
    }
    return m_picture;
}

bool CRichTextPicture::Decodes() {
    PictureRef const& picture = GetPicture();
    return picture && picture->Decodes() && !picture->IsDamaged();
}

bool CRichTextPicture::LoadImageCache(wxDC& dc, wxRichTextDrawingContext& context, wxSize& retImageSize,
                                      bool resetCache, wxSize const& parentSize) {
    // A cache made again may follow new bytes: their picture is made anew.
    if (resetCache) m_picture.reset();
    // wxWidgets decodes the bytes there when it needs the picture's own size:
    // the cache is to be made again or the size is not known yet.
    bool const reused = m_imageCache.IsOk() && !resetCache && !context.GetLayingOut();
    // A copy made here is as large as it was laid out, whatever its pixels.
    if (reused && m_imageCache.IsSameAs(m_laidOut)) {
        retImageSize = m_laidOutSize;
        return true;
    }
    bool const measuring =
        resetCache || m_originalImageSize.GetWidth() <= 0 || m_originalImageSize.GetHeight() <= 0;
    if (!m_imageBlock.IsOk() || reused || !context.GetImagesEnabled() || !measuring)
        return wxRichTextImage::LoadImageCache(dc, context, retImageSize, resetCache, parentSize);
    if (!Decodes()) {
        CWithoutType refused(m_imageBlock);
        return wxRichTextImage::LoadImageCache(dc, context, retImageSize, resetCache, parentSize);
    }
    // With the size known (its header's), wxWidgets scales the level kept
    // here.
    m_imageCache = wxNullBitmap;
    m_imageState = ImageState_Unloaded;
    m_originalImageSize = m_picture->GetSize();
    return wxRichTextImage::LoadImageCache(dc, context, retImageSize, false, parentSize);
}

bool CRichTextPicture::LoadAndScaleImageCache(wxImage& image, wxSize const& sz, wxRichTextDrawingContext& context,
                                              bool& changed) {
    if (m_imageCache.IsOk() && m_imageCache.IsSameAs(m_laidOut) && m_laidOutSize == sz) {
        changed = false;
        return true;
    }
    // wxWidgets decodes the bytes there when the cache is not of the size and
    // no picture was given.
    bool const cached =
        m_imageCache.IsOk() && m_imageCache.GetLogicalWidth() == sz.x && m_imageCache.GetLogicalHeight() == sz.y;
    if (cached || context.GetDelayedImageLoading() || sz.x < 1 || sz.y < 1)
        return wxRichTextImage::LoadAndScaleImageCache(image, sz, context, changed);
    if (!Decodes()) {
        CWithoutType refused(m_imageBlock);
        return wxRichTextImage::LoadAndScaleImageCache(image, sz, context, changed);
    }
    // At most MaxLaidOutPixels, its scale factor making it as large as laid
    // out: drawn, it is stretched to that size.
    wxSize const kept = KeptOfLaidOut(sz);
    int const width = kept.x;
    int const height = kept.y;
    bool const reduced = width < sz.x || height < sz.y;
    int const covering = m_picture->LevelCovering(width, height);
    m_aside = false;
    if (CAsideTextPictures* aside = CAsideTextPictures::Current()) {
        // Laid out as it will be, a clear copy of the size the copy made of
        // it will have in its place, while the worker decodes it.
        long long const cost = m_picture->GetDecodeCost(covering);
        if (cost > 0 && (aside->TakesAll() || cost > AsideDecodePixels) && m_picture->DecodeAside(covering)) {
            aside->Note(m_picture);
            wxImage clear(width, height);
            clear.InitAlpha();
            std::fill(clear.GetAlpha(), clear.GetAlpha() + static_cast<size_t>(width) * height, 0);
            m_imageCache = wxBitmap(clear, wxBITMAP_SCREEN_DEPTH, reduced ? static_cast<double>(width) / sz.x : 1.0);
            m_laidOut = m_imageCache;
            m_laidOutSize = sz;
            m_originalImageSize = m_picture->GetSize();
            m_imageState = ImageState_Loaded;
            m_aside = true;
            changed = true;
            return true;
        }
    }
    // Scaled from the level that covers it, not from the whole picture.
    wxImage const level = m_picture->GetLevel(covering);
    if (!level.IsOk()) {
        CWithoutType refused(m_imageBlock);
        return wxRichTextImage::LoadAndScaleImageCache(image, sz, context, changed);
    }
    m_originalImageSize = m_picture->GetSize();
    if (!reduced) {
        wxImage shared = level;
        bool const loaded = wxRichTextImage::LoadAndScaleImageCache(shared, sz, context, changed);
        // wxWidgets takes the size of what it scaled for the picture's own.
        m_originalImageSize = m_picture->GetSize();
        m_laidOut = m_imageCache;
        m_laidOutSize = sz;
        return loaded;
    }
    changed = true;
    m_imageCache = wxBitmap(ScaledDown(level, wxSize(width, height)), wxBITMAP_SCREEN_DEPTH,
                            static_cast<double>(width) / sz.x);
    m_laidOut = m_imageCache;
    m_laidOutSize = sz;
    m_imageState = m_imageCache.IsOk() ? ImageState_Loaded : ImageState_Bad;
    return m_imageCache.IsOk();
}

bool CRichTextPicture::Draw(wxDC& dc, wxRichTextDrawingContext& context, wxRichTextRange const& range,
                            wxRichTextSelection const& selection, wxRect const& rect, int descent, int style) {
    if (m_aside) {
        // Nothing of it meanwhile, where the paint goes on later.
        CAsideTextPictures* aside = CAsideTextPictures::Current();
        if (aside != nullptr && m_picture && m_picture->IsDecodingAside()) {
            aside->Note(m_picture);
            return true;
        }
        // Decoded, or to be drawn now: made at the size it was laid out at.
        wxSize const size = m_laidOutSize;
        m_imageCache = wxNullBitmap;
        m_laidOut = wxNullBitmap;
        m_aside = false;
        wxImage none;
        bool changed = false;
        LoadAndScaleImageCache(none, size, context, changed);
    }
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    bool const laidOut = m_imageCache.IsOk() && m_imageCache.IsSameAs(m_laidOut) && m_laidOutSize.x > 0 &&
                         m_laidOutSize.y > 0;
    if (!CPrintedTextPictures::Active() || gc == nullptr || !laidOut || !Decodes())
        return wxRichTextImage::Draw(dc, context, range, selection, rect, descent, style);
    // The device pixels that the laid out size takes.
    wxDouble a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    gc->GetTransform().Get(&a, &b, &c, &d, &tx, &ty);
    double const scale = std::sqrt(std::fabs(a * d - b * c));
    int const width = std::max(1, static_cast<int>(std::ceil(m_laidOutSize.x * scale)));
    int const height = std::max(1, static_cast<int>(std::ceil(m_laidOutSize.y * scale)));
    int level = m_picture->LevelCovering(width, height);
    while (level + 1 < m_picture->GetLevelCount() &&
           static_cast<long long>(m_picture->GetLevelSize(level).x) * m_picture->GetLevelSize(level).y >
               MaxLaidOutPixels)
        ++level;
    // Within what the page being printed gives its pictures: the level
    // where it allows, a smaller form of it beyond, the copy laid out where
    // the page has nothing left to give.
    wxSize form;
    if (CPrintedPictures* page = CPrintedPictures::Active()) {
        form = page->FormSize(m_picture->GetId(), m_picture->GetSize(), width, height, m_picture->GetLevelSize(level));
        if (form.x < 1 || form.y < 1) return wxRichTextImage::Draw(dc, context, range, selection, rect, descent, style);
        if (form != m_picture->GetLevelSize(level)) level = m_picture->LevelCovering(form.x, form.y);
    }
    wxImage image = m_picture->GetLevel(level);
    if (form.x > 0 && image.IsOk() && image.GetSize() != form && image.GetWidth() >= form.x &&
        image.GetHeight() >= form.y)
        image = ScaledDown(image, form);
    // No finer than the copy laid out: that one is drawn.
    if (!image.IsOk() || image.GetWidth() <= m_imageCache.GetWidth())
        return wxRichTextImage::Draw(dc, context, range, selection, rect, descent, style);
    // Drawn as large as laid out, its pixels those of the level.
    wxBitmap const printed(image, wxBITMAP_SCREEN_DEPTH, static_cast<double>(image.GetWidth()) / m_laidOutSize.x);
    wxBitmap const cache = m_imageCache;
    wxBitmap const laid = m_laidOut;
    m_imageCache = printed;
    m_laidOut = printed;
    bool const drawn = wxRichTextImage::Draw(dc, context, range, selection, rect, descent, style);
    m_imageCache = cache;
    m_laidOut = laid;
    return drawn;
}

long long CRichTextPicture::GetPaintDecodeCost(int width) {
    if (m_aside || m_imageCache.IsOk() || !m_imageBlock.IsOk() || !Decodes()) return 0;
    wxSize size = m_laidOutSize;
    if (size.x < 1 || size.y < 1) {
        size = m_picture->GetSize();
        if (width > 0 && size.x > width)
            size = wxSize(width, std::max(1, static_cast<int>(static_cast<long long>(size.y) * width / size.x)));
    }
    wxSize const kept = KeptOfLaidOut(size);
    return m_picture->GetDecodeCost(m_picture->LevelCovering(kept.x, kept.y));
}

} // namespace graphics
