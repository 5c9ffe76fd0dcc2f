// Text measures kept from one measuring to the next. A rich text asks the
// context for the size of every run, every line and every piece it draws,
// several times over for the same strings, and each answer costs a shaping of
// the string. While a scope of a cache is open, an effect context answers a
// measure it has given before from the cache: the same string in the same font
// under the same transform on the same kind of surface. GUI thread only.
#ifndef GRAPHICS_RENDER_TEXTMEASURECACHE_H
#define GRAPHICS_RENDER_TEXTMEASURECACHE_H

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include <wx/dc.h>
#include <wx/font.h>

namespace graphics {

class CTextMeasureCache {
public:
    // Measures taking about this many bytes in all at most; one past it
    // clears the cache first.
    explicit CTextMeasureCache(size_t bytes = size_t(4) << 20);
    ~CTextMeasureCache();
    CTextMeasureCache(CTextMeasureCache const&) = delete;
    CTextMeasureCache& operator=(CTextMeasureCache const&) = delete;

    // Makes the cache the one in use while it lives; the one before is used
    // again afterwards.
    class CScope {
    public:
        explicit CScope(CTextMeasureCache& cache);
        ~CScope();
        CScope(CScope const&) = delete;
        CScope& operator=(CScope const&) = delete;

    private:
        CTextMeasureCache* m_previous;
    };

    // The cache in use; null outside every scope.
    static CTextMeasureCache* Active();

    // The real context's GetTextExtent of the string in the font (its own
    // when null), from the cache when it was measured so before.
    void TextExtent(wxDCImpl const& real, wxString const& text, wxCoord* width, wxCoord* height, wxCoord* descent,
                    wxCoord* externalLeading, wxFont const* font);
    // The real context's GetPartialTextExtents, likewise.
    bool PartialExtents(wxDCImpl const& real, wxString const& text, wxArrayInt& widths);

    // Draws a line of text as the real context does (a graphics context's
    // drawing measures the text for its bounding box) with the measure from
    // the cache; false, having drawn nothing, where the real context draws
    // otherwise.
    bool DrawText(wxDCImpl& real, wxString const& text, wxCoord x, wxCoord y);
    // Whether DrawText notes the bounds of what it draws in the context
    // (which costs a measure under the drawing's transform); it does unless
    // told otherwise.
    void KeepBounds(bool keep) { m_bounds = keep; }

    void Clear();
    // Every cache together keeps at most this many bytes: past it, those
    // used least recently are cleared (a page of many long texts keeps a
    // cache for each).
    static constexpr size_t AllLimit = size_t(32) << 20;
    // The bytes every cache keeps.
    static size_t GetAllBytes();
    // The measures answered from the cache and those measured, since made.
    size_t GetHits() const { return m_hits; }
    size_t GetMisses() const { return m_misses; }

private:
    struct SMeasure {
        wxCoord width = 0;
        wxCoord height = 0;
        wxCoord descent = 0;
        wxCoord externalLeading = 0;
        // Whether the descent and leading were measured (asking for them
        // costs more).
        bool full = false;
        bool ok = true;
        std::vector<int> widths;
    };

    // What the measure depends on besides the string: the kind of measure,
    // the font, the transform and the surface.
    std::string KeyOf(char kind, wxDCImpl const& real, wxFont const& font, wxString const& text);
    // Room for a measure under the key with that many widths, clearing the
    // cache when it is full.
    void MakeRoom(std::string const& key, size_t widths);

    size_t const m_limit;
    size_t m_bytes = 0;
    // Its place among every cache.
    std::list<CTextMeasureCache*>::iterator m_place;
    size_t m_hits = 0;
    size_t m_misses = 0;
    bool m_bounds = true;
    std::unordered_map<std::string, SMeasure> m_measures;
    // The description of the font measured last (held, so that its data
    // cannot become another font's meanwhile).
    wxFont m_lastFont;
    std::string m_lastFontKey;
};

} // namespace graphics

#endif
