#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include "graphics/render/EffectDC.h"
#include "graphics/render/TextMeasureCache.h"

using namespace graphics;

namespace {

typedef TEffectDC<wxDC, wxMemoryDC&> CMemoryEffectDC;

// All a context tells of a string: its extent and the widths of its heads.
struct SMeasures {
    wxCoord width = 0;
    wxCoord height = 0;
    wxCoord descent = 0;
    wxCoord leading = 0;
    std::vector<int> partial;
    bool operator==(SMeasures const& other) const {
        return width == other.width && height == other.height && descent == other.descent &&
               leading == other.leading && partial == other.partial;
    }
};

SMeasures Measure(wxDC& dc, wxString const& text, wxFont const* font = nullptr) {
    SMeasures measures;
    dc.GetTextExtent(text, &measures.width, &measures.height, &measures.descent, &measures.leading, font);
    wxArrayInt widths;
    dc.GetPartialTextExtents(text, widths);
    measures.partial.assign(widths.begin(), widths.end());
    return measures;
}

struct SSetting {
    char const* what;
    wxFont font;
    // Of the graphics context: scale and turn.
    double scale;
    double radians;
};

std::vector<SSetting> Settings() {
    return {
        {"plain", wxFont(wxFontInfo(10).Family(wxFONTFAMILY_SWISS)), 1, 0},
        {"bold and larger", wxFont(wxFontInfo(15).Family(wxFONTFAMILY_SWISS).Bold()), 1, 0},
        {"serif", wxFont(wxFontInfo(10).Family(wxFONTFAMILY_ROMAN)), 1, 0},
        {"zoomed out", wxFont(wxFontInfo(10).Family(wxFONTFAMILY_SWISS)), 0.13, 0},
        {"zoomed in and turned", wxFont(wxFontInfo(10).Family(wxFONTFAMILY_SWISS)), 2.7, 0.4},
    };
}

void Apply(wxDC& dc, SSetting const& setting) {
    dc.SetFont(setting.font);
    if (wxGraphicsContext* gc = dc.GetGraphicsContext()) {
        wxGraphicsMatrix matrix = gc->CreateMatrix();
        matrix.Rotate(setting.radians);
        matrix.Scale(setting.scale, setting.scale);
        gc->SetTransform(matrix);
    }
}

wxString const texts[] = {"Track 01 - A short title", "Wavy WAVES, fine ffi ligatures", "x", "",
                          wxString::FromUTF8("\xc3\x9c" "berm\xc3\xa4\xc3\x9fig, \xce\xbb\xce\xbf\xce\xb3\xce\xbf\xcf\x82")};

TEST(TextMeasureCache, AnswersWhatTheContextMeasuresForEveryFontTransformAndString) {
    wxBitmap bitmap(300, 200, 24);
    wxMemoryDC memory(bitmap);
    CTextMeasureCache cache;
    wxFont const mono(wxFontInfo(12).Family(wxFONTFAMILY_TELETYPE));
    // The scales measured under (each setting has a scale of its own or 1).
    std::vector<double> transforms;
    // Everything measured twice through the cache, the settings in turn, so
    // that a measure under another font or transform is never answered by one
    // of the settings before.
    for (int round = 0; round < 2; ++round) {
        for (SSetting const& setting : Settings()) {
            SCOPED_TRACE(setting.what);
            CMemoryEffectDC plain(memory);
            Apply(plain, setting);
            std::vector<SMeasures> expected;
            for (wxString const& text : texts) expected.push_back(Measure(plain, text));
            SMeasures const otherFont = Measure(plain, texts[0], &mono);

            CMemoryEffectDC cached(memory);
            Apply(cached, setting);
            CTextMeasureCache::CScope scope(cache);
            size_t const hits = cache.GetHits();
            size_t const misses = cache.GetMisses();
            for (size_t i = 0; i < expected.size(); ++i) {
                SCOPED_TRACE(texts[i]);
                EXPECT_TRUE(expected[i] == Measure(cached, texts[i]));
                EXPECT_TRUE(expected[i] == Measure(cached, texts[i]));
            }
            EXPECT_TRUE(otherFont == Measure(cached, texts[0], &mono));
            // The context's own font is back after a measure in another.
            EXPECT_TRUE(expected[0] == Measure(cached, texts[0]));
            // Two measures of each string twice, of the first in the other
            // font and again in its own.
            size_t const asked = 2 * (2 * expected.size() + 2);
            EXPECT_EQ(asked, cache.GetHits() + cache.GetMisses() - hits - misses);
            // Each measure once, the first time only (the widths of the first
            // string do not depend on the font given to the extent, which
            // depends on the transform only).
            bool const newTransform =
                std::find(transforms.begin(), transforms.end(), setting.scale) == transforms.end();
            transforms.push_back(setting.scale);
            EXPECT_EQ(round == 0 ? 2 * expected.size() + (newTransform ? 1 : 0) : 0u, cache.GetMisses() - misses);
        }
    }
    // Without a scope nothing is asked of it.
    size_t const asked = cache.GetHits() + cache.GetMisses();
    CMemoryEffectDC plain(memory);
    Measure(plain, texts[0]);
    EXPECT_EQ(asked, cache.GetHits() + cache.GetMisses());
}

TEST(TextMeasureCache, ClearsItselfWhenItWouldHoldMoreThanItsLimit) {
    wxBitmap bitmap(100, 100, 24);
    wxMemoryDC memory(bitmap);
    CMemoryEffectDC dc(memory);
    dc.SetFont(wxFont(wxFontInfo(10)));
    // Room for a few measures.
    CTextMeasureCache cache(2048);
    CTextMeasureCache::CScope scope(cache);
    wxCoord w = 0;
    dc.GetTextExtent("first", &w, nullptr);
    dc.GetTextExtent("first", &w, nullptr);
    EXPECT_EQ(1u, cache.GetHits());
    // Many others later, the first is measured again, and kept again.
    for (int i = 0; i < 100; ++i) dc.GetTextExtent(wxString::Format("other %d", i), &w, nullptr);
    EXPECT_EQ(1u, cache.GetHits());
    dc.GetTextExtent("first", &w, nullptr);
    EXPECT_EQ(1u, cache.GetHits());
    EXPECT_EQ(102u, cache.GetMisses());
    dc.GetTextExtent("first", &w, nullptr);
    EXPECT_EQ(2u, cache.GetHits());
}

TEST(TextMeasureCache, AMeasureTakenWithoutTheDescentIsTakenAgainWhenTheDescentIsAsked) {
    wxBitmap bitmap(100, 100, 24);
    wxMemoryDC memory(bitmap);
    wxString const text = "Wavy gjq";
    wxFont const font(wxFontInfo(14));
    CMemoryEffectDC plain(memory);
    plain.SetFont(font);
    SMeasures const expected = Measure(plain, text);
    ASSERT_GT(expected.descent, 0);
    CMemoryEffectDC dc(memory);
    dc.SetFont(font);
    CTextMeasureCache cache;
    CTextMeasureCache::CScope scope(cache);
    wxCoord w = 0;
    wxCoord h = 0;
    dc.GetTextExtent(text, &w, &h);
    EXPECT_EQ(expected.width, w);
    EXPECT_EQ(expected.height, h);
    EXPECT_EQ(1u, cache.GetMisses());
    wxCoord d = 0;
    wxCoord e = -1;
    dc.GetTextExtent(text, &w, &h, &d, &e);
    EXPECT_EQ(2u, cache.GetMisses());
    EXPECT_EQ(expected.descent, d);
    EXPECT_EQ(expected.leading, e);
    // Known whole from then on.
    d = 0;
    dc.GetTextExtent(text, &w, &h, &d);
    dc.GetTextExtent(text, &w, &h);
    EXPECT_EQ(expected.descent, d);
    EXPECT_EQ(expected.width, w);
    EXPECT_EQ(2u, cache.GetMisses());
    EXPECT_EQ(2u, cache.GetHits());
}

TEST(TextMeasureCache, TextDrawnThroughItLooksAndBoundsAsDrawnWithout) {
    for (SSetting const& setting : Settings()) {
        SCOPED_TRACE(setting.what);
        // noted: whether the cache notes the bounds of what it draws.
        auto draw = [&](bool cached, bool opaque, bool noted = true) {
            wxBitmap bitmap(300, 200, 24);
            wxMemoryDC memory(bitmap);
            memory.SetBackground(*wxWHITE_BRUSH);
            memory.Clear();
            CTextMeasureCache cache;
            cache.KeepBounds(noted);
            std::unique_ptr<CTextMeasureCache::CScope> scope;
            if (cached) scope.reset(new CTextMeasureCache::CScope(cache));
            wxRect bounds;
            {
                CMemoryEffectDC dc(memory);
                Apply(dc, setting);
                dc.SetTextForeground(wxColour(20, 60, 160));
                dc.SetTextBackground(wxColour(250, 200, 0));
                dc.SetBackgroundMode(opaque ? wxBRUSHSTYLE_SOLID : wxBRUSHSTYLE_TRANSPARENT);
                memory.ResetBoundingBox();
                // Twice: the second from the cache.
                dc.DrawText(texts[1], 10, 20);
                dc.DrawText(texts[1], 30, 70);
                bounds = wxRect(wxPoint(memory.MinX(), memory.MinY()), wxPoint(memory.MaxX(), memory.MaxY()));
                dc.Flush();
            }
            memory.SelectObject(wxNullBitmap);
            if (cached && noted) {
                EXPECT_GE(cache.GetHits(), 1u);
            }
            // Without bounds nothing is measured.
            if (cached && !noted) {
                EXPECT_EQ(0u, cache.GetHits() + cache.GetMisses());
            }
            return std::make_pair(bitmap.ConvertToImage(), bounds);
        };
        for (bool opaque : {false, true}) {
            auto const without = draw(false, opaque);
            auto const with = draw(true, opaque);
            ASSERT_EQ(without.first.GetSize(), with.first.GetSize());
            EXPECT_TRUE(std::equal(without.first.GetData(),
                                   without.first.GetData() + 3 * without.first.GetWidth() * without.first.GetHeight(),
                                   with.first.GetData()));
            EXPECT_EQ(without.second, with.second);
            // Something was drawn, over 40 pixels down.
            EXPECT_GT(without.second.height, 40);
            // Drawn alike where its bounds are not noted.
            auto const unbounded = draw(true, opaque, false);
            EXPECT_TRUE(std::equal(without.first.GetData(),
                                   without.first.GetData() + 3 * without.first.GetWidth() * without.first.GetHeight(),
                                   unbounded.first.GetData()));
        }
    }
}

} // namespace
