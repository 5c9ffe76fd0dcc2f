// What a picture hides of what lies beneath it, cell by cell: the least alpha
// of the pixels of each cell of a grid over the picture, read once from the
// picture itself (its halved levels are rounded means, which say nothing
// exact about the least), and the areas of cells that cover with at least
// some alpha, for grids of every coarseness down to one cell. An area leaves
// out the cells within one cell of a cell of less alpha, so that a picture
// drawn smoothed over it from a level or copy whose pixels are smaller than
// a cell still covers it with that alpha. GUI thread only.
#ifndef GRAPHICS_PICTURES_PICTURECOVER_H
#define GRAPHICS_PICTURES_PICTURECOVER_H

#include <cstdint>
#include <vector>

#include <wx/gdicmn.h>

class wxBitmap;

namespace wxutil::picture {
struct SPictureScan;
}

namespace graphics {

// Cells of at least that alpha, as rectangles of the picture's pixels.
struct SCoverBand {
    int alpha;
    std::vector<wxRect> rects;
};

class CPictureCover {
public:
    // Reads the picture's pixels (a picture without alpha covers with 255,
    // one with a mask or whose pixels the raw access does not give with 0).
    explicit CPictureCover(wxBitmap& picture);
    // Of a picture of that size, from a pass over its pixels (one that was
    // not done covers nothing).
    CPictureCover(wxSize const& size, wxutil::picture::SPictureScan const& scan);

    int GetLeastAlpha() const { return m_leastAlpha; }
    // Every pixel the same colour with the same alpha (a picture with
    // alpha): true, and that colour as red, green, blue and alpha.
    bool IsUniform(unsigned char rgba[4]) const;
    // Grid 0 is the finest (cells of at least 4 pixels, at most 64 cells a
    // side); each next one has cells of twice the side; the last one cell.
    int GetGridCount() const { return static_cast<int>(m_grids.size()); }
    // The side of a cell of the grid, in pixels of the picture.
    int GetCellSide(int grid) const;
    // The areas of the grid's cells that cover with at least 85, 128, 192
    // and 255, each with the least alpha of its cells, where they differ
    // (an area of more than a few dozen rectangles is left out). Made once.
    std::vector<SCoverBand> const& GetBands(int grid);

private:
    struct SGrid {
        int side;
        int columns;
        int rows;
        std::vector<unsigned char> least;
        bool made;
        std::vector<SCoverBand> bands;
    };

    void MakeBands(SGrid& grid) const;
    // The coarser grids of the finest one, whose cells are set.
    void MakeGrids(SGrid finest);

    int m_width;
    int m_height;
    int m_leastAlpha;
    bool m_uniform;
    unsigned char m_colour[4];
    std::vector<SGrid> m_grids;
};

} // namespace graphics

#endif
