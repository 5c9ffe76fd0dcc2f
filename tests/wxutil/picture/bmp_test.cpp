// BMPs from outside: the program reads each form itself and hands wxWidgets
// only a copy of plain rows. The forms are made by
// tests/fuzz/make_regressions.py into tests/fuzz/regressions/picture/, where
// the picture fuzzer starts from them too; what the program must make of
// each is in bmp_results.txt beside this file, written by
// tools/images/make_bmp_results.py.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "chf/run_program.h"
#include "support/child_run.h"
#include "support/picture_files.h"
#include "support/temp_folder.h"
#include "wxutil/PictureInput.h"
#include "wxutil/picture/BmpPicture.h"
#include "support/build_paths.h"

namespace {

std::filesystem::path Regressions() {
    return std::filesystem::path(buildpaths::sourceDir()) / "tests" / "fuzz" / "regressions" / "picture";
}

bool StartsWith(std::string const& text, char const* start) {
    return text.compare(0, std::strlen(start), start) == 0;
}

bool EndsWith(std::string const& text, char const* end) {
    size_t const length = std::strlen(end);
    return text.size() >= length && text.compare(text.size() - length, length, end) == 0;
}

// The names of the regression pictures that start so, in order.
std::vector<std::string> PicturesStarting(char const* start) {
    std::vector<std::string> names;
    for (auto const& entry : std::filesystem::directory_iterator(Regressions())) {
        std::string const name = entry.path().filename().string();
        if (StartsWith(name, start) && !EndsWith(name, ".twin.bmp")) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// ImageMagick's decode of the file: 8-bit red, green, blue and alpha from the
// top left; empty when it refuses the file. It ends with 1 on a warning and
// may still write a picture.
std::string MagickPixels(std::string const& path, std::string const& scratch) {
    return chftest::runProgram({"convert", path, "-depth", "8", "rgba:-"}, scratch).out;
}

// The picture's red, green, blue and alpha (255 without alpha) from the top
// left.
std::string Rgba(wxImage const& image) {
    std::string out;
    size_t const pixels = static_cast<size_t>(image.GetWidth()) * image.GetHeight();
    for (size_t n = 0; n < pixels; ++n) {
        out.append(reinterpret_cast<char const*>(image.GetData()) + 3 * n, 3);
        out.push_back(image.HasAlpha() ? static_cast<char>(image.GetAlpha()[n]) : '\xFF');
    }
    return out;
}

// The first pixel whose values differ, named; empty when none does.
std::string FirstDifference(std::string const& got, std::string const& expected, int width) {
    for (size_t at = 0; at + 4 <= got.size() && at + 4 <= expected.size(); at += 4) {
        if (got.compare(at, 4, expected, at, 4) == 0) continue;
        auto value = [](std::string const& pixels, size_t place) {
            unsigned char const* p = reinterpret_cast<unsigned char const*>(pixels.data()) + place;
            return static_cast<unsigned>(p[0]) << 24 | static_cast<unsigned>(p[1]) << 16 |
                   static_cast<unsigned>(p[2]) << 8 | p[3];
        };
        char text[96];
        std::snprintf(text, sizeof text, "(%d, %d): %08X, ImageMagick %08X", static_cast<int>(at / 4 % width),
                      static_cast<int>(at / 4 / width), value(got, at), value(expected, at));
        return text;
    }
    return "";
}

// What the program must make of a form, as tools/images/make_bmp_results.py
// wrote it: refused, or a picture of that size whose pixels have that digest.
char const ResultsFile[] = "tests/wxutil/picture/bmp_results.txt";

struct SBmpResult {
    std::string name;
    bool refused = false;
    int width = 0;
    int height = 0;
    std::string digest;
};

std::vector<SBmpResult> CommittedResults() {
    std::vector<SBmpResult> results;
    std::istringstream lines(chftest::readWholeFile(buildpaths::sourceDir() + "/" + ResultsFile));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        SBmpResult result;
        std::string size;
        fields >> result.name >> size;
        if (size == "refused") {
            result.refused = true;
        } else {
            char by = 0;
            std::istringstream sides(size);
            sides >> result.width >> by >> result.height;
            fields >> result.digest;
        }
        results.push_back(result);
    }
    return results;
}

// The 64-bit FNV-1a digest of the bytes, in 16 hexadecimal digits.
std::string Digest(std::string const& bytes) {
    uint64_t h = 0xcbf29ce484222325ULL;
    for (char const c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

} // namespace

// Every header size, depth, compression, direction and table length, runs
// and moves past every edge of the picture, cut short anywhere: the reader
// decodes each form as tools/images/make_bmp_results.py says the program
// must (its size and the digest of its pixels), or refuses it with the
// reason. Those results are what ImageMagick made of the forms when they
// were made; where ImageMagick reads a form wrongly or refuses one that real
// files have (wxutil/picture/BmpPicture.h), the reader decodes it as
// ImageMagick decodes the same picture in a form it reads right (its
// *.twin.bmp). They are committed, not asked of the installed ImageMagick,
// whose reading of the edge forms changes with its updates.
TEST(BmpForms, DecodeAsTheirCommittedResultsSay) {
    picturetest::InstallHandlers();
    std::vector<SBmpResult> const results = CommittedResults();
    std::vector<std::string> const forms = PicturesStarting("bmp-form-");
    std::vector<std::string> const departures = PicturesStarting("bmp-departure-");
    std::vector<std::string> const refusals = PicturesStarting("bmp-refused-");
    ASSERT_GE(forms.size(), 100u);
    ASSERT_GE(departures.size(), 20u);
    ASSERT_GE(refusals.size(), 15u);
    ASSERT_EQ(forms.size() + departures.size() + refusals.size(), results.size())
        << "a form without its result: make " << ResultsFile << " again";
    int decoded = 0;
    for (SBmpResult const& result : results) {
        SCOPED_TRACE(result.name);
        std::string const bytes = chftest::readWholeFile((Regressions() / result.name).string());
        ASSERT_FALSE(bytes.empty());
        wxutil::SPicture const picture = wxutil::DecodePicture(bytes.data(), bytes.size());
        if (result.refused) {
            EXPECT_FALSE(picture.image.IsOk());
            EXPECT_FALSE(picture.why.empty());
            if (StartsWith(result.name, "bmp-refused-")) {
                EXPECT_EQ(wxSize(), picture.tooLarge);
            }
            continue;
        }
        EXPECT_FALSE(StartsWith(result.name, "bmp-refused-"));
        ASSERT_TRUE(picture.image.IsOk()) << picture.why;
        EXPECT_TRUE(picture.why.empty());
        EXPECT_EQ(wxSize(result.width, result.height), picture.image.GetSize());
        EXPECT_EQ(result.digest, Digest(Rgba(picture.image)));
        ++decoded;
    }
    EXPECT_GE(decoded, 110);
}

// The committed results are what their generator writes of the committed
// forms: a form made again or a rule changed there fails here until the
// results are made again.
TEST(BmpForms, ResultsAreWhatTheirGeneratorWrites) {
    testsupport::CTempFolder const scratch("bmp-results");
    ASSERT_FALSE(scratch.path().empty());
    std::string const written = scratch.path() + "/bmp_results.txt";
    chftest::ProgramResult const run = chftest::runProgram(
        {"python3", buildpaths::sourceDir() + "/tools/images/make_bmp_results.py", Regressions().string(), written},
        scratch.path());
    ASSERT_EQ(0, run.status) << run.err;
    EXPECT_TRUE(chftest::readWholeFile(written) ==
                chftest::readWholeFile(buildpaths::sourceDir() + "/" + ResultsFile))
        << ResultsFile << " is not what tools/images/make_bmp_results.py writes: make it again and commit it";
}

// An installed ImageMagick is a second opinion: every form it decodes (a
// departure's twin in its stead) it decodes as the reader does. What it
// refuses says nothing: its updates have refused forms that it read before
// and that the reader keeps reading (runs whose end is missing, tables
// shorter than their indices), so a refusal is never the expectation. Without
// ImageMagick there is no second opinion to ask.
TEST(BmpForms, DecodeAsAnInstalledImageMagickDecodesThem) {
    if (!chftest::programOnPath("convert")) GTEST_SKIP() << "no ImageMagick (convert) to compare with";
    picturetest::InstallHandlers();
    testsupport::CTempFolder const scratch("bmp-forms");
    ASSERT_FALSE(scratch.path().empty());
    int compared = 0;
    int refusedThere = 0;
    for (SBmpResult const& result : CommittedResults()) {
        if (result.refused || StartsWith(result.name, "bmp-refused-")) continue;
        SCOPED_TRACE(result.name);
        std::string const path = (Regressions() / result.name).string();
        std::string const reference =
            StartsWith(result.name, "bmp-departure-") ? path.substr(0, path.size() - 4) + ".twin.bmp" : path;
        std::string const bytes = chftest::readWholeFile(path);
        wxutil::SPicture const picture = wxutil::DecodePicture(bytes.data(), bytes.size());
        ASSERT_TRUE(picture.image.IsOk()) << picture.why;
        std::string const got = Rgba(picture.image);
        // Nothing, or (on a warning) a picture of another size, is no decoding.
        std::string const expected = MagickPixels(reference, scratch.path());
        if (expected.size() != got.size()) {
            ++refusedThere;
            continue;
        }
        EXPECT_EQ("", FirstDifference(got, expected, picture.image.GetWidth()));
        ++compared;
    }
    // ImageMagick reads plain rows of every depth, whatever it makes of runs.
    EXPECT_GT(compared, 0) << refusedThere << " forms refused by ImageMagick";
    std::printf("%d forms decoded as ImageMagick decodes them; %d refused by it\n", compared, refusedThere);
}

// Each refusal names what was wrong, and a size above what wxWidgets' BMP
// handler takes is refused before it could assert: OS/2 pictures 32,768 and
// 65,535 pixels wide (wxWidgets reads the width as signed) and Windows ones
// of 40,000.
TEST(BmpForms, ARefusedBmpSaysWhy) {
    struct {
        char const* name;
        char const* why;
    } const cases[] = {
        {"bmp-form-h12-width-32768.bmp", "a BMP of 32768 x 1 pixels, a side above 32767"},
        {"bmp-form-h12-width-65535.bmp", "a BMP of 65535 x 1 pixels, a side above 32767"},
        {"bmp-refused-width-40000.bmp", "a BMP of 40000 x 1 pixels, a side above 32767"},
        {"bmp-refused-header-39.bmp", "a BMP header of 39 bytes (BMP headers have 12, 16, 40, 52, 56, 64, 108 or 124)"},
        {"bmp-refused-header-minus-1.bmp",
         "a BMP header of 4294967295 bytes (BMP headers have 12, 16, 40, 52, 56, 64, 108 or 124)"},
        {"bmp-form-bits-2.bmp", "a BMP of 2 bits a pixel (BMPs have 1, 4, 8, 16, 24 or 32)"},
        {"bmp-form-planes-2.bmp", "a BMP of 2 planes"},
        {"bmp-form-compression-jpeg.bmp", "a BMP of compression 4 (JPEG), which is not read"},
        {"bmp-refused-h64-compression-3.bmp", "a BMP of compression 3 (OS/2 Huffman codes), which is not read"},
        {"bmp-form-rle8-of-4bit.bmp", "a BMP of compression 1 with 4 bits a pixel"},
        {"bmp-refused-bitfields-not-runs.bmp", "a BMP of bit field masks that are no runs of bits of its pixels"},
        {"bmp-form-table-cut.bmp", "a BMP whose colour table of 200 colours runs past its end"},
        {"bmp-form-rows-cut.bmp", "a BMP whose rows run past its end"},
        {"bmp-form-size-field-past-end.bmp", "a BMP whose header says it has 175 bytes; it has 174"},
        {"bmp-form-pixels-at-0.bmp", "a BMP whose pixels are said to start inside its headers"},
        {"bmp-form-pixels-past-end.bmp", "a BMP whose pixels are said to start past its end"},
        {"bmp-form-rle8-2048x2048-of-4-bytes.bmp", "a BMP of runs too few for its rows"},
        {"bmp-form-width-negative.bmp", "a BMP of width -7"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        std::string const bytes = chftest::readWholeFile((Regressions() / c.name).string());
        ASSERT_FALSE(bytes.empty());
        wxutil::SPicture const picture = wxutil::DecodePicture(bytes.data(), bytes.size());
        EXPECT_FALSE(picture.image.IsOk());
        EXPECT_EQ(c.why, picture.why);
        EXPECT_FALSE(wxutil::IsAcceptedPicture(bytes.data(), bytes.size()));
    }
}

// A BMP of more than 8 bits a pixel is decoded straight into the image: the
// image is the one wxWidgets' handler makes of the copy of plain rows,
// alpha or none included, for every such form.
TEST(BmpForms, PixelsOfMoreThan8BitsDecodeAsTheHandlerDecodesTheirCopy) {
    picturetest::InstallHandlers();
    std::vector<std::string> names = PicturesStarting("bmp-form-");
    std::vector<std::string> const departures = PicturesStarting("bmp-departure-");
    names.insert(names.end(), departures.begin(), departures.end());
    int compared = 0;
    for (std::string const& name : names) {
        SCOPED_TRACE(name);
        std::string const bytes = chftest::readWholeFile((Regressions() / name).string());
        auto const* b = reinterpret_cast<unsigned char const*>(bytes.data());
        wxutil::picture::SBmpLayout layout;
        wxutil::picture::SWalk const walk = wxutil::picture::WalkBmp(b, bytes.size(), layout);
        if (!walk.sized || !walk.why.empty() || layout.bits <= 8) continue;
        std::string const copy = wxutil::picture::BmpForHandler(b, bytes.size(), layout);
        wxImage expected;
        {
            wxLogNull quiet;
            wxMemoryInputStream in(copy.data(), copy.size());
            ASSERT_TRUE(expected.LoadFile(in, wxBITMAP_TYPE_BMP));
        }
        wxutil::SPicture const picture = wxutil::DecodePicture(bytes.data(), bytes.size());
        ASSERT_TRUE(picture.image.IsOk()) << picture.why;
        ASSERT_EQ(expected.GetSize(), picture.image.GetSize());
        size_t const pixels = static_cast<size_t>(expected.GetWidth()) * expected.GetHeight();
        EXPECT_EQ(0, std::memcmp(expected.GetData(), picture.image.GetData(), pixels * 3));
        ASSERT_EQ(expected.HasAlpha(), picture.image.HasAlpha());
        if (expected.HasAlpha()) {
            EXPECT_EQ(0, std::memcmp(expected.GetAlpha(), picture.image.GetAlpha(), pixels));
        }
        ++compared;
    }
    EXPECT_GE(compared, 20);
}

// Alpha is decided on its values spread over 8 bits: an alpha mask wider
// than 8 bits (16 bits over 5-6-5, 10 bits over 2-2-2) whose values lie only
// below its top 8 bits is no alpha, and the picture is opaque as wxWidgets'
// own handler shows it (it decoded fully transparent); values in the top 8
// bits are alpha, as are ordinary alpha masks; alpha 0 everywhere is none.
// Both ways of decoding (straight into the image, and the handler's copy)
// agree.
TEST(BmpForms, AlphaIsDecidedOnItsValuesSpreadOver8Bits) {
    picturetest::InstallHandlers();
    struct {
        char const* name;
        bool alpha;
    } const cases[] = {
        {"bmp-departure-bitfields-h124-32bit-alpha-16-bits-below-top-8-bits.bmp", false},
        {"bmp-departure-bitfields-h124-16bit-alpha-10-bits-below-top-8-bits.bmp", false},
        {"bmp-departure-bitfields-h124-32bit-alpha-16-bits-in-top-8-bits.bmp", true},
        {"bmp-departure-bitfields-h124-16bit-alpha-10-bits-in-top-8-bits.bmp", true},
        {"bmp-form-bitfields-h124-32bit-argb.bmp", true},
        {"bmp-departure-bitfields-h124-16bit-4444.bmp", true},
        {"bmp-departure-bitfields-h124-32bit-alpha-0.bmp", false},
        {"bmp-form-h40-32bit-alpha-bytes.bmp", true},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        std::string const bytes = chftest::readWholeFile((Regressions() / c.name).string());
        ASSERT_FALSE(bytes.empty());
        auto const* b = reinterpret_cast<unsigned char const*>(bytes.data());
        wxutil::picture::SBmpLayout layout;
        ASSERT_TRUE(wxutil::picture::WalkBmp(b, bytes.size(), layout).why.empty());
        ASSERT_NE(0u, layout.masks[3]);
        wxutil::SPicture const picture = wxutil::DecodePicture(bytes.data(), bytes.size());
        ASSERT_TRUE(picture.image.IsOk()) << picture.why;
        EXPECT_EQ(c.alpha, picture.image.HasAlpha());
        size_t const pixels = static_cast<size_t>(picture.image.GetWidth()) * picture.image.GetHeight();
        if (c.alpha) {
            unsigned char const* alpha = picture.image.GetAlpha();
            EXPECT_NE(pixels, static_cast<size_t>(std::count(alpha, alpha + pixels, 0)));
        }
        std::string const copy = wxutil::picture::BmpForHandler(b, bytes.size(), layout);
        wxImage handled;
        {
            wxLogNull quiet;
            wxMemoryInputStream in(copy.data(), copy.size());
            ASSERT_TRUE(handled.LoadFile(in, wxBITMAP_TYPE_BMP));
        }
        EXPECT_EQ(c.alpha, handled.HasAlpha());
        if (c.alpha) continue;
        // As wxWidgets shows the file itself: opaque.
        wxImage shown;
        {
            wxLogNull quiet;
            wxMemoryInputStream in(bytes.data(), bytes.size());
            ASSERT_TRUE(shown.LoadFile(in, wxBITMAP_TYPE_BMP));
        }
        ASSERT_EQ(picture.image.GetSize(), shown.GetSize());
        bool const opaque =
            !shown.HasAlpha() || std::count(shown.GetAlpha(), shown.GetAlpha() + pixels, '\xFF') ==
                                     static_cast<std::ptrdiff_t>(pixels);
        EXPECT_TRUE(opaque);
    }
}
