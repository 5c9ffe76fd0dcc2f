// What a JPEG file's markers tell before anything is decoded: the frame, the
// first scan and how many scans there are, and what libjpeg then needs. Each
// scan makes libjpeg walk every block of the picture, data or not, and a scan
// without data takes 10 bytes of file; a progressive file (or one whose first
// scan leaves out components) keeps the coefficients of the whole picture.
#ifndef ZUVO_GUI_FORMAT_JPG_JPGSTRUCTURE_H
#define ZUVO_GUI_FORMAT_JPG_JPGSTRUCTURE_H

#include <cstddef>
#include <cstdint>

#include "zuvo/core/Global.h"

namespace zuvo {
namespace gui {
namespace format {
namespace jpg {

// A file of more scans is not decoded: real pictures have about ten (a
// progressive CMYK one of libjpeg's own script 18).
constexpr int MaxJPEGScans = 100;

// The components libjpeg takes at most.
constexpr int MaxJPEGComponents = 10;

// Walks a JPEG file's markers as libjpeg's marker reader does: bytes before a
// marker are passed over, fill bytes 0xFF too, segments are skipped by their
// length (one below 2 covers the length alone), the data of a scan run to the
// next marker other than a restart. The bytes are fed in pieces of any size;
// the walk ends at the image's end, at a second start of image, or when the
// bytes do not start with one.
class ZUVO_API CJPEGMarkerWalk {
public:
    CJPEGMarkerWalk();

    // The next bytes of the file.
    void feed(void const* bytes, size_t size);
    // Whether the walk is over: nothing fed afterwards is looked at.
    bool isEnded() const { return m_state == Ended; }

    // Whether a frame header came before the first scan, as libjpeg needs
    // it; the values below are those of that header.
    bool hasFrame() const { return m_frame; }
    unsigned getWidth() const { return m_width; }
    unsigned getHeight() const { return m_height; }
    bool isProgressive() const { return m_progressive; }
    // Components of the frame (at most MaxJPEGComponents are kept) and
    // their sampling factors.
    int getComponents() const { return m_components; }
    int getHorizontalSampling(int component) const { return m_sampling[component] >> 4; }
    int getVerticalSampling(int component) const { return m_sampling[component] & 15; }
    // Components of the first scan; 0 before it.
    int getFirstScanComponents() const { return m_firstScanComponents; }
    // Start-of-scan markers so far.
    int64_t getScans() const { return m_scans; }

private:
    enum State { Start, Seek, Marker, Length, Segment, Ended };

    void startSegment();
    void endSegment();

    State m_state;
    int m_startBytes;
    unsigned char m_marker;
    int m_lengthBytes;
    unsigned m_length;
    // Bytes of the segment after its length still to pass, and those kept
    // (of a frame header or of the first scan's header).
    unsigned m_left;
    unsigned m_kept;
    bool m_keep;
    unsigned char m_header[6 + 3 * 255];

    bool m_frame;
    unsigned m_width;
    unsigned m_height;
    bool m_progressive;
    int m_components;
    unsigned char m_sampling[MaxJPEGComponents];
    int m_firstScanComponents;
    int64_t m_scans;
};

// The bytes of the coefficient buffers libjpeg keeps for the whole picture
// (two bytes a coefficient, each component's blocks rounded up to its
// sampling factors): for a progressive file, and for one whose first scan
// leaves out components; 0 otherwise. Sampling factors outside 1 to 4, which
// libjpeg refuses, count as 4.
ZUVO_API int64_t jpegCoefficientBytes(unsigned width, unsigned height, int components, int const* horizontal,
                                      int const* vertical, bool wholePicture);

// The same for what the walk found (0 without a frame).
ZUVO_API int64_t jpegCoefficientBytes(CJPEGMarkerWalk const& walk);

} // namespace jpg
} // namespace format
} // namespace gui
} // namespace zuvo

#endif
