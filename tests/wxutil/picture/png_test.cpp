// PNGs from outside are decoded by the program into the image alone, as
// wxWidgets' handler decodes them, without the handler's copy of a picture
// with alpha: every colour type, depth and interlacing gives the handler's
// image, and damaged or short bytes none.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "support/picture_files.h"
#include "wxutil/PictureInput.h"
#include "wxutil/picture/PngPicture.h"

namespace {

using picturetest::Be32;
using picturetest::Deflated;
using picturetest::PngChunk;

// Each form is one row of the test's table: PngOf turns it into a file, which the decoder under
// test and the wxWidgets handler then both read. colourType and depth go into the header as they
// stand, so they must be a pair that PNG allows.
struct SForm {
    char const* name;
    int colourType;
    int depth;
    bool interlaced;
    // A palette's transparency, or a colour key.
    bool transparency;
    // Every pixel opaque (the samples of alpha all 255).
    bool opaque;
};

// The default stands for colour type 6, red, green, blue and alpha. A palette pixel counts as one
// sample, its index.
int SamplesOf(int colourType) {
    switch (colourType) {
        case 0: return 1;
        case 2: return 3;
        case 3: return 1;
        case 4: return 2;
        default: return 4;
    }
}

// The bytes of one row of the form: random samples (palette indices within
// the palette of 16), alpha 255 where the form is opaque.
std::string Row(SForm const& form, int width, std::mt19937& random) {
    int const samples = SamplesOf(form.colourType);
    int const bytesPerSample = form.depth == 16 ? 2 : 1;
    // Pixels under 8 bits are packed and the row is rounded up to whole bytes: 37 pixels take 5
    // bytes at 1 bit and 19 at 4 bits. Any random byte will do, since a 4-bit index cannot pass
    // 15, the last palette entry.
    if (form.depth < 8) {
        std::string row((width * form.depth + 7) / 8, '\0');
        for (char& c : row) c = static_cast<char>(random());
        return row;
    }
    std::string row;
    for (int x = 0; x < width; ++x) {
        for (int s = 0; s < samples; ++s) {
            bool const alpha = (form.colourType == 4 || form.colourType == 6) && s == samples - 1;
            for (int b = 0; b < bytesPerSample; ++b) {
                unsigned value = random() & 0xFF;
                if (form.colourType == 3) value &= 0x0F;
                // The random number is drawn before it is replaced, so an opaque form keeps the
                // colour samples of its translucent twin. At 16 bits both bytes become 255.
                if (alpha && form.opaque) value = 0xFF;
                row.push_back(static_cast<char>(value));
            }
        }
    }
    return row;
}

// The PNG of the form, its rows unfiltered; an interlaced one in the seven
// passes of Adam7.
std::string PngOf(SForm const& form, int width, int height) {
    // The seed depends on the form alone, so each run builds the same file and a failure can be
    // repeated.
    std::mt19937 random(static_cast<unsigned>(form.colourType * 100 + form.depth));
    std::string data;
    if (!form.interlaced) {
        // Each row starts with its filter byte, 0 for unfiltered.
        for (int y = 0; y < height; ++y) data += std::string(1, '\0') + Row(form, width, random);
    } else {
        // First column, first row, column step and row step of each pass.
        int const passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                  {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (auto const& pass : passes) {
            // Rounded up: for width 37 the second pass takes columns 4, 12, 20, 28 and 36, and (37
            // - 4 + 7) / 8 is 5. A pass without columns must add nothing, not even filter bytes.
            int const passWidth = (width - pass[0] + pass[2] - 1) / pass[2];
            if (passWidth <= 0) continue;
            for (int y = pass[1]; y < height; y += pass[3]) data += std::string(1, '\0') + Row(form, passWidth, random);
        }
    }
    std::string header = Be32(width) + Be32(height);
    header += static_cast<char>(form.depth);
    header += static_cast<char>(form.colourType);
    // Compression and filter method, both 0; the length is given because a plain literal would end
    // at its first zero byte.
    header += std::string("\0\0", 2);
    header += static_cast<char>(form.interlaced ? 1 : 0);
    std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header);
    // The palette has to come before its transparency, and both before the image data.
    if (form.colourType == 3) {
        std::string palette;
        for (int n = 0; n < 16; ++n) palette += std::string{static_cast<char>(n * 16), static_cast<char>(255 - n * 9),
                                                            static_cast<char>(n * 5 + 3)};
        png += PngChunk("PLTE", palette);
        // Alpha for indices 0 to 3 only: 0, 128, 255 and 16. The other twelve entries stay opaque.
        if (form.transparency) png += PngChunk("tRNS", std::string("\x00\x80\xFF\x10", 4));
    } else if (form.transparency && form.colourType == 2) {
        png += PngChunk("tRNS", std::string("\0\x11\0\x22\0\x33", 6));
    } else if (form.transparency && form.colourType == 0) {
        png += PngChunk("tRNS", std::string("\0\x40", 2));
    }
    return png + PngChunk("IDAT", Deflated(data)) + PngChunk("IEND", "");
}

wxImage ByTheHandler(std::string const& png) {
    wxLogNull quiet;
    // wxWidgets owns the handler once it is added, so it is not deleted here; the check keeps a
    // second call from adding another.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    wxMemoryInputStream in(png.data(), png.size());
    wxImage image;
    image.LoadFile(in, wxBITMAP_TYPE_PNG);
    return image;
}

} // namespace

