// BMPs of runs through the program's reader of pictures from outside
// (wxutil::DecodePicture on the bytes, wxutil::LoadPictureFile on the file)
// beside ImageMagick's decode of the same bytes (MagickCore's BlobToImage; for
// the 1 x 1 picture also ReadImage on the file),
// in the same run. Meant: within a small multiple of ImageMagick's time.
//   Runs1x1: a 1 x 1 picture of 64 MiB of runs of 255 pixels (its work must
//     follow the pixels it can fill, not the bytes after them);
//   RunsOverwriting: a 4096 x 4096 picture of 64 MiB of runs that go on
//     a thousand rows past their row's end and back by an end of row, so that
//     each run lands 255 pixels over pixels already written (the most two
//     bytes of runs cost);
//   Rows24: a plain 24-bit picture of 4000 x 3000 (what the copy for
//     wxWidgets costs beside a decoder that takes the file as it is).
// Measure it in a Release build.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>
#include <magick/MagickCore.h>
#include <wx/image.h>
#include <wx/init.h>

#include "check.h"
#include "wxutil/PictureInput.h"

namespace {

void PutLe16(std::string& out, unsigned value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void PutLe32(std::string& out, uint32_t value) {
    PutLe16(out, value & 0xFFFF);
    PutLe16(out, value >> 16);
}

// A BMP with a 40-byte header, a table of 256 greys for 8 bits, and the
// pixel bytes given.
std::string Bmp(int width, int height, unsigned bits, unsigned compression, std::string const& pixels) {
    uint32_t const table = bits == 8 ? 1024 : 0;
    uint32_t const offset = 14 + 40 + table;
    std::string bmp = "BM";
    PutLe32(bmp, offset + static_cast<uint32_t>(pixels.size()));
    PutLe32(bmp, 0);
    PutLe32(bmp, offset);
    PutLe32(bmp, 40);
    PutLe32(bmp, static_cast<uint32_t>(width));
    PutLe32(bmp, static_cast<uint32_t>(height));
    PutLe16(bmp, 1);
    PutLe16(bmp, bits);
    PutLe32(bmp, compression);
    PutLe32(bmp, static_cast<uint32_t>(pixels.size()));
    PutLe32(bmp, 2835);
    PutLe32(bmp, 2835);
    PutLe32(bmp, bits == 8 ? 256 : 0);
    PutLe32(bmp, 0);
    for (unsigned n = 0; n < table / 4; ++n) {
        bmp.append(3, static_cast<char>(n));
        bmp.push_back('\0');
    }
    return bmp + pixels;
}

size_t const RunBytes = size_t(64) << 20;

std::string const& Runs1x1() {
    static std::string const bmp = [] {
        std::string runs;
        runs.reserve(RunBytes);
        while (runs.size() < RunBytes) runs += "\xFF\x07";
        return Bmp(1, 1, 8, 1, runs);
    }();
    return bmp;
}

int const OverwrittenSide = 4096;

std::string const& RunsOverwriting() {
    static std::string const bmp = [] {
        std::string runs;
        runs.reserve(RunBytes);
        // Each row starts 16,384 runs (4,177,920 pixels, a thousand rows)
        // that end before the picture does; its end of row goes back to the
        // start of the next row, under what they wrote.
        int const perRow = 16384;
        for (unsigned n = 0; runs.size() + 2 * perRow + 2 <= RunBytes; ++n) {
            for (int r = 0; r < perRow; ++r) {
                runs.push_back('\xFF');
                runs.push_back(static_cast<char>((n + r) & 0xFF));
            }
            runs += std::string("\0\0", 2);
        }
        return Bmp(OverwrittenSide, OverwrittenSide, 8, 1, runs);
    }();
    return bmp;
}

int const RowsWidth = 4000;
int const RowsHeight = 3000;

std::string const& Rows24() {
    static std::string const bmp = [] {
        std::string rows(static_cast<size_t>(RowsWidth) * 3 * RowsHeight, '\0');
        for (size_t n = 0; n < rows.size(); ++n) rows[n] = static_cast<char>((n * 7) >> 3);
        return Bmp(RowsWidth, RowsHeight, 24, 0, rows);
    }();
    return bmp;
}

// The bytes as a file of the temporary folder, removed at the end.
class CTempFile {
public:
    explicit CTempFile(std::string const& bytes) {
        char const* folder = std::getenv("TMPDIR");
        m_path = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/bmp-runs-bench-XXXXXX";
        int const fd = mkstemp(&m_path[0]);
        bool ok = fd >= 0 && write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        if (fd >= 0) close(fd);
        benchCheck(ok, "temporary file", "not written");
    }
    ~CTempFile() { unlink(m_path.c_str()); }
    std::string const& path() const { return m_path; }

private:
    std::string m_path;
};

void ReaderRow(benchmark::State& state, std::string const& bmp, int width, int height, char const* row) {
    for (auto _ : state) {
        wxutil::SPicture const picture = wxutil::DecodePicture(bmp.data(), bmp.size());
        benchCheck(picture.image.IsOk() && picture.image.GetWidth() == width && picture.image.GetHeight() == height,
                   row, "not decoded at its size");
        benchmark::DoNotOptimize(picture.image.GetData());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bmp.size()));
}

void FileRow(benchmark::State& state, std::string const& bmp, int width, int height, char const* row) {
    CTempFile const file(bmp);
    for (auto _ : state) {
        wxutil::SPicture const picture = wxutil::LoadPictureFile(wxString::FromUTF8(file.path().c_str()));
        benchCheck(picture.image.IsOk() && picture.image.GetWidth() == width && picture.image.GetHeight() == height,
                   row, "not decoded at its size");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bmp.size()));
}

