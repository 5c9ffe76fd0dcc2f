// JPEG files for the tests of the readers of pictures from outside, made
// byte by byte: pictures whose scans cost libjpeg a walk over every block.
#ifndef TESTS_SUPPORT_JPEG_FILES_H
#define TESTS_SUPPORT_JPEG_FILES_H

#include <string>

namespace picturetest {

inline std::string Be16(unsigned value) {
    return {static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
}

// A JPEG of width × height and of one to four components sampled 1 × 1,
// whose scans hold no data (libjpeg decodes them as grey, walking every block
// of their components). Progressive: a DC scan of one component after the
// other, `scans` in all, 10 bytes each. Sequential: one scan of all
// components, or `scans` of one component after the other. libjpeg keeps the
// coefficients of the whole picture, 2 bytes a pixel and component, for a
// progressive file and for one whose first scan leaves out components. Four
// components are CMYK. libjpeg's standard Huffman tables stand for the
// missing ones of sequential scans. A comment of `comment` bytes may follow
// each scan.
inline std::string JpegOfEmptyScans(int width, int height, int components, bool progressive, long scans = 1,
                                    unsigned comment = 0) {
    std::string const remark =
        comment == 0 ? std::string() : std::string("\xFF\xFE", 2) + Be16(comment + 2) + std::string(comment, 'c');
    std::string jpeg("\xFF\xD8\xFF\xDB\x00\x43\x00", 7);
    jpeg += std::string(64, '\x01');
    // A DC table of one code, as progressive scans need one.
    jpeg += std::string("\xFF\xC4\x00\x14\x00\x01", 6) + std::string(16, '\0');
    jpeg += std::string(progressive ? "\xFF\xC2" : "\xFF\xC0", 2) + Be16(8 + 3 * components) + '\x08' +
            Be16(height) + Be16(width) + static_cast<char>(components);
    for (int c = 1; c <= components; ++c) jpeg += std::string{static_cast<char>(c), '\x11', '\x00'};
    if (progressive || scans > 1) {
        char const last = progressive ? '\0' : '\x3F';
        for (long scan = 0; scan < scans; ++scan)
            jpeg += std::string("\xFF\xDA\x00\x08\x01", 5) + static_cast<char>(scan % components + 1) +
                    std::string{'\0', '\0', last, '\0'} + remark;
    } else {
        jpeg += std::string("\xFF\xDA", 2) + Be16(6 + 2 * components) + static_cast<char>(components);
        for (int c = 1; c <= components; ++c) jpeg += std::string{static_cast<char>(c), '\x00'};
        jpeg += std::string("\x00\x3F\x00", 3);
    }
    return jpeg + std::string("\xFF\xD9", 2);
}

} // namespace picturetest

#endif
