// Scaling a 12-megapixel RGBA image (4000 x 3000) to 2000 x 1500: every line
// of the scaling scan, beside wxImage::Scale with bilinear quality on the same
// picture (meant to stay within 1.5 times its time).
#include <cstdint>

#include <benchmark/benchmark.h>
#include <wx/image.h>
#include <wx/init.h>

#include "zuvo/gui/imaging/RGBAImage.h"
#include "zuvo/gui/imaging/ScalingImageScan.h"

namespace {

const int SourceWidth = 4000;
const int SourceHeight = 3000;
const int DestWidth = 2000;
const int DestHeight = 1500;

// A picture with some structure: gradients and a checker in the alpha.
unsigned char sample(int x, int y, int k) {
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

void ScalingScan(benchmark::State& state) {
    zuvo::gui::CRGBAPixelFormat const format(32, 8, 0, 8, 8, 8, 16, 8, 24);
    zuvo::P<zuvo::gui::CRGBAImage> image =
        zuvo::newObj<zuvo::gui::CRGBAImage>(zuvo::CSize(SourceWidth, SourceHeight), format, 0);
    for (int y = 0; y < SourceHeight; ++y) {
        unsigned char* line = image->getFirstLineRGBAData() + static_cast<std::ptrdiff_t>(y) * image->getLineDistance();
        for (int x = 0; x < SourceWidth; ++x) {
            for (int k = 0; k < 4; ++k) line[x * 4 + k] = sample(x, y, k);
        }
    }
    for (auto _ : state) {
        zuvo::P<zuvo::gui::IImageScan> source = image->startScan(format);
        zuvo::P<zuvo::gui::CScalingImageScan> scan =
            zuvo::newObj<zuvo::gui::CScalingImageScan>(source.get(), zuvo::CSize(DestWidth, DestHeight));
        while (scan->nextLine()) benchmark::DoNotOptimize(scan->getLineData(0));
        benchmark::ClobberMemory();
    }
    state.counters["source_megapixels"] = SourceWidth * SourceHeight / 1e6;
}

void WxImageScaleBilinear(benchmark::State& state) {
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
    for (auto _ : state) {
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
