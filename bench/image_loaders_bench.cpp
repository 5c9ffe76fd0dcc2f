// Decoding a 12-megapixel photo (4000 x 3000) through the image loaders,
// beside the libraries' own fastest plain calls in the same run: the JPEG
// loader beside tjDecompress2 at its defaults (meant to stay within 1.2 times
// its time), the PNG/JNG/MNG loader beside libpng's simplified API
// (png_image_finish_read, meant to stay within 1.3 times its time). Both sides
// decode to new buffers, RGB for JPEG and RGBA for PNG; the JPEG and PNG rows
// check first that both sides give the same bytes, and end the program with a
// message when they do not. Gamma-tagged PNG files (4 x 1 grey
// 8-bit and RGB 16-bit, 256 x 256 RGB 16-bit) through the loader, which reads
// every PNG file with libpng, beside a libmng display handle over the same
// chunks (the way the loader read such files before).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>
#include <turbojpeg.h>

#include "check.h"
#include "zuvo/io/MemoryStream.h"
#include "zuvo/core/URI.h"
#include "zuvo/gui/imaging/RGBAImage.h"
#include "zuvo/gui/imaging/format/jpg/JPGLoader.h"
#include "zuvo/gui/imaging/format/mng/MNGAnimation.h"
#include "zuvo/gui/imaging/format/mng/MNGLoader.h"

namespace {

const int Width = 4000;
const int Height = 3000;

// A photo-like picture: smooth shading, edges and fine noise, RGB.
std::vector<unsigned char> const& photo() {
    static std::vector<unsigned char> const pixels = [] {
        std::vector<unsigned char> rgb(static_cast<size_t>(Width) * Height * 3);
        unsigned state = 12345;
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                state = state * 1103515245u + 12345u;
                int const noise = static_cast<int>((state >> 16) & 15) - 8;
                double const shade = 0.5 + 0.5 * std::sin(x / 310.0) * std::cos(y / 170.0);
                bool const edge = ((x / 250) + (y / 180)) % 3 == 0;
                int const r = static_cast<int>(shade * 200) + (edge ? 40 : 0) + noise;
                int const g = static_cast<int>((1 - shade) * 150) + y * 60 / Height + noise;
                int const b = static_cast<int>(80 + 60 * std::sin((x + y) / 90.0)) + noise;
                unsigned char* p = &rgb[(static_cast<size_t>(y) * Width + x) * 3];
                p[0] = static_cast<unsigned char>(r < 0 ? 0 : r > 255 ? 255 : r);
                p[1] = static_cast<unsigned char>(g < 0 ? 0 : g > 255 ? 255 : g);
                p[2] = static_cast<unsigned char>(b < 0 ? 0 : b > 255 ? 255 : b);
            }
        }
        return rgb;
    }();
    return pixels;
}

std::string const& jpegFile() {
    static std::string const file = [] {
        tjhandle handle = tjInitCompress();
        unsigned char* out = nullptr;
        unsigned long size = 0;
        if (tjCompress2(handle, photo().data(), Width, 0, Height, TJPF_RGB, &out, &size, TJSAMP_420, 90, 0) != 0) {
            std::fprintf(stderr, "tjCompress2: %s\n", tjGetErrorStr2(handle));
            std::abort();
        }
        std::string bytes(reinterpret_cast<char*>(out), size);
        tjFree(out);
        tjDestroy(handle);
        return bytes;
    }();
    return file;
}

std::string const& pngFile() {
    static std::string const file = [] {
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        image.width = Width;
        image.height = Height;
        image.format = PNG_FORMAT_RGB;
        png_alloc_size_t size = 0;
        png_image_write_to_memory(&image, nullptr, &size, 0, photo().data(), 0, nullptr);
        std::string bytes(size, '\0');
        if (!png_image_write_to_memory(&image, &bytes[0], &size, 0, photo().data(), 0, nullptr)) std::abort();
        bytes.resize(size);
        return bytes;
    }();
    return file;
}

zuvo::PT<zuvo::IMemoryBlock> blockOf(std::string const& bytes) {
    return zuvo::newObj<zuvo::CMemoryBlock>(static_cast<int>(bytes.size()), bytes.data());
}

// A new stream at the start of the file, over the block without a copy.
zuvo::PT<zuvo::CMemoryIOStream> streamOf(zuvo::IMemoryBlock* block, zuvo::IURI const* uri) {
    return zuvo::newObj<zuvo::CMemoryIOStream>(block, uri);
}