TEST(PngPictures, EveryFormDecodesToTheHandlersImage) {
    SForm const forms[] = {
        {"RGB", 2, 8, false, false, false},
        {"RGB of 16 bits", 2, 16, false, false, false},
        {"RGB with a colour key", 2, 8, false, true, false},
        {"RGBA", 6, 8, false, false, false},
        {"RGBA of 16 bits", 6, 16, false, false, false},
        {"RGBA all opaque", 6, 8, false, false, true},
        {"grey", 0, 8, false, false, false},
        {"grey of 1 bit", 0, 1, false, false, false},
        {"grey of 4 bits with a colour key", 0, 4, false, true, false},
        {"grey and alpha", 4, 8, false, false, false},
        {"palette", 3, 8, false, false, false},
        {"palette of 4 bits with transparency", 3, 4, false, true, false},
        {"RGB interlaced", 2, 8, true, false, false},
        {"RGBA interlaced", 6, 8, true, false, false},
        {"palette interlaced with transparency", 3, 8, true, true, false},
    };
    for (SForm const& form : forms) {
        SCOPED_TRACE(form.name);
        // Odd sides leave the last byte of a packed row partly used and the interlacing passes
        // uneven.
        std::string const png = PngOf(form, 37, 23);
        wxImage const expected = ByTheHandler(png);
        ASSERT_TRUE(expected.IsOk());
        wxImage decoded;
        ASSERT_TRUE(wxutil::picture::DecodePng(reinterpret_cast<unsigned char const*>(png.data()), png.size(), decoded));
        // Sizes must agree before memcmp reads 37 x 23 pixels from both buffers; likewise the
        // presence of alpha is asserted before the alpha bytes are compared.
        ASSERT_EQ(expected.GetSize(), decoded.GetSize());
        EXPECT_EQ(0, std::memcmp(expected.GetData(), decoded.GetData(), size_t(37) * 23 * 3));
        ASSERT_EQ(expected.HasAlpha(), decoded.HasAlpha());
        if (expected.HasAlpha()) {
            EXPECT_EQ(0, std::memcmp(expected.GetAlpha(), decoded.GetAlpha(), size_t(37) * 23));
        }
        EXPECT_EQ(expected.HasMask(), decoded.HasMask());
        // The program's reading of pictures gives the same.
        wxutil::SPicture const picture = wxutil::DecodePicture(png.data(), png.size());
        ASSERT_TRUE(picture.image.IsOk()) << picture.why;
        EXPECT_EQ(0, std::memcmp(expected.GetData(), picture.image.GetData(), size_t(37) * 23 * 3));
        EXPECT_EQ(expected.HasAlpha(), picture.image.HasAlpha());
    }
}

TEST(PngPictures, DamagedOrShortBytesDecodeToNothing) {
    std::string const png = PngOf({"RGBA", 6, 8, false, false, false}, 37, 23);
    size_t const idat = png.find("IDAT");
    ASSERT_NE(std::string::npos, idat);
    std::string damaged = png;
    // Byte 6 of the compressed data, as the chunk's four-letter type comes first. XOR with a value
    // other than zero is sure to change it.
    damaged[idat + 10] = static_cast<char>(damaged[idat + 10] ^ 0x55);
    // Cut after 16 bytes of image data, damaged within them, and cut after the 8-byte signature
    // and 25-byte header chunk, so with no image data at all.
    for (std::string const& bytes : {png.substr(0, idat + 20), damaged, png.substr(0, 33)}) {
        // Starts as a valid image, so the last check shows that a failed decode clears what the
        // caller passed in.
        wxImage decoded(4, 4);
        EXPECT_FALSE(
            wxutil::picture::DecodePng(reinterpret_cast<unsigned char const*>(bytes.data()), bytes.size(), decoded));
        EXPECT_FALSE(decoded.IsOk());
    }
}