void MagickRow(benchmark::State& state, std::string const& bmp, int width, int height, char const* row) {
    ExceptionInfo* exception = AcquireExceptionInfo();
    ImageInfo* info = AcquireImageInfo();
    std::snprintf(info->magick, sizeof info->magick, "BMP");
    for (auto _ : state) {
        Image* image = BlobToImage(info, bmp.data(), bmp.size(), exception);
        benchCheck(image != nullptr && image->columns == static_cast<size_t>(width) &&
                       image->rows == static_cast<size_t>(height),
                   row, "not decoded at its size");
        // The pixels are there to be read.
        benchmark::DoNotOptimize(GetVirtualPixels(image, 0, 0, 1, 1, exception));
        DestroyImage(image);
    }
    DestroyImageInfo(info);
    DestroyExceptionInfo(exception);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bmp.size()));
}

// ImageMagick reading the file by its name, as the program's LoadPictureFile
// row does.
void MagickFileRow(benchmark::State& state, std::string const& bmp, int width, int height, char const* row) {
    CTempFile const file(bmp);
    ExceptionInfo* exception = AcquireExceptionInfo();
    ImageInfo* info = AcquireImageInfo();
    std::snprintf(info->filename, sizeof info->filename, "BMP:%s", file.path().c_str());
    for (auto _ : state) {
        ImageInfo* read = CloneImageInfo(info);
        Image* image = ReadImage(read, exception);
        DestroyImageInfo(read);
        if (image == nullptr && exception->reason != nullptr) std::fprintf(stderr, "%s\n", exception->reason);
        benchCheck(image != nullptr && image->columns == static_cast<size_t>(width) &&
                       image->rows == static_cast<size_t>(height),
                   row, "not decoded at its size");
        benchmark::DoNotOptimize(GetVirtualPixels(image, 0, 0, 1, 1, exception));
        DestroyImage(image);
    }
    DestroyImageInfo(info);
    DestroyExceptionInfo(exception);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bmp.size()));
}

void BM_BmpRuns1x1_DecodePicture(benchmark::State& state) {
    ReaderRow(state, Runs1x1(), 1, 1, "BmpRuns1x1_DecodePicture");
}
BENCHMARK(BM_BmpRuns1x1_DecodePicture)->Unit(benchmark::kMillisecond);

void BM_BmpRuns1x1_LoadPictureFile(benchmark::State& state) {
    FileRow(state, Runs1x1(), 1, 1, "BmpRuns1x1_LoadPictureFile");
}
BENCHMARK(BM_BmpRuns1x1_LoadPictureFile)->Unit(benchmark::kMillisecond);

void BM_BmpRuns1x1_ImageMagick(benchmark::State& state) {
    MagickRow(state, Runs1x1(), 1, 1, "BmpRuns1x1_ImageMagick");
}
BENCHMARK(BM_BmpRuns1x1_ImageMagick)->Unit(benchmark::kMillisecond);

void BM_BmpRuns1x1_ImageMagickFile(benchmark::State& state) {
    MagickFileRow(state, Runs1x1(), 1, 1, "BmpRuns1x1_ImageMagickFile");
}
BENCHMARK(BM_BmpRuns1x1_ImageMagickFile)->Unit(benchmark::kMillisecond);

void BM_BmpRunsOverwriting_DecodePicture(benchmark::State& state) {
    ReaderRow(state, RunsOverwriting(), OverwrittenSide, OverwrittenSide, "BmpRunsOverwriting_DecodePicture");
}
BENCHMARK(BM_BmpRunsOverwriting_DecodePicture)->Unit(benchmark::kMillisecond);

void BM_BmpRunsOverwriting_ImageMagick(benchmark::State& state) {
    MagickRow(state, RunsOverwriting(), OverwrittenSide, OverwrittenSide, "BmpRunsOverwriting_ImageMagick");
}
BENCHMARK(BM_BmpRunsOverwriting_ImageMagick)->Unit(benchmark::kMillisecond);

void BM_BmpRows24_DecodePicture(benchmark::State& state) {
    ReaderRow(state, Rows24(), RowsWidth, RowsHeight, "BmpRows24_DecodePicture");
}
BENCHMARK(BM_BmpRows24_DecodePicture)->Unit(benchmark::kMillisecond);

void BM_BmpRows24_ImageMagick(benchmark::State& state) {
    MagickRow(state, Rows24(), RowsWidth, RowsHeight, "BmpRows24_ImageMagick");
}
BENCHMARK(BM_BmpRows24_ImageMagick)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    wxInitializer initializer;
    if (!initializer.IsOk()) return 1;
    wxImage::AddHandler(new wxBMPHandler);
    MagickCoreGenesis(argv[0], MagickFalse);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    MagickCoreTerminus();
    return 0;
}