// The picture as tjDecompress2 decodes it at its defaults, 8-bit RGB.
std::vector<unsigned char> jpegPixels() {
    std::string const& file = jpegFile();
    std::vector<unsigned char> pixels(static_cast<size_t>(Width) * Height * 3);
    tjhandle handle = tjInitDecompress();
    bool const ok = tjDecompress2(handle, reinterpret_cast<unsigned char const*>(file.data()), file.size(),
                                  pixels.data(), Width, 0, Height, TJPF_RGB, 0) == 0;
    tjDestroy(handle);
    benchCheck(ok, "JpegTjDecompress2", "tjDecompress2 did not decode the photo");
    return pixels;
}

void JpegLoader(benchmark::State& state) {
    zuvo::P<zuvo::IMemoryBlock> file = blockOf(jpegFile());
    zuvo::P<zuvo::IURI> uri = zuvo::newObj<zuvo::CURI>(zuvo::String("photo.jpg"));
    zuvo::P<zuvo::gui::IImageLoader> loader = zuvo::newObj<zuvo::gui::format::jpg::CJPGLoader>();
    // The loader gives tjDecompress2's pixels before it is timed.
    {
        zuvo::P<zuvo::gui::IImage> image = loader->tryLoadImage(*streamOf(file, uri));
        zuvo::gui::IRGBAImage const* rgb = zuvo::tryCast<zuvo::gui::IRGBAImage>(image.get());
        std::vector<unsigned char> const expected = jpegPixels();
        benchCheck(rgb && rgb->getSize() == zuvo::CSize(Width, Height) && rgb->getLineDistance() == Width * 3 &&
                       std::memcmp(rgb->getFirstLineRGBAData(), expected.data(), expected.size()) == 0,
                   "JpegLoader", "not the pixels tjDecompress2 decodes");
    }
    for (auto _ : state) {
        zuvo::P<zuvo::gui::IImage> image = loader->tryLoadImage(*streamOf(file, uri));
        benchCheck(image, "JpegLoader", "the photo was not decoded");
        benchmark::DoNotOptimize(image.get());
    }
    state.counters["megapixels"] = Width * Height / 1e6;
}

void JpegTjDecompress2(benchmark::State& state) {
    std::string const& file = jpegFile();
    tjhandle handle = tjInitDecompress();
    for (auto _ : state) {
        std::unique_ptr<unsigned char[]> out(new unsigned char[static_cast<size_t>(Width) * Height * 3]);
        if (tjDecompress2(handle, reinterpret_cast<unsigned char const*>(file.data()), file.size(), out.get(), Width,
                          0, Height, TJPF_RGB, 0) != 0) {
            state.SkipWithError("not decoded");
        }
        benchmark::DoNotOptimize(out.get());
    }
    tjDestroy(handle);
    state.counters["megapixels"] = Width * Height / 1e6;
}

// The picture as libpng's simplified API decodes it, 8-bit RGBA.
std::vector<unsigned char> pngPixels() {
    std::string const& file = pngFile();
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return {};
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    return pixels;
}

void PngLoader(benchmark::State& state) {
    zuvo::P<zuvo::IMemoryBlock> file = blockOf(pngFile());
    zuvo::P<zuvo::IURI> uri = zuvo::newObj<zuvo::CURI>(zuvo::String("photo.png"));
    zuvo::P<zuvo::gui::IImageLoader> loader = zuvo::newObj<zuvo::gui::format::mng::CMNGLoader>();
    // Both sides give the same bytes before they are timed.
    {
        zuvo::P<zuvo::gui::IImage> image = loader->tryLoadImage(*streamOf(file, uri));
        zuvo::gui::IRGBAImage const* rgba = zuvo::tryCast<zuvo::gui::IRGBAImage>(image.get());
        std::vector<unsigned char> const expected = pngPixels();
        benchCheck(rgba && rgba->getLineDistance() == Width * 4 &&
                       expected.size() == static_cast<size_t>(Width) * Height * 4 &&
                       std::memcmp(rgba->getFirstLineRGBAData(), expected.data(), expected.size()) == 0,
                   "PngLoader", "not the pixels libpng decodes");
    }
    for (auto _ : state) {
        zuvo::P<zuvo::gui::IImage> image = loader->tryLoadImage(*streamOf(file, uri));
        if (!image) state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(image.get());
    }
    state.counters["megapixels"] = Width * Height / 1e6;
}

void PngSimplifiedRead(benchmark::State& state) {
    std::string const& file = pngFile();
    for (auto _ : state) {
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) state.SkipWithError("no header");
        image.format = PNG_FORMAT_RGBA;
        std::unique_ptr<unsigned char[]> out(new unsigned char[PNG_IMAGE_SIZE(image)]);
        if (!png_image_finish_read(&image, nullptr, out.get(), 0, nullptr)) state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(out.get());
    }
    state.counters["megapixels"] = Width * Height / 1e6;
}

