#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/elements/PaintCover.h"

using namespace graphics;

namespace {

// A row of pixels on an RGB surface, as the page editor's picture holds
// them (or on one with alpha), each value in every channel.
class CPixelRow {
public:
    explicit CPixelRow(std::vector<int> const& values, cairo_format_t format = CAIRO_FORMAT_RGB24)
        : m_surface(cairo_image_surface_create(format, static_cast<int>(values.size()), 1)) {
        cairo_surface_flush(m_surface);
        auto* pixels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(m_surface));
        for (size_t x = 0; x < values.size(); ++x) {
            uint32_t const v = static_cast<uint32_t>(values[x]);
            pixels[x] = v << 24 | v << 16 | v << 8 | v;
        }
        cairo_surface_mark_dirty(m_surface);
    }
    ~CPixelRow() { cairo_surface_destroy(m_surface); }
    CPixelRow(CPixelRow const&) = delete;
    CPixelRow& operator=(CPixelRow const&) = delete;

    // Composes over every pixel a picture of one grey with that alpha,
    // stretched and smoothed as pictures are drawn.
    void Compose(int grey, int alpha, int times = 1) {
        cairo_surface_t* const picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2, 2);
        cairo_surface_flush(picture);
        uint32_t const premultiplied = static_cast<uint32_t>((grey * alpha + 127) / 255);
        auto* pixels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(picture));
        for (int i = 0; i < 4; ++i)
            pixels[i] = static_cast<uint32_t>(alpha) << 24 | premultiplied << 16 | premultiplied << 8 | premultiplied;
        cairo_surface_mark_dirty(picture);
        cairo_t* const cairo = cairo_create(m_surface);
        int const width = cairo_image_surface_get_width(m_surface);
        for (int n = 0; n < times; ++n) {
            cairo_save(cairo);
            cairo_scale(cairo, width / 2.0, 0.5);
            cairo_set_source_surface(cairo, picture, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_BILINEAR);
            cairo_pattern_set_extend(cairo_get_source(cairo), CAIRO_EXTEND_PAD);
            cairo_rectangle(cairo, 0, 0, 2, 2);
            cairo_fill(cairo);
            cairo_restore(cairo);
        }
        cairo_destroy(cairo);
        cairo_surface_destroy(picture);
    }

    // Each pixel's red.
    std::vector<int> Values() {
        cairo_surface_flush(m_surface);
        auto const* pixels = reinterpret_cast<uint32_t const*>(cairo_image_surface_get_data(m_surface));
        std::vector<int> values;
        for (int x = 0; x < cairo_image_surface_get_width(m_surface); ++x)
            values.push_back(static_cast<int>(pixels[x] >> 16 & 0xff));
        return values;
    }
    // Each pixel whole.
    std::vector<uint32_t> Pixels() {
        cairo_surface_flush(m_surface);
        auto const* pixels = reinterpret_cast<uint32_t const*>(cairo_image_surface_get_data(m_surface));
        return std::vector<uint32_t>(pixels, pixels + cairo_image_surface_get_width(m_surface));
    }

private:
    cairo_surface_t* m_surface;
};

std::vector<int> AllValues() {
    std::vector<int> values;
    for (int v = 0; v < 256; ++v) values.push_back(v);
    return values;
}

int const alphas[] = {1, 8, 64, 84, 85, 86, 127, 128, 200, 254, 255};
int const greys[] = {0, 37, 128, 200, 255};

} // namespace

// What the cover counts on: a composition of alpha a keeps of a difference
// of d beneath at most ceil(d (255 - a) / 255), each rung of the ladder
// brought to the one that bounds it.
TEST(PaintCover, ACompositionKeepsAtMostItsShareOfADifferenceBeneath) {
    for (int alpha : alphas) {
        for (int grey : greys) {
            SCOPED_TRACE("alpha " + std::to_string(alpha) + ", grey " + std::to_string(grey));
            CPixelRow row(AllValues());
            row.Compose(grey, alpha);
            std::vector<int> const after = row.Values();
            for (int x = 0; x < 256; x += 3) {
                for (int y = x + 1; y < 256; y += 7) {
                    int const bound = ((y - x) * (255 - alpha) + 254) / 255;
                    ASSERT_LE(std::abs(after[y] - after[x]), bound) << x << " and " << y;
                }
            }
        }
        for (int rung = 0; rung < CPaintCover::Rungs; ++rung) {
            int const after = CPaintCover::RungAfter(rung, alpha);
            EXPECT_GE(after, rung);
            EXPECT_LE((CPaintCover::Difference(rung) * (255 - alpha) + 254) / 255, CPaintCover::Difference(after));
            if (after + 1 < CPaintCover::Rungs) {
                EXPECT_GT((CPaintCover::Difference(rung) * (255 - alpha) + 254) / 255,
                          CPaintCover::Difference(after + 1));
            }
        }
    }
}

// Why a stack of pictures that let much through never hides what lies
// beneath: each composition rounds, and one of alpha under a third keeps a
// difference of 3 steps or more however deep the stack (31 at 8, of black
// beneath against white); from 85 up it comes to 2 at most, and the ladder
// gets there.
TEST(PaintCover, AStackOfAlphaUnderAThirdKeepsATraceOfWhatLiesBeneathForGood) {
    struct {
        int alpha;
        int atLeast;
        int atMost;
    } const cases[] = {{8, 30, 32}, {64, 3, 3}, {84, 3, 255}, {85, 0, 2}, {128, 0, 2}, {200, 0, 2}};
    for (auto const& c : cases) {
        SCOPED_TRACE("alpha " + std::to_string(c.alpha));
        CPixelRow row({0, 255});
        row.Compose(128, c.alpha, 600);
        std::vector<int> const after = row.Values();
        EXPECT_GE(after[1] - after[0], c.atLeast);
        EXPECT_LE(after[1] - after[0], c.atMost);
        int rung = 0;
        for (int n = 0; n < 600; ++n) rung = CPaintCover::RungAfter(rung, c.alpha);
        EXPECT_EQ(c.atMost <= 2, rung == CPaintCover::Rungs - 1);
        EXPECT_LE(CPaintCover::Difference(CPaintCover::Rungs - 1), 2);
    }
}

// What leaving out repeats counts on: a composition repeated settles within
// 255 times from any value beneath, one of a single alpha within
// RepeatsToSettle of it, in every channel (alpha too where the device has
// it).
TEST(PaintCover, ARepeatedCompositionSettlesWithinItsRepeats) {
    for (cairo_format_t format : {CAIRO_FORMAT_RGB24, CAIRO_FORMAT_ARGB32}) {
        for (int alpha : {1, 2, 8, 64, 128, 200, 254, 255}) {
            int const repeats = CPaintCover::RepeatsToSettle(alpha);
            EXPECT_GE(repeats, 1);
            EXPECT_LE(repeats, CPaintCover::Repeats);
            for (int grey : greys) {
                SCOPED_TRACE("alpha " + std::to_string(alpha) + ", grey " + std::to_string(grey));
                CPixelRow row(AllValues(), format);
                row.Compose(grey, alpha, repeats);
                std::vector<uint32_t> const settled = row.Pixels();
                row.Compose(grey, alpha, 40);
                EXPECT_EQ(settled, row.Pixels());
            }
        }
    }
    // Alpha 8 settles far sooner than 255 repeats, later than alpha 64.
    EXPECT_LT(CPaintCover::RepeatsToSettle(8), 128);
    EXPECT_GT(CPaintCover::RepeatsToSettle(8), CPaintCover::RepeatsToSettle(64));
}
