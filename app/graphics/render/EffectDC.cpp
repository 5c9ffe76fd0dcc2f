// The effect contexts themselves: the factory that makes a memory context over
// a bitmap one, the shells over the drawing side, and the graphics context with
// its bitmap cache.
#include "graphics/render/EffectDC.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include <wx/image.h>

#include "graphics/render/EffectDCImpl.h"
#include "graphics/render/SkinManager.h"

namespace graphics {

namespace {

// The first "]" at or after the position, or wxNOT_FOUND.
int CloseOf(wxString const& text, int from) {
    size_t at = text.find(']', static_cast<size_t>(from));
    return at == wxString::npos ? wxNOT_FOUND : static_cast<int>(at);
}

// Memory contexts get their implementation from wxWidgets' factory. This one
// makes the next memory context over a bitmap an effect context, when asked
// to; every other context stays wxWidgets' own.
class CEffectDCFactory : public wxNativeDCFactory {
public:
    using wxNativeDCFactory::CreateMemoryDC;

    wxDCImpl* CreateMemoryDC(wxMemoryDC* owner, wxBitmap& bitmap) override {
        if (!Armed()) return wxNativeDCFactory::CreateMemoryDC(owner, bitmap);
        Armed() = false;
        return new CEffectDCImpl(owner, std::unique_ptr<wxDC>(new wxMemoryDC(bitmap)));
    }