// A gamma-tagged PNG file of the size: RGB 16-bit (deep) or grey 8-bit, with
// shading and noise.
std::string gammaPng(int width, int height, bool deep) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = deep ? PNG_FORMAT_LINEAR_RGB : PNG_FORMAT_GRAY;
    int const channels = deep ? 3 : 1;
    std::vector<png_uint_16> deepPixels(static_cast<size_t>(width) * height * channels);
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * channels);
    unsigned state = 777;
    for (size_t i = 0; i < pixels.size(); ++i) {
        state = state * 1103515245u + 12345u;
        deepPixels[i] = static_cast<png_uint_16>((i * 251 + (state >> 20)) & 0xffff);
        pixels[i] = static_cast<unsigned char>(i * 37 + (state >> 28));
    }
    void const* source = deep ? static_cast<void const*>(deepPixels.data()) : pixels.data();
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, source, 0, nullptr);
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, &bytes[0], &size, 0, source, 0, nullptr)) std::abort();
    bytes.resize(size);
    // The simplified writer tags linear data with gAMA 1.0 and 8-bit data as
    // sRGB; give both a plain gAMA chunk of 1/1.8 after IHDR instead.
    std::string out = bytes.substr(0, 33);
    std::string const gama("gAMA\x00\x00\xd9\x03", 8);
    uLong const crc = crc32(0, reinterpret_cast<Bytef const*>(gama.data()), static_cast<uInt>(gama.size()));
    out += std::string("\0\0\0\x04", 4) + gama;
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((crc >> shift) & 0xff);
    for (size_t at = 33; at + 12 <= bytes.size();) {
        size_t const length = (static_cast<size_t>(static_cast<unsigned char>(bytes[at])) << 24) |
                              (static_cast<size_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
                              (static_cast<size_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
                              static_cast<unsigned char>(bytes[at + 3]);
        std::string const type = bytes.substr(at + 4, 4);
        if (type != "gAMA" && type != "sRGB" && type != "cHRM") out += bytes.substr(at, 12 + length);
        at += 12 + length;
    }
    return out;
}

// The chunks of a PNG file inside an MNG file of its size.
std::string asMng(std::string const& png) {
    auto be32 = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    auto chunk = [&](std::string const& type, std::string const& data) {
        uLong crc = crc32(0, reinterpret_cast<Bytef const*>(type.data()), 4);
        crc = crc32(crc, reinterpret_cast<Bytef const*>(data.data()), static_cast<uInt>(data.size()));
        return be32(static_cast<uint32_t>(data.size())) + type + data + be32(static_cast<uint32_t>(crc));
    };
    std::string const size = png.substr(16, 8);
    return std::string("\x8aMNG\r\n\x1a\n", 8) + chunk("MHDR", size + be32(1000) + std::string(16, '\0')) +
           png.substr(8) + chunk("MEND", "");
}

// The file of a row's arguments: 4 (4 x 1) or 256 (256 x 256), and the bit
// depth.
std::string gammaPngOf(benchmark::State const& state) {
    int const side = static_cast<int>(state.range(0));
    return gammaPng(side, side == 4 ? 1 : side, state.range(1) == 16);
}

void PngGammaLoader(benchmark::State& state) {
    zuvo::P<zuvo::IMemoryBlock> file = blockOf(gammaPngOf(state));
    zuvo::P<zuvo::IURI> uri = zuvo::newObj<zuvo::CURI>(zuvo::String("gamma.png"));
    zuvo::P<zuvo::gui::IImageLoader> loader = zuvo::newObj<zuvo::gui::format::mng::CMNGLoader>();
    for (auto _ : state) {
        zuvo::P<zuvo::gui::IImage> image = loader->tryLoadImage(*streamOf(file, uri));
        if (!image) state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(image.get());
    }
}

void PngGammaLibmng(benchmark::State& state) {
    zuvo::P<zuvo::IMemoryBlock> file = blockOf(asMng(gammaPngOf(state)));
    for (auto _ : state) {
        zuvo::P<zuvo::gui::format::mng::CMNGAnimationContext> context =
            zuvo::newObj<zuvo::gui::format::mng::CMNGAnimationContext>(file.get());
        zuvo::P<zuvo::gui::IImage> image = context->detachFrameImage();
        if (!image) state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(image.get());
    }
}

} // namespace

BENCHMARK(JpegLoader)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(JpegTjDecompress2)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(PngLoader)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(PngSimplifiedRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(PngGammaLoader)->Args({4, 8})->Args({4, 16})->Args({256, 16})->Unit(benchmark::kMicrosecond);
BENCHMARK(PngGammaLibmng)->Args({4, 8})->Args({4, 16})->Args({256, 16})->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
