// The JPEG loader against djpeg: colour and greyscale files byte for byte,
// files cut short, damaged or of the wrong kind, and failing streams; the
// walk of a file's markers that counts its scans.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "support.h"
#include "zuvo/gui/imaging/format/jpg/JPGLoader.h"
#include "zuvo/gui/imaging/format/jpg/JPGStructure.h"

using namespace zuvo;
using namespace zuvo::gui;
using namespace zuvo::gui::format::jpg;
using namespace loadertest;

namespace {

// A binary PPM of the RGB parts of the pixels.
std::string writePpm(std::string const& name, int width, int height, Bytes const& rgba) {
    Bytes ppm = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    // Drops the fourth byte of each pixel: 8 bytes of input give 6. Comparing i + 3 with the size,
    // instead of subtracting from it, keeps an empty input from wrapping around.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) ppm += rgba.substr(i, 3);
    writeFile(path(name), ppm);
    return path(name);
}

// cjpeg with the options over a picture of the size; the JPEG's bytes.
Bytes cjpeg(std::string const& name, int width, int height, std::vector<std::string> const& options) {
    // Both the picture and the JPEG stay on disk under their names, so callers can go on with
    // path(name) or with the returned bytes.
    std::string const ppm = writePpm(name + ".ppm", width, height, testPixels(width, height, 11, true));
    std::vector<std::string> args = {"cjpeg"};
    args.insert(args.end(), options.begin(), options.end());
    // The input file comes last, after the caller's options and the output name.
    args.insert(args.end(), {"-outfile", path(name), ppm});
    run(args);
    return readFile(path(name));
}

// For a greyscale JPEG djpeg writes one byte a pixel unless -rgb is given; the loader gives three,
// so grey files are compared with rgb set. A file cut short makes djpeg warn and end with a status
// other than 0, which the last parameter lets pass.
Bytes djpeg(std::string const& file, bool rgb, bool warningsAccepted = false) {
    std::vector<std::string> args = {"djpeg"};
    if (rgb) args.push_back("-rgb");
    args.insert(args.end(), {"-ppm", file});
    return ppmPayload(run(args, warningsAccepted));
}

// Looks for the text anywhere in an entry, so whatever else the entry holds does not matter.
bool logged(CLogRecorder const& log, std::string const& text) {
    for (std::string const& entry : log.entries()) {
        if (entry.find(text) != std::string::npos) return true;
    }
    return false;
}

} // namespace

class JPGLoaderTest : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture for each test, so no loader is carried over from one test to
    // the next.
    P<CJPGLoader> loader = newObj<CJPGLoader>();
};

