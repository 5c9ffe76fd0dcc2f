// A picture reduced as its decoder hands its rows over, one after the other,
// so that a large picture drawn small never exists whole in memory: each
// pixel of the reduced picture is the mean of the block of pixels it covers.
// The same pass may look at every pixel for what the picture hides beneath
// it (its least alpha, cell by cell, and whether it is of one colour).
#ifndef WXUTIL_PICTURE_LEVELROWS_H
#define WXUTIL_PICTURE_LEVELROWS_H

#include <cstdint>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/image.h>

namespace wxutil {
namespace picture {

// The side of the cells of a picture's finest grid of cover: at least
// CoverMinCellSide pixels, doubled until the picture is at most
// CoverMaxCells cells a side.
int const CoverMaxCells = 64;
int const CoverMinCellSide = 4;
int CoverCellSide(int width, int height);

// What a pass over every pixel of a picture found.
struct SPictureScan {
    // Whether the pass was made over all of the picture's rows.
    bool done = false;
    int side = 0;
    int columns = 0;
    int rows = 0;
    // The least alpha of each cell, row by row (255 without alpha).
    std::vector<unsigned char> least;
    // Whether some pixel is less than opaque.
    bool alpha = false;
    // Every pixel the colour and alpha of the first.
    bool uniform = true;
    unsigned char colour[4] = {0, 0, 0, 0};
};

// The size of a picture reduced 2^shift times: each side divided and
// rounded up.
wxSize ReducedSize(wxSize const& size, int shift);

class CLevelRows {
public:
    // The rows of a picture of width x height pixels reduced 2^shift times,
    // of the part given of the reduced picture (clipped to it; empty: all of
    // it). Rows come from the top down, or from the bottom up; a scan, when
    // given, looks at every row and pixel.
    CLevelRows(int width, int height, int shift, wxRect const& part, SPictureScan* scan, bool topDown = true);
    CLevelRows(CLevelRows const&) = delete;
    CLevelRows& operator=(CLevelRows const&) = delete;

    // Row y of the picture: width pixels of 3 (RGB) or 4 (RGBA) samples.
    // Whether rows after it, in the order they come, are still wanted.
    bool Row(int y, unsigned char const* pixels, int channels);
    // The rows of an image from the top down (alpha or a mask as alpha).
    void Rows(wxImage const& image);
    // The reduced part: with alpha when some pixel of it is less than opaque;
    // rows that never came are black. The scan is done when every row came.
    wxImage Finish();
    // The part kept, in pixels of the reduced picture.
    wxRect const& GetPart() const { return m_part; }

private:
    void Scan(int y, unsigned char const* pixels, int channels);
    void Flush();

    int m_width;
    int m_height;
    int m_shift;
    wxRect m_part;
    SPictureScan* m_scan;
    bool m_topDown;
    wxImage m_image;
    // The sums of the band of rows being reduced, four a pixel of the part,
    // and how many rows they hold.
    std::vector<uint64_t> m_sums;
    int m_band;
    int m_bandRows;
    bool m_alpha;
    bool m_lessThanOpaque;
    long long m_rowsSeen;
};

} // namespace picture
} // namespace wxutil

#endif