    static bool& Armed() {
        static bool armed = false;
        return armed;
    }
};

// Makes the factory above wxWidgets' (the program installs none of its own)
// and asks it for one effect context.
wxBitmap& ArmBitmapEffects(wxBitmap& bitmap) {
    if (dynamic_cast<CEffectDCFactory*>(wxDCFactory::Get()) == nullptr) wxDCFactory::Set(new CEffectDCFactory());
    CEffectDCFactory::Armed() = true;
    return bitmap;
}

// What each kind of effect context hands to its wxWidgets base.
wxDCImpl* EffectBase(wxDC* owner, wxMemoryDC& target) {
    return new CEffectDCImpl(owner, target);
}

wxDCImpl* EffectBase(wxDC* owner, wxWindow* window) {
    return new CEffectDCImpl(owner, std::unique_ptr<wxDC>(new wxPaintDC(window)));
}

wxBitmap& EffectBase(wxDC*, wxBitmap& bitmap) {
    return ArmBitmapEffects(bitmap);
}

IEffectDC* AsEffectDC(wxMemoryDC& dc) {
    return dynamic_cast<IEffectDC*>(&dc);
}

IEffectDC* AsEffectDC(wxBitmap&) {
    return nullptr;
}

} // namespace

// ------------------------------------------------------------------ shells

template <class DC, class Arg>
TEffectDCBase<DC, Arg>::TEffectDCBase(Arg arg)
    : DC(EffectBase(this, arg)), m_bContrastOutline(Effects().m_contrastOutline),
      m_contrastColour(Effects().m_contrastColour) {}

template <class DC, class Arg> TEffectDCBase<DC, Arg>::~TEffectDCBase() = default;

template <class DC, class Arg> CEffectDCImpl& TEffectDCBase<DC, Arg>::Effects() const {
    return *static_cast<CEffectDCImpl*>(const_cast<wxDCImpl*>(this->GetImpl()));
}

template <class DC, class Arg> void TEffectDCBase<DC, Arg>::SetFixedBrush(wxBrush const* brush) {
    Effects().SetFixedBrush(brush);
}
template <class DC, class Arg> void TEffectDCBase<DC, Arg>::SetFixedPen(wxPen const* pen) {
    Effects().SetFixedPen(pen);
}
template <class DC, class Arg> void TEffectDCBase<DC, Arg>::SetAlphaMode(bool on) {
    Effects().SetAlphaMode(on);
}
template <class DC, class Arg> bool TEffectDCBase<DC, Arg>::GetAlphaMode() {
    return Effects().GetAlphaMode();
}
template <class DC, class Arg> bool TEffectDCBase<DC, Arg>::HasFixedBrush() {
    return Effects().HasFixedBrush();
}
template <class DC, class Arg> bool TEffectDCBase<DC, Arg>::HasFixedPen() {
    return Effects().HasFixedPen();
}
template <class DC, class Arg> wxBrush const* TEffectDCBase<DC, Arg>::GetFixedBrush() const {
    return Effects().GetFixedBrush();
}
template <class DC, class Arg> wxPen const* TEffectDCBase<DC, Arg>::GetFixedPen() const {
    return Effects().GetFixedPen();
}
template <class DC, class Arg> void TEffectDCBase<DC, Arg>::SetGdiPlusMode(bool on) {
    Effects().SetGdiPlusMode(on);
}
template <class DC, class Arg> bool TEffectDCBase<DC, Arg>::GetGdiPlusMode() {
    return Effects().GetGdiPlusMode();
}
template <class DC, class Arg> void TEffectDCBase<DC, Arg>::SetGreyscaleMode(bool on) {
    Effects().SetGreyscaleMode(on);
}
template <class DC, class Arg> bool TEffectDCBase<DC, Arg>::GetGreyscaleMode() {
    return Effects().GetGreyscaleMode();
}
template <class DC, class Arg> void TEffectDCBase<DC, Arg>::SetResolution(int ppi) {
    Effects().SetResolution(ppi);
}
template <class DC, class Arg> void TEffectDCBase<DC, Arg>::SetCircleMode(bool on) {
    Effects().SetCircleMode(on);
}
template <class DC, class Arg> bool TEffectDCBase<DC, Arg>::GetCircleMode() {
    return Effects().GetCircleMode();
}
template <class DC, class Arg> void TEffectDCBase<DC, Arg>::SetCircleAngle(double radians) {
    Effects().SetCircleAngle(radians);
}
template <class DC, class Arg> double TEffectDCBase<DC, Arg>::GetCircleAngle() {
    return Effects().GetCircleAngle();
}
template <class DC, class Arg> void TEffectDCBase<DC, Arg>::SetCircleRadius(double radius) {
    Effects().SetCircleRadius(radius);
}
template <class DC, class Arg> double TEffectDCBase<DC, Arg>::GetCircleRadius() {
    return Effects().GetCircleRadius();
}
template <class DC, class Arg> void TEffectDCBase<DC, Arg>::SetCircleCenter(SPoint const& centre) {
    Effects().SetCircleCenter(centre);
}
template <class DC, class Arg> SPoint TEffectDCBase<DC, Arg>::GetCircleCenter() {
    return Effects().GetCircleCenter();
}
template <class DC, class Arg>
void TEffectDCBase<DC, Arg>::DrawCircleText(wxString const& text, wxPoint centre, double radius, double angle) {
    Effects().DoDrawCircleText(text, centre, radius, angle, 0);
}
template <class DC, class Arg>
void TEffectDCBase<DC, Arg>::DrawShadowedText(wxString const& text, int x, int y, wxColour const& textColour,
                                              wxColour const& outlineColour) {
    Effects().DrawShadowedText(text, x, y, textColour, outlineColour);
}
template <class DC, class Arg>
SCircleTextResult TEffectDCBase<DC, Arg>::DoDrawCircleText(wxString const& text, wxPoint centre, double radius,
                                                           double angle, double ringAngle) {
    return Effects().DoDrawCircleText(text, centre, radius, angle, ringAngle);
}

template <class DC, class Arg> int TEffectDCBase<DC, Arg>::DrawFormattedText(wxString const& text, int x, int y) {
    static wxString const open = "font[";
    int s = text.Find(open);
    int e = s == wxNOT_FOUND ? wxNOT_FOUND : CloseOf(text, s);
    if (s == wxNOT_FOUND || e == wxNOT_FOUND) {
        wxCoord w = 0;
        wxCoord h = 0;
        this->GetTextExtent(text, &w, &h);
        this->DrawText(text, x, y);
        return w;
    }
    wxString rest = text;
    int total = 0;
    while (!rest.empty() && s != wxNOT_FOUND && e != wxNOT_FOUND) {
        if (s > 0) {
            wxString part = rest.Left(static_cast<size_t>(s));
            wxCoord w = 0;
            wxCoord h = 0;
            this->GetTextExtent(part, &w, &h);
            this->DrawText(part, x, y);
            x += w;
            total += w;
        }
        wxString command = rest.Mid(static_cast<size_t>(s) + 5, static_cast<size_t>(e - s - 5));
        wxFontWeight weight = wxFONTWEIGHT_INVALID;
        if (command.IsSameAs("BOLD", false) || command.IsSameAs("LIGHT", false)) weight = wxFONTWEIGHT_BOLD;
        else if (command.IsSameAs("NORMAL", false)) weight = wxFONTWEIGHT_NORMAL;
        if (weight != wxFONTWEIGHT_INVALID) {
            wxFont font = this->GetFont();
            if (font.IsOk()) {
                font.SetWeight(weight);
                this->SetFont(font);
            }
        }
        rest = rest.Mid(static_cast<size_t>(e) + 1);
        s = rest.Find(open);
        if (s != wxNOT_FOUND) e = CloseOf(rest, s);
    }
    if (!rest.empty()) {
        wxCoord w = 0;
        wxCoord h = 0;
        this->GetTextExtent(rest, &w, &h);
        this->DrawText(rest, x, y);
        total += w;
    }
    return total;
}

template <class DC, class Arg> void TEffectDCBase<DC, Arg>::DrawEffectText(wxString const& text, int x, int y) {
    static wxString const open = "img[";
    int s = text.Find(open);
    int e = s == wxNOT_FOUND ? wxNOT_FOUND : CloseOf(text, s);
    if (s == wxNOT_FOUND || e == wxNOT_FOUND) {
        DrawFormattedText(text, x, y);
        return;
    }
    wxCoord w = 0;
    wxCoord h = 0;
    this->GetTextExtent(text, &w, &h);
    int const half = h / 2;
    wxString rest = text;
    while (!rest.empty() && s != wxNOT_FOUND && e != wxNOT_FOUND) {
        if (s > 0) x += DrawFormattedText(rest.Left(static_cast<size_t>(s)), x, y);
        wxString name = rest.Mid(static_cast<size_t>(s) + 4, static_cast<size_t>(e - s - 4));
        if (!name.empty()) {
            if (wxBitmap* bitmap = CSkinManager::getGlobalInstance()->GetBitmap(name, true)) {
                this->DrawBitmap(*bitmap, x, y + half - bitmap->GetHeight() / 2, true);
                x += bitmap->GetWidth();
            }
        }
        rest = rest.Mid(static_cast<size_t>(e) + 1);
        s = rest.Find(open);
        if (s != wxNOT_FOUND) e = CloseOf(rest, s);
    }
    if (!rest.empty()) DrawFormattedText(rest, x, y);
}

template <class DC, class Arg> TEffectDC<DC, Arg>::TEffectDC(Arg arg) : TEffectDCBase<DC, Arg>(arg) {
    if (IEffectDC* source = AsEffectDC(arg)) this->Effects().TakeOver(*source);
}

template <class DC, class Arg> TEffectDC<DC, Arg>::~TEffectDC() = default;

template class TEffectDCBase<wxDC, wxMemoryDC&>;
template class TEffectDCBase<wxPaintDC, wxWindow*>;
template class TEffectDCBase<wxMemoryDC, wxBitmap&>;
template class TEffectDC<wxDC, wxMemoryDC&>;
template class TEffectDC<wxMemoryDC, wxBitmap&>;

// ------------------------------------------------------------------ graphics context

namespace {

CGraphicsBitmapCache*& ActiveBitmapCache() {
    static CGraphicsBitmapCache* active = nullptr;
    return active;
}

} // namespace

CGraphicsBitmapCache::CGraphicsBitmapCache() = default;

CGraphicsBitmapCache::~CGraphicsBitmapCache() = default;

CGraphicsBitmapCache::CScope::CScope(CGraphicsBitmapCache* cache) : m_previous(ActiveBitmapCache()) {
    ActiveBitmapCache() = cache;
}

CGraphicsBitmapCache::CScope::~CScope() {
    ActiveBitmapCache() = m_previous;
}

CGraphicsBitmapCache* CGraphicsBitmapCache::Active() {
    return ActiveBitmapCache();
}

wxGraphicsBitmap CGraphicsBitmapCache::Get(wxGraphicsContext& context, wxBitmap const& bitmap, uint64_t picture) {
    wxGraphicsRenderer* const renderer = context.GetRenderer();
    // The entry holds the bitmap, so its data cannot be another's meanwhile.
    for (auto at = m_order.begin(); at != m_order.end(); ++at) {
        if (at->bitmap.IsOk() && at->renderer == renderer && at->bitmap.IsSameAs(bitmap)) {
            m_order.splice(m_order.begin(), m_order, at);
            return m_order.front().converted;
        }
    }
    SEntry entry;
    entry.bitmap = bitmap;
    entry.renderer = renderer;
    entry.converted = context.CreateBitmap(bitmap);
    entry.pixels = static_cast<long long>(bitmap.GetWidth()) * bitmap.GetHeight();
    entry.picture = picture;
    return Keep(std::move(entry));
}

wxGraphicsBitmap CGraphicsBitmapCache::Get(wxGraphicsContext& context, Key const& key,
                                           std::function<wxImage()> const& make) {
    Keyed const at = std::make_pair(key, context.GetRenderer());
    auto const found = m_keyed.find(at);
    if (found != m_keyed.end()) {
        m_order.splice(m_order.begin(), m_order, found->second);
        return found->second->converted;
    }
    wxImage const image = make();
    if (!image.IsOk()) return wxGraphicsBitmap();
    SEntry entry;
    entry.keyed = at;
    entry.renderer = context.GetRenderer();
    entry.converted = context.GetRenderer()->CreateBitmapFromImage(image);
    entry.pixels = static_cast<long long>(image.GetWidth()) * image.GetHeight();
    entry.picture = std::get<0>(key);
    return Keep(std::move(entry));
}

wxGraphicsBitmap CGraphicsBitmapCache::Keep(SEntry entry) {
    ++m_made;
    bool const keyed = !entry.bitmap.IsOk();
    m_pixels += entry.pixels;
    m_order.push_front(std::move(entry));
    if (keyed) m_keyed[m_order.front().keyed] = m_order.begin();
    wxGraphicsBitmap const made = m_order.front().converted;
    // The forms of the picture drawn last stay: its elements of many sizes
    // draw its levels in turn, and a form made again is another image the
    // page holds.
    uint64_t const last = m_order.front().picture;
    auto const samePicture = [last](SEntry const& other) { return last != 0 && other.picture == last; };
    for (auto at = std::prev(m_order.end()); m_pixels > PixelLimit && at != m_order.begin();) {
        auto const before = std::prev(at);
        if (!samePicture(*at)) {
            if (!at->bitmap.IsOk()) m_keyed.erase(at->keyed);
            m_pixels -= at->pixels;
            m_order.erase(at);
        }
        at = before;
    }
    return made;
}

TEffectGraphicsContext::TEffectGraphicsContext(TEffectDC<wxDC, wxMemoryDC&>* dc)
    : m_bAlphaMode(false), m_context(dc != nullptr ? dc->GetGraphicsContext() : nullptr) {}

TEffectGraphicsContext::~TEffectGraphicsContext() = default;

void TEffectGraphicsContext::DrawBitmap(wxBitmap const& bitmap, double x, double y, double width, double height) {
    if (m_context == nullptr || !bitmap.IsOk()) return;
    if (!m_bAlphaMode) {
        if (CGraphicsBitmapCache* cache = CGraphicsBitmapCache::Active())
            m_context->DrawBitmap(cache->Get(*m_context, bitmap), x, y, width, height);
        else
            m_context->DrawBitmap(bitmap, x, y, width, height);
        return;
    }
    wxImage source = bitmap.ConvertToImage();
    int w = source.GetWidth();
    int h = source.GetHeight();
    wxImage coverage(w, h, false);
    if (source.HasAlpha()) {
        coverage.SetAlpha();
        std::fill(coverage.GetData(), coverage.GetData() + 3 * w * h, 255);
        std::copy(source.GetAlpha(), source.GetAlpha() + w * h, coverage.GetAlpha());
    } else {
        bool masked = source.HasMask();
        for (int py = 0; py < h; ++py) {
            for (int px = 0; px < w; ++px) {
                unsigned char v = masked && source.IsTransparent(px, py, 128) ? 0 : 255;
                coverage.SetRGB(px, py, v, v, v);
            }
        }
    }
    m_context->DrawBitmap(wxBitmap(coverage), x, y, width, height);
}

wxGraphicsMatrix TEffectGraphicsContext::CreateMatrix(double a, double b, double c, double d, double tx,
                                                      double ty) const {
    if (m_context == nullptr) return wxGraphicsMatrix();
    return m_context->CreateMatrix(a, b, c, d, tx, ty);
}

wxGraphicsMatrix TEffectGraphicsContext::GetTransform() const {
    if (m_context == nullptr) return wxGraphicsMatrix();
    return m_context->GetTransform();
}

void TEffectGraphicsContext::SetTransform(wxGraphicsMatrix const& matrix) {
    if (m_context != nullptr && !matrix.IsNull()) m_context->SetTransform(matrix);
}

void* TEffectGraphicsContext::GetNativeContext() {
    return m_context != nullptr ? m_context->GetNativeContext() : nullptr;
}

} // namespace graphics
