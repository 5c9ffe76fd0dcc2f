/*
 * Answers text measures from a hash table whose key is a byte string of what the measure depends
 * on. TextExtent and PartialExtents build that key with KeyOf and look it up; on a miss they ask
 * the real context, and MakeRoom makes space before a new entry goes in. An empty key bypasses the
 * table. The caches share a list ordered by use, a byte total and the pointer to the active one,
 * which scopes, Clear and the destructor keep in step.
 */
#include "graphics/render/TextMeasureCache.h"

#include <cairo.h>

#include <list>

#include <wx/graphics.h>

namespace graphics {

namespace {

CTextMeasureCache*& ActiveMeasureCache() {
    static CTextMeasureCache* active = nullptr;
    return active;
}

// Every cache, the one in use last first, and the bytes they take together.
std::list<CTextMeasureCache*>& Caches() {
    static std::list<CTextMeasureCache*> caches;
    return caches;
}

size_t& AllBytes() {
    static size_t bytes = 0;
    return bytes;
}

// Appends the raw bytes of the value, so T has to be a plain type without padding or pointers:
// equal values must give equal bytes.
template <class T>
void Append(std::string& key, T const& value) {
    key.append(reinterpret_cast<char const*>(&value), sizeof value);
}

} // namespace

CTextMeasureCache::CTextMeasureCache(size_t characters) : m_limit(characters) {
    Caches().push_front(this);
    m_place = Caches().begin();
}

// The total still counts this cache's entries, so they are taken off here. m_place stays valid
// until the erase because splicing a list moves nodes without invalidating iterators.
CTextMeasureCache::~CTextMeasureCache() {
    AllBytes() -= m_bytes;
    Caches().erase(m_place);
    if (ActiveMeasureCache() == this) ActiveMeasureCache() = nullptr;
}

// The previous cache is saved before the pointer changes, so nested scopes must close in reverse
// order. Opening a scope is what counts as use: it moves the cache to the front, and closing it
// does not move it back.
CTextMeasureCache::CScope::CScope(CTextMeasureCache& cache) : m_previous(ActiveMeasureCache()) {
    ActiveMeasureCache() = &cache;
    Caches().splice(Caches().begin(), Caches(), cache.m_place);
}

size_t CTextMeasureCache::GetAllBytes() {
    return AllBytes();
}

CTextMeasureCache::CScope::~CScope() {
    ActiveMeasureCache() = m_previous;
}

CTextMeasureCache* CTextMeasureCache::Active() {
    return ActiveMeasureCache();
}

void CTextMeasureCache::Clear() {
    m_measures.clear();
    AllBytes() -= m_bytes;
    m_bytes = 0;
}

// A usable key starts with the kind and so is never empty; an empty one tells the caller to
// measure directly. The kind keeps extents and partial widths of the same string apart, as they
// fill different fields.
std::string CTextMeasureCache::KeyOf(char kind, wxDCImpl const& real, wxFont const& font, wxString const& text) {
    wxGraphicsContext* gc = real.GetGraphicsContext();
    // Only cairo's contexts are known to measure by these alone.
    if (gc == nullptr || gc->GetRenderer() != wxGraphicsRenderer::GetCairoRenderer() || !font.IsOk())
        return std::string();
    auto* cr = static_cast<cairo_t*>(gc->GetNativeContext());
    if (cr == nullptr) return std::string();
    if (!m_lastFont.IsOk() || !m_lastFont.IsSameAs(font)) {
        m_lastFont = font;
        m_lastFontKey = font.GetNativeFontInfoDesc().utf8_str().data();
        m_lastFontKey += font.GetUnderlined() ? 'u' : '-';
        m_lastFontKey += font.GetStrikethrough() ? 's' : '-';
    }
    std::string key;
    key.reserve(96 + m_lastFontKey.size() + text.length() * sizeof(wchar_t));
    key += kind;
    // The length goes first so that a font description, which varies in length, cannot run into
    // the fields after it.
    Append(key, m_lastFontKey.size());
    key += m_lastFontKey;
    // Text is shaped at the size it has on the surface, with the surface's
    // font options (hinting, rounding of the metrics).
    double transform[6] = {1, 0, 0, 1, 0, 0};
    gc->GetTransform().Get(&transform[0], &transform[1], &transform[2], &transform[3], &transform[4], &transform[5]);
    // The translation is part of the six numbers, so the same string under a shifted transform is
    // a separate entry.
    for (double number : transform) Append(key, number);
    cairo_surface_t* target = cairo_get_target(cr);
    Append(key, static_cast<int>(cairo_surface_get_type(target)));
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_surface_get_font_options(target, options);
    Append(key, cairo_font_options_hash(options));
    cairo_get_font_options(cr, options);
    Append(key, cairo_font_options_hash(options));
    cairo_font_options_destroy(options);
    wxSize const ppi = real.GetPPI();
    Append(key, ppi.x);
    Append(key, ppi.y);
    // The text comes last and needs no length; four bytes a character keep its boundaries fixed.
    for (wxUniChar c : text) Append(key, static_cast<wxUint32>(c.GetValue()));
    return key;
}

// Call it before emplacing, and take no iterator across it: Clear empties the table. An entry
// larger than the limit is still counted and stored, after the clearing.
void CTextMeasureCache::MakeRoom(std::string const& key, size_t widths) {
    // The key, the widths, and the node's and the table's own share.
    size_t const bytes = key.size() + widths * sizeof(int) + sizeof(SMeasure) + 96;
    if (m_bytes + bytes > m_limit) Clear();
    // The caches used least recently go first while all of them would take
    // more than AllLimit.
    for (auto at = Caches().rbegin(); at != Caches().rend() && AllBytes() + bytes > AllLimit; ++at)
        if (*at != this) (*at)->Clear();
    m_bytes += bytes;
    AllBytes() += bytes;
}

void CTextMeasureCache::TextExtent(wxDCImpl const& real, wxString const& text, wxCoord* width, wxCoord* height,
                                   wxCoord* descent, wxCoord* externalLeading, wxFont const* font) {
    std::string const key = KeyOf('e', real, font != nullptr && font->IsOk() ? *font : real.GetFont(), text);
    if (key.empty()) {
        real.DoGetTextExtent(text, width, height, descent, externalLeading, font);
        return;
    }
    // A size measured without descent cannot answer a call that wants it. Such a call counts as a
    // miss and overwrites the entry with a full one, which then serves both kinds; key and size
    // are unchanged, so no room is made.
    bool const full = descent != nullptr || externalLeading != nullptr;
    auto found = m_measures.find(key);
    if (found != m_measures.end() && (found->second.full || !full)) {
        ++m_hits;
    } else {
        ++m_misses;
        SMeasure measure;
        measure.full = full;
        real.DoGetTextExtent(text, &measure.width, &measure.height, full ? &measure.descent : nullptr,
                             full ? &measure.externalLeading : nullptr, font);
        if (found != m_measures.end()) {
            found->second = measure;
        } else {
            MakeRoom(key, 0);
            found = m_measures.emplace(key, std::move(measure)).first;
        }
    }
    SMeasure const& measure = found->second;
    if (width != nullptr) *width = measure.width;
    if (height != nullptr) *height = measure.height;
    if (descent != nullptr) *descent = measure.descent;
    if (externalLeading != nullptr) *externalLeading = measure.externalLeading;
}

bool CTextMeasureCache::PartialExtents(wxDCImpl const& real, wxString const& text, wxArrayInt& widths) {
    std::string const key = KeyOf('p', real, real.GetFont(), text);
    if (key.empty()) return real.DoGetPartialTextExtents(text, widths);
    auto found = m_measures.find(key);
    if (found != m_measures.end()) {
        ++m_hits;
    } else {
        ++m_misses;
        SMeasure measure;
        wxArrayInt measured;
        // A failed measure is kept too, and its false is returned again on later hits.
        measure.ok = real.DoGetPartialTextExtents(text, measured);
        measure.widths.reserve(measured.size());
        for (int width : measured) measure.widths.push_back(width);
        MakeRoom(key, measure.widths.size());
        found = m_measures.emplace(key, std::move(measure)).first;
    }
    SMeasure const& measure = found->second;
    widths.clear();
    widths.reserve(measure.widths.size());
    for (int width : measure.widths) widths.push_back(width);
    return measure.ok;
}

// The mode is put back after drawing. With bounds kept, the two opposite corners of the measured
// box extend the context's bounding box.
bool CTextMeasureCache::DrawText(wxDCImpl& real, wxString const& text, wxCoord x, wxCoord y) {
    wxGraphicsContext* gc = real.GetGraphicsContext();
    if (gc == nullptr || !real.IsOk() || text.empty() || text.find('\n') != wxString::npos) return false;
    // Text is drawn over what is there whatever the logical function.
    wxCompositionMode const mode = gc->GetCompositionMode();
    gc->SetCompositionMode(wxCOMPOSITION_OVER);
    if (real.GetBackgroundMode() == wxBRUSHSTYLE_TRANSPARENT) gc->DrawText(text, x, y);
    else gc->DrawText(text, x, y, gc->CreateBrush(wxBrush(real.GetTextBackground())));
    gc->SetCompositionMode(mode);
    if (!m_bounds) return true;
    wxCoord width = 0;
    wxCoord height = 0;
    TextExtent(real, text, &width, &height, nullptr, nullptr, nullptr);
    real.CalcBoundingBox(x, y);
    real.CalcBoundingBox(x + width, y + height);
    return true;
}

} // namespace graphics
