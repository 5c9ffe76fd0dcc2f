// Scaling a 12-megapixel RGBA image (4000 x 3000) to 2000 x 1500: every line
// of the scaling scan, beside wxImage::Scale with bilinear quality on the same
// picture (meant to stay within 1.5 times its time). Before timing, the scan's
// result is checked against wxImage's within a tolerance (the two round their
// weights differently); a difference ends the program.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>
#include <wx/image.h>
#include <wx/init.h>

#include "check.h"
#include "zuvo/gui/imaging/RGBAImage.h"
#include "zuvo/gui/imaging/ScalingImageScan.h"

namespace {

// Builds the same synthetic picture as a CRGBAImage and as a wxImage, both filled from sample(),
// and times how each side halves it. ScalingScan first hands its image to checkAgainstWxImage,
// which drains one scan into a buffer and compares it sample by sample with wxImage::Scale; its
// timed loop starts only after that. Images and scans on the scan's side share one pixel format,
// Format. main keeps wxWidgets initialised around all the runs.
const int SourceWidth = 4000;
const int SourceHeight = 3000;
const int DestWidth = 2000;
const int DestHeight = 1500;

// A picture with some structure: gradients and a checker in the alpha.
unsigned char sample(int x, int y, int k) {
    // Channels 0 and 1 are ramps that stop at 254, as 3999 * 255 / 4000 gives 254; channel 2
    // changes from pixel to pixel. Alpha alternates in squares of 64 pixels: (0, 0) gives 96 and
    // (64, 0) gives 255.
    switch (k) {
    case 0:
        return static_cast<unsigned char>(x * 255 / SourceWidth);
    case 1:
        return static_cast<unsigned char>(y * 255 / SourceHeight);
    case 2:
        return static_cast<unsigned char>((x ^ y) & 0xFF);
    default:
        return ((x / 64 + y / 64) & 1) ? 255 : 96;
    }
}

// Must agree with the bytes sourceImage writes: R, G, B, A at x * 4 + 0 to 3.
zuvo::gui::CRGBAPixelFormat const Format(32, 8, 0, 8, 8, 8, 16, 8, 24);

zuvo::P<zuvo::gui::CRGBAImage> sourceImage() {
    zuvo::P<zuvo::gui::CRGBAImage> image =
        zuvo::newObj<zuvo::gui::CRGBAImage>(zuvo::CSize(SourceWidth, SourceHeight), Format, 0);
    for (int y = 0; y < SourceHeight; ++y) {
        // Steps by the image's own line distance, so the fill does not assume that lines lie 4 *
        // width bytes apart.
        unsigned char* line = image->getFirstLineRGBAData() + static_cast<std::ptrdiff_t>(y) * image->getLineDistance();
        for (int x = 0; x < SourceWidth; ++x) {
            for (int k = 0; k < 4; ++k) line[x * 4 + k] = sample(x, y, k);
        }
    }
    return image;
}

wxImage sourceWxImage() {
    // The false leaves the pixels uncleared, so the loops below have to write every RGB and alpha
    // byte. InitAlpha comes before GetAlpha, which gives null for an image without alpha.
    wxImage image(SourceWidth, SourceHeight, false);
    image.InitAlpha();
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    for (int y = 0; y < SourceHeight; ++y) {
        for (int x = 0; x < SourceWidth; ++x) {
            std::ptrdiff_t const i = static_cast<std::ptrdiff_t>(y) * SourceWidth + x;
            for (int k = 0; k < 3; ++k) rgb[i * 3 + k] = sample(x, y, k);
            alpha[i] = sample(x, y, 3);
        }
    }
    return image;
}

// The scan's result, R, G, B, A per pixel.
std::vector<unsigned char> scaleByScan(zuvo::gui::CRGBAImage& image) {
    std::vector<unsigned char> out;
    out.reserve(static_cast<size_t>(DestWidth) * DestHeight * 4);
    zuvo::P<zuvo::gui::IImageScan> source = image.startScan(Format);
    zuvo::P<zuvo::gui::CScalingImageScan> scan =
        zuvo::newObj<zuvo::gui::CScalingImageScan>(source.get(), zuvo::CSize(DestWidth, DestHeight));
    while (scan->nextLine()) {
        unsigned char const* line = scan->getLineData(0);
        out.insert(out.end(), line, line + DestWidth * 4);
    }
    return out;
}

// The scan's result beside wxImage's: every sample within 2 levels, and on
// average within half a level. Checked once, before the first timing.
void checkAgainstWxImage(zuvo::gui::CRGBAImage& image) {
    // The library may call a benchmark function several times while it looks for an iteration
    // count; the flag keeps this costly comparison to the first call.
    static bool checked = false;
    if (checked) return;
    checked = true;
    std::vector<unsigned char> const ours = scaleByScan(image);
    benchCheck(ours.size() == static_cast<size_t>(DestWidth) * DestHeight * 4, "ScalingScan",
               "the scan did not give 2000 x 1500 pixels of 4 bytes");
    wxImage const scaled = sourceWxImage().Scale(DestWidth, DestHeight, wxIMAGE_QUALITY_BILINEAR);
    unsigned char const* rgb = scaled.GetData();
    unsigned char const* alpha = scaled.GetAlpha();
    benchCheck(scaled.GetWidth() == DestWidth && scaled.GetHeight() == DestHeight && rgb && alpha, "ScalingScan",
               "wxImage::Scale gave no image of 2000 x 1500 with alpha");
    // 12,000,000 samples with differences of up to 255 can add up to 3.06e9, more than a 32-bit
    // int holds.
    long long total = 0;
    int largest = 0;
    for (size_t i = 0; i < static_cast<size_t>(DestWidth) * DestHeight; ++i) {
        for (int k = 0; k < 4; ++k) {
            // wxImage keeps alpha in a plane of its own: for pixel 10, green is rgb[31] and alpha
            // is alpha[10], beside ours[41] and ours[43].
            int const theirs = k < 3 ? rgb[i * 3 + static_cast<size_t>(k)] : alpha[i];
            int const difference = std::abs(ours[i * 4 + static_cast<size_t>(k)] - theirs);
            total += difference;
            if (difference > largest) largest = difference;
        }
    }
    double const average = static_cast<double>(total) / (static_cast<double>(DestWidth) * DestHeight * 4);
    std::fprintf(stderr, "ScalingScan beside wxImage::Scale: largest difference %d, average %.3f\n", largest, average);
    // Both limits matter: a picture one level off everywhere passes the first but fails the second
    // with an average of 1.
    benchCheck(largest <= 2 && average <= 0.5, "ScalingScan", "the scaled picture is not wxImage's");
}

void ScalingScan(benchmark::State& state) {
    zuvo::P<zuvo::gui::CRGBAImage> image = sourceImage();
    checkAgainstWxImage(*image);
    for (auto _ : state) {
        // A scan is used up once nextLine() returns false, so each iteration starts a new one, and
        // that setup is part of the time.
        zuvo::P<zuvo::gui::IImageScan> source = image->startScan(Format);
        zuvo::P<zuvo::gui::CScalingImageScan> scan =
            zuvo::newObj<zuvo::gui::CScalingImageScan>(source.get(), zuvo::CSize(DestWidth, DestHeight));
        while (scan->nextLine()) benchmark::DoNotOptimize(scan->getLineData(0));
        benchmark::ClobberMemory();
    }
    state.counters["source_megapixels"] = SourceWidth * SourceHeight / 1e6;
}

void WxImageScaleBilinear(benchmark::State& state) {
    wxImage image = sourceWxImage();
    for (auto _ : state) {
        // The result is allocated and freed inside the loop, so both count in wxImage's time.
        wxImage scaled = image.Scale(DestWidth, DestHeight, wxIMAGE_QUALITY_BILINEAR);
        benchmark::DoNotOptimize(scaled.GetData());
        benchmark::ClobberMemory();
    }
    state.counters["source_megapixels"] = SourceWidth * SourceHeight / 1e6;
}

BENCHMARK(ScalingScan)->Unit(benchmark::kMillisecond);
BENCHMARK(WxImageScaleBilinear)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    wxInitializer wx;
    if (!wx.IsOk()) return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
