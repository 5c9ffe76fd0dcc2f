/*
 * Works out what a picture hides beneath it, from the least alpha found in each square cell of a
 * grid. Either constructor fills the finest grid, one from a bitmap's pixels and the other from a
 * scan already made, and MakeGrids then derives the coarser ones from it. GetBands turns a grid
 * into rectangles by alpha when first asked for that grid, and keeps them. Pixels that cannot be
 * read count as alpha 0, so that the picture is taken to hide less rather than more.
 */
#include "graphics/pictures/PictureCover.h"

#include <algorithm>
#include <cstring>

#include <wx/bitmap.h>
#include <wx/rawbmp.h>
#include <wx/region.h>

#include "wxutil/picture/LevelRows.h"

namespace graphics {

namespace {

// The alphas the areas of a grid are made for, most first. Under 85 a stack
// of any depth lets what lies beneath it change what shows by 3 steps or more
// (see PaintCover), so that such cells are no cover.
int const bandAlphas[] = {255, 192, 128, 85};

// An area of more rectangles is left out: every element showing the picture
// adds them to what covers the part drawn.
size_t const maxBandRects = 48;

} // namespace

CPictureCover::CPictureCover(wxBitmap& picture)
    : m_width(std::max(1, picture.GetWidth())), m_height(std::max(1, picture.GetHeight())), m_leastAlpha(255),
      m_uniform(false), m_colour{0, 0, 0, 0} {
    int const side = wxutil::picture::CoverCellSide(m_width, m_height);
    // Rounded up, so that a partial cell at the right or bottom edge counts too: with a side of 8,
    // a width of 100 gives 13 columns, the last 4 pixels wide.
    SGrid finest{side, (m_width + side - 1) / side, (m_height + side - 1) / side, {}, false, {}};
    finest.least.assign(static_cast<size_t>(finest.columns) * finest.rows, 255);
    // The mask itself is not read: a masked picture hides nothing. One with neither mask nor alpha
    // keeps the 255 set above, and is not reported as uniform even where it is of one colour.
    if (picture.GetMask() != nullptr) {
        std::fill(finest.least.begin(), finest.least.end(), 0);
    } else if (picture.HasAlpha()) {
        // Read where the pixels lie; a form the raw access does not give
        // counts as letting everything through.
        wxAlphaPixelData data(picture);
        if (!data || data.GetWidth() != m_width || data.GetHeight() != m_height) {
            std::fill(finest.least.begin(), finest.least.end(), 0);
        } else {
            wxAlphaPixelData::Iterator row(data);
            unsigned char const* const start = reinterpret_cast<unsigned char const*>(row.m_ptr);
            // The alpha's place within a pixel is measured from the iterator, as the order of the
            // channels differs by platform; the loops below then read plain bytes.
            size_t const alphaAt = static_cast<size_t>(&row.Alpha() - reinterpret_cast<unsigned char*>(row.m_ptr));
            size_t const pixelBytes = wxAlphaPixelFormat::SizePixel;
            m_colour[0] = row.Red();
            m_colour[1] = row.Green();
            m_colour[2] = row.Blue();
            m_colour[3] = row.Alpha();
            // A row of the first pixel, to find whether every row is one.
            std::vector<unsigned char> firstRow(pixelBytes * m_width);
            for (int x = 0; x < m_width; ++x) std::memcpy(&firstRow[pixelBytes * x], start, pixelBytes);
            bool uniform = true;
            for (int y = 0; y < m_height; ++y, row.OffsetY(data, 1)) {
                unsigned char const* const pixels = reinterpret_cast<unsigned char const*>(row.m_ptr);
                if (uniform && std::memcmp(pixels, firstRow.data(), firstRow.size()) != 0) uniform = false;
                unsigned char* const cells = &finest.least[static_cast<size_t>(y / side) * finest.columns];
                for (int column = 0; column < finest.columns; ++column) {
                    int const right = std::min(m_width, (column + 1) * side);
                    // Goes on from what the rows of pixels above left in this cell, as side rows
                    // share one row of cells.
                    unsigned char least = cells[column];
                    for (int x = column * side; x < right; ++x)
                        least = std::min(least, pixels[pixelBytes * x + alphaAt]);
                    cells[column] = least;
                }
            }
            m_uniform = uniform;
        }
    }
    MakeGrids(finest);
}

CPictureCover::CPictureCover(wxSize const& size, wxutil::picture::SPictureScan const& scan)
    : m_width(std::max(1, size.x)), m_height(std::max(1, size.y)), m_leastAlpha(255), m_uniform(false),
      m_colour{0, 0, 0, 0} {
    int const side = wxutil::picture::CoverCellSide(m_width, m_height);
    SGrid finest{side, (m_width + side - 1) / side, (m_height + side - 1) / side, {}, false, {}};
    // A scan that is unfinished or was made for another grid would put its alphas at the wrong
    // cells, so it is dropped whole and the picture hides nothing.
    bool const fits = scan.done && scan.side == side && scan.columns == finest.columns && scan.rows == finest.rows &&
                      scan.least.size() == static_cast<size_t>(finest.columns) * finest.rows;
    if (fits) {
        finest.least = scan.least;
        // One colour is looked for where there is alpha, as with a bitmap.
        m_uniform = scan.alpha && scan.uniform;
        std::memcpy(m_colour, scan.colour, 4);
    } else {
        finest.least.assign(static_cast<size_t>(finest.columns) * finest.rows, 0);
    }
    MakeGrids(finest);
}

void CPictureCover::MakeGrids(SGrid finest) {
    m_leastAlpha = *std::min_element(finest.least.begin(), finest.least.end());
    m_grids.push_back(finest);
    // Each coarser grid: the least of four cells.
    while (m_grids.back().columns > 1 || m_grids.back().rows > 1) {
        // A reference into m_grids, so coarse is added only after its last use: growing m_grids
        // may move its elements.
        SGrid const& fine = m_grids.back();
        SGrid coarse{2 * fine.side, (fine.columns + 1) / 2, (fine.rows + 1) / 2, {}, false, {}};
        coarse.least.assign(static_cast<size_t>(coarse.columns) * coarse.rows, 255);
        for (int y = 0; y < fine.rows; ++y) {
            for (int x = 0; x < fine.columns; ++x) {
                unsigned char& least = coarse.least[static_cast<size_t>(y / 2) * coarse.columns + x / 2];
                // Taking the least means that a coarse cell never claims more than its weakest
                // part. With an odd count the last cell stands alone: 5 columns become 3, then 2,
                // then 1.
                least = std::min(least, fine.least[static_cast<size_t>(y) * fine.columns + x]);
            }
        }
        m_grids.push_back(coarse);
    }
}

bool CPictureCover::IsUniform(unsigned char rgba[4]) const {
    if (!m_uniform) return false;
    std::memcpy(rgba, m_colour, 4);
    return true;
}

int CPictureCover::GetCellSide(int grid) const {
    return m_grids[static_cast<size_t>(grid)].side;
}

std::vector<SCoverBand> const& CPictureCover::GetBands(int grid) {
    SGrid& made = m_grids[static_cast<size_t>(grid)];
    // Made on first use, as the work is wasted for grids that no paint asks for; later calls
    // return the same list.
    if (!made.made) {
        MakeBands(made);
        made.made = true;
    }
    return made.bands;
}

void CPictureCover::MakeBands(SGrid& grid) const {
    int const columns = grid.columns;
    int const rows = grid.rows;
    auto const at = [columns](int x, int y) { return static_cast<size_t>(y) * columns + x; };
    // Each cell's alpha where its neighbours have less.
    std::vector<unsigned char> eroded(grid.least.size());
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            unsigned char least = 255;
            // Neighbours outside the picture are left out, so cells at its border are not weakened
            // by lying there.
            for (int ny = std::max(0, y - 1); ny <= std::min(rows - 1, y + 1); ++ny)
                for (int nx = std::max(0, x - 1); nx <= std::min(columns - 1, x + 1); ++nx)
                    least = std::min(least, grid.least[at(nx, ny)]);
            eroded[at(x, y)] = least;
        }
    }
    size_t lastCount = 0;
    for (int const alpha : bandAlphas) {
        size_t count = 0;
        int least = 255;
        for (unsigned char const cell : eroded) {
            if (cell < alpha) continue;
            ++count;
            // The band carries the least alpha really found among its cells, which may be above
            // its threshold.
            least = std::min<int>(least, cell);
        }
        // The same cells as the band of more alpha: nothing more.
        if (count == 0 || count == lastCount) continue;
        lastCount = count;
        wxRegion region;
        for (int y = 0; y < rows; ++y) {
            int const top = y * grid.side;
            int const bottom = std::min(m_height, top + grid.side);
            for (int x = 0; x < columns;) {
                if (eroded[at(x, y)] < alpha) {
                    ++x;
                    continue;
                }
                int end = x;
                while (end < columns && eroded[at(end, y)] >= alpha) ++end;
                int const left = x * grid.side;
                int const right = std::min(m_width, end * grid.side);
                region.Union(wxRect(left, top, right - left, bottom - top));
                x = end;
            }
        }
        SCoverBand band{least, {}};
        // Stops at one rectangle over the maximum, which is enough for the test below to drop the
        // band.
        for (wxRegionIterator part(region); part && band.rects.size() <= maxBandRects; ++part)
            band.rects.push_back(part.GetRect());
        if (band.rects.size() <= maxBandRects) grid.bands.push_back(band);
    }
}

} // namespace graphics