TEST_F(JPGLoaderTest, OnlyJpgNamesAreTaken) {
    Bytes const jpeg = cjpeg("names.jpg", 4, 4, {});
    struct Case {
        char const* name;
        bool taken;
    };
    // The bytes are the same good JPEG throughout, so only the name decides: the ending counts in
    // either case, "jpeg" is not accepted for it, and "jpg" without a dot is no ending.
    Case const cases[] = {{"PHOTO.JPG", true}, {"a/b.jpg", true}, {"x.jpeg", false},
                          {"x.png", false},    {"jpg", false},     {"", false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        P<CMemoryIOStream> stream = memoryStream(jpeg, c.name);
        EXPECT_EQ(c.taken, !loader->tryLoadImage(*stream).isNull());
        // A name that is refused must leave the stream unread for the next loader.
        if (!c.taken) { EXPECT_EQ(0, stream->getPosition()); }
    }
    EXPECT_TRUE(loader->tryLoadImage(*fileURI(path("missing.jpeg"))).isNull()) << "nothing opened";
    // The same URI gives null above but the missing file's error here, since loadImage has to say
    // why there is no image.
    EXPECT_THROW(loader->loadImage(*fileURI(path("missing.jpeg"))), CFileNotFoundError);
    P<IImage> image = loader->loadImage(*fileURI(path("names.jpg")));
    EXPECT_EQ(CSize(4, 4), image->getSize());
}

TEST_F(JPGLoaderTest, OnePixelGivesThreeBytes) {
    for (bool progressive : {false, true}) {
        std::vector<std::string> options;
        if (progressive) options.push_back("-progressive");
        std::string const name = progressive ? "one-progressive.jpg" : "one-baseline.jpg";
        cjpeg(name, 1, 1, options);
        P<IImage> image = loader->loadImage(*fileURI(path(name)));
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(CSize(1, 1), image->getSize());
        IRGBAImage const* rgba = cast<IRGBAImage>(image.get());
        // One pixel takes 1 * 1 * 3 bytes: the row is not padded to a multiple of four.
        EXPECT_EQ(3, rgba->getRGBADataBlockBytes());
        EXPECT_TRUE(pixelsOf(image) == djpeg(path(name), false));
    }
}

TEST_F(JPGLoaderTest, ColourAndGreyscaleFilesEqualDjpeg) {
    struct Case {
        char const* name;
        int width;
        int height;
        std::vector<std::string> options;
        bool grey;
    };
    // Most sizes are no multiple of 8, so the blocks at the right and bottom edges are only partly
    // used; a row of 37 pixels takes 111 bytes and would also show any padding. The options vary
    // the sampling, the scans, the restart markers and the stored colour space.
    Case const cases[] = {
        {"c1.jpg", 37, 23, {}, false},
        {"c2.jpg", 64, 48, {"-quality", "95", "-sample", "1x1"}, false},
        {"c3.jpg", 33, 70, {"-progressive", "-quality", "60"}, false},
        {"c4.jpg", 50, 17, {"-optimize", "-restart", "1", "-sample", "2x1"}, false},
        {"c5.jpg", 9, 9, {"-rgb"}, false},
        {"g1.jpg", 37, 23, {"-grayscale"}, true},
        {"g2.jpg", 40, 31, {"-grayscale", "-progressive"}, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        cjpeg(c.name, c.width, c.height, c.options);
        P<IImage> image = loader->loadImage(*fileURI(path(c.name)));
        ASSERT_TRUE(image);
        EXPECT_EQ(CSize(c.width, c.height), image->getSize());
        {
            // Grey files have to come out in this format too: red first, blue last, no alpha.
            PCT<IRGBAPixelFormat> format = cast<IRGBAImage>(image.get())->getRGBAPixelFormat();
            EXPECT_EQ(24, format->getBitsPerPixel());
            EXPECT_EQ(0, format->getRedOffset());
            EXPECT_EQ(16, format->getBlueOffset());
            EXPECT_EQ(0, format->getAlphaBits());
        }
        Bytes const expected = djpeg(path(c.name), c.grey);
        // Checks the reference before the pixels: 37 x 23 must give 2553 bytes. Grey output of one
        // byte a pixel would stop here and not look like a decoding error.
        ASSERT_EQ(static_cast<size_t>(c.width * c.height * 3), expected.size());
        EXPECT_TRUE(pixelsOf(image) == expected);
    }
}

TEST_F(JPGLoaderTest, CmykIsRefused) {
    std::string const ppm = writePpm("cmyk.ppm", 12, 8, testPixels(12, 8, 4, true));
    run({convertProgram(), ppm, "-colorspace", "CMYK", path("cmyk.jpg")});
    Bytes const jpeg = readFile(path("cmyk.jpg"));
    size_t const sof = jpeg.find("\xff\xc0");
    ASSERT_NE(std::string::npos, sof);
    // The component count stands 9 bytes after the start of the frame marker: marker 2, length 2,
    // precision 1, height 2, width 2. This makes sure that the converter really wrote CMYK, or the
    // refusal below would prove nothing.
    ASSERT_EQ(4, jpeg[sof + 9]) << "four components";
    EXPECT_TRUE(loader->tryLoadImage(*memoryStream(jpeg, "cmyk.jpg")).isNull());
    EXPECT_EQ("The file format is not supported.",
              errorText<CFileFormatNotSupportedError>([&] { loader->loadImage(*fileURI(path("cmyk.jpg"))); }));
}

TEST_F(JPGLoaderTest, AFileCutAfterItsHeaderDecodesWithAWarning) {
    Bytes const jpeg = cjpeg("whole.jpg", 64, 64, {"-quality", "90"});
    size_t const sos = jpeg.find("\xff\xda");
    ASSERT_NE(std::string::npos, sos);
    // Of these 200 bytes the marker and header of a scan with three components take 14, which
    // leaves 186 bytes of picture data to decode.
    Bytes const cut = jpeg.substr(0, sos + 200);
    writeFile(path("cut.jpg"), cut);
    // Has to exist before the load, so that the warning is recorded.
    CLogRecorder log;
    P<IImage> image = loader->tryLoadImage(*memoryStream(cut, "cut.jpg"));
    ASSERT_TRUE(image);
    EXPECT_EQ(CSize(64, 64), image->getSize());
    // The reference is made from the same cut bytes, and djpeg warns about them as well, hence the
    // last argument.
    EXPECT_TRUE(pixelsOf(image) == djpeg(path("cut.jpg"), false, true)) << "the rest filled as libjpeg fills it";
    EXPECT_TRUE(logged(log, "Premature end of JPEG file"));
}

TEST_F(JPGLoaderTest, DamagedInputIsRefusedAndTheProcessLives) {
    Bytes const jpeg = cjpeg("good.jpg", 16, 16, {});
    size_t const sof = jpeg.find("\xff\xc0");
    ASSERT_NE(std::string::npos, sof);
    Bytes noComponents = jpeg;
    // The component count of the frame header, at the offset where the CMYK test reads its 4.
    noComponents[sof + 9] = 0;
    Bytes badTable = jpeg;
    size_t const dqt = jpeg.find("\xff\xdb");
    badTable[dqt + 4] = static_cast<char>(0x7f);  // table number and precision out of range
    Bytes const png = Bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0", 29);
    // No bytes, a start marker alone, another format, the two damaged files, a file ending right
    // after the length of its frame header, and an image that ends as soon as it starts.
    Bytes const cases[] = {Bytes(), Bytes("\xff\xd8", 2), png, noComponents, badTable, jpeg.substr(0, sof + 4),
                           Bytes("\xff\xd8\xff\xd9", 4)};
    for (Bytes const& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        EXPECT_TRUE(loader->tryLoadImage(*memoryStream(bytes, "bad.jpg")).isNull());
        // The loader gets a new stream here, as the try above may have read from its own.
        EXPECT_EQ("The file format is not supported.",
                  errorText<CFileFormatNotSupportedError>([&] { loader->loadImage(*memoryStream(bytes, "bad.jpg")); }));
    }
    // Decoding still works afterwards.
    EXPECT_TRUE(loader->tryLoadImage(*memoryStream(jpeg, "good.jpg")));
}

TEST_F(JPGLoaderTest, AStreamThatThrowsEndsTheData) {
    Bytes const jpeg = cjpeg("stream.jpg", 48, 40, {});
    size_t const sos = jpeg.find("\xff\xda");
    CLogRecorder log;
    // The stream fails from 100 bytes after the scan marker on. The headers are complete by then,
    // so the failure counts as the end of the file and gives an image with a warning, not an
    // exception.
    P<IImage> image = loader->tryLoadImage(*newObj<CForwardStream>(jpeg, "stream.jpg", static_cast<long long>(sos + 100)));
    ASSERT_TRUE(image);
    EXPECT_EQ(CSize(48, 40), image->getSize());
    EXPECT_TRUE(logged(log, "Premature end of JPEG file"));
    // At the very start: an empty input.
    EXPECT_TRUE(loader->tryLoadImage(*newObj<CForwardStream>(jpeg, "stream.jpg", 0)).isNull());
    // A whole file through a stream of unknown length.
    image = loader->tryLoadImage(*newObj<CForwardStream>(jpeg, "stream.jpg"));
    ASSERT_TRUE(image);
    EXPECT_TRUE(pixelsOf(image) == djpeg(path("stream.jpg"), false));
}

namespace {

// One record of everything read from a walk, so that two walks over the same bytes can be compared
// in a single step.
struct SWalkFacts {
    bool frame;
    unsigned width;
    unsigned height;
    bool progressive;
    int components;
    // One number for each component, horizontal factor times ten plus vertical: 2 x 1 is 21. JPEG
    // factors go from 1 to 4, so the digits do not run together.
    std::vector<int> sampling;
    int firstScanComponents;
    int64_t scans;
    bool ended;
    int64_t coefficientBytes;

    // A field added to the record has to be added here too, or walks that differ in it would still
    // count as equal.
    bool operator==(SWalkFacts const& other) const {
        return frame == other.frame && width == other.width && height == other.height &&
               progressive == other.progressive && components == other.components && sampling == other.sampling &&
               firstScanComponents == other.firstScanComponents && scans == other.scans && ended == other.ended &&
               coefficientBytes == other.coefficientBytes;
    }
};

// What the marker walk finds in the bytes fed in pieces of the size (0: at once).
SWalkFacts walkIn(Bytes const& bytes, size_t piece) {
    CJPEGMarkerWalk walk;
    // One more than the size, so that the step of the loop is not 0 even for empty input, which
    // would otherwise be a piece of 0 bytes.
    if (piece == 0) piece = bytes.size() + 1;
    // The last piece may be shorter: 10 bytes in pieces of 7 are fed as 7 and 3.
    for (size_t at = 0; at < bytes.size(); at += piece)
        walk.feed(bytes.data() + at, std::min(piece, bytes.size() - at));
    // The values stand in the order of the fields; the empty braces hold the place of the
    // sampling, which the loop below fills in.
    SWalkFacts facts{walk.hasFrame(), walk.getWidth(), walk.getHeight(), walk.isProgressive(), walk.getComponents(),
                     {}, walk.getFirstScanComponents(), walk.getScans(), walk.isEnded(), jpegCoefficientBytes(walk)};
    for (int c = 0; c < walk.getComponents(); ++c)
        facts.sampling.push_back(walk.getHorizontalSampling(c) * 10 + walk.getVerticalSampling(c));
    return facts;
}

} // namespace

// The walk of a file's markers finds what libjpeg finds, whatever the pieces
// it is fed in: cjpeg's progressive files have ten scans (six in grey), a
// baseline file one; markers after the image's end are not looked at.
TEST_F(JPGLoaderTest, TheMarkerWalkCountsScansAsLibjpegReadsThem) {
    struct Case {
        char const* name;
        std::vector<std::string> options;
        bool progressive;
        int64_t scans;
        std::vector<int> sampling;
        int firstScanComponents;
    };
    Case const cases[] = {
        {"w1.jpg", {"-progressive"}, true, 10, {22, 11, 11}, 3},
        {"w2.jpg", {"-progressive", "-grayscale"}, true, 6, {11}, 1},
        {"w3.jpg", {"-restart", "1", "-sample", "1x1"}, false, 1, {11, 11, 11}, 3},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // A stray byte before a marker and a second image after the end.
        Bytes jpeg = cjpeg(c.name, 45, 30, c.options);
        // Progressive files carry another frame marker than baseline ones, so finding it also
        // confirms what cjpeg wrote.
        size_t const sof = jpeg.find(c.progressive ? "\xff\xc2" : "\xff\xc0");
        ASSERT_NE(std::string::npos, sof);
        // The walk has to pass over the stray byte to find the frame behind it.
        jpeg.insert(sof, 1, '\0');
        // Doubles the file, so a walk that ran on past the first end marker would count 20 scans
        // for w1.jpg instead of 10.
        jpeg += jpeg;
        SWalkFacts const whole = walkIn(jpeg, 0);
        EXPECT_TRUE(whole.frame);
        EXPECT_EQ(45u, whole.width);
        EXPECT_EQ(30u, whole.height);
        EXPECT_EQ(c.progressive, whole.progressive);
        EXPECT_EQ(c.sampling, whole.sampling);
        EXPECT_EQ(c.firstScanComponents, whole.firstScanComponents);
        EXPECT_EQ(c.scans, whole.scans);
        EXPECT_TRUE(whole.ended);
        // Pieces of 1 byte split every marker and length between two calls, so the walk has to
        // carry its state from one call to the next.
        for (size_t piece : {1, 2, 7, 4096}) EXPECT_TRUE(whole == walkIn(jpeg, piece)) << piece;
        // And libjpeg decodes it, cut where the walk says it ends.
        EXPECT_TRUE(loader->tryLoadImage(*memoryStream(jpeg, c.name)));
    }
    // Coefficients: 4:2:0 blocks rounded up to the sampling (6 x 4 and 3 x 2
    // blocks of 128 bytes) for the progressive file, none for the baseline.
    EXPECT_EQ((6 * 4 + 2 * 3 * 2) * 128, walkIn(cjpeg("w1.jpg", 45, 30, {"-progressive"}), 0).coefficientBytes);
    // The one scan of this file holds all three components, so it can be decoded as it is read and
    // no coefficients have to be kept.
    EXPECT_EQ(0, walkIn(cjpeg("w3.jpg", 45, 30, {"-sample", "1x1"}), 0).coefficientBytes);
    // Bytes that do not start an image end the walk at once.
    EXPECT_TRUE(walkIn(Bytes("\xff\xd9\xff\xda\x00\x08", 6), 0).ended);
    // The second byte fits a start marker but the first does not, so the scan marker that follows
    // must not be counted.
    EXPECT_EQ(0, walkIn(Bytes("\x00\xd8\xff\xda\x00\x08", 6), 0).scans);
}
