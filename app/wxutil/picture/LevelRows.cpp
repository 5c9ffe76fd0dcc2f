/*
 * Turns a stream of decoded rows into a reduced image, or a part of one, keeping one row of
 * running sums beside the result. The constructor settles the part and its buffers; then each row
 * goes through Row, which lets Scan look at it first and either copies it (shift 0) or adds it to
 * the sums. Flush turns the sums into one finished row when a row of another band arrives, and
 * Finish flushes the last band and gives the image away. Rows of one band must therefore come
 * together, and nothing may be fed after Finish. Rows feeds a picture that is already decoded
 * through the same path.
 */
#include "wxutil/picture/LevelRows.h"

#include <algorithm>
#include <cstring>

namespace wxutil {
namespace picture {

// The longer side decides. For 1000 x 300 the side goes 4, 8, 16, since 64 * 8 = 512 is still too
// short and 64 * 16 = 1024 covers it, which gives 63 columns and 19 rows.
int CoverCellSide(int width, int height) {
    int side = CoverMinCellSide;
    while (std::max(width, height) > CoverMaxCells * side) side *= 2;
    return side;
}

// Rounding up keeps a side of at least 1 from becoming 0: 1001 at shift 3 gives (1001 + 7) / 8 =
// 126. The sum is made in 64 bits, and the cap of 40 keeps the shift itself defined for large
// values.
wxSize ReducedSize(wxSize const& size, int shift) {
    if (shift <= 0) return size;
    long long const block = 1LL << std::min(shift, 40);
    return wxSize(static_cast<int>((size.x + block - 1) / block), static_cast<int>((size.y + block - 1) / block));
}

// Sides are raised to at least 1 and the shift held to 0 to 30, so that 1 << m_shift fits an int
// in the other methods.
CLevelRows::CLevelRows(int width, int height, int shift, wxRect const& part, SPictureScan* scan, bool topDown)
    : m_width(std::max(1, width)), m_height(std::max(1, height)), m_shift(std::max(0, std::min(shift, 30))),
      m_scan(scan), m_topDown(topDown), m_band(-1), m_bandRows(0), m_alpha(false), m_lessThanOpaque(false),
      m_rowsSeen(0) {
    wxSize const reduced = ReducedSize(wxSize(m_width, m_height), m_shift);
    wxRect const whole(wxPoint(0, 0), reduced);
    m_part = part.IsEmpty() ? whole : part.Intersect(whole);
    // A part wholly outside the picture becomes its top left pixel, so the image never has an
    // empty side.
    if (m_part.IsEmpty()) m_part = wxRect(0, 0, 1, 1);
    m_image.Create(m_part.width, m_part.height, true);
    if (m_shift > 0) m_sums.assign(static_cast<size_t>(m_part.width) * 4, 0);
    if (m_scan != nullptr) {
        *m_scan = SPictureScan();
        m_scan->side = CoverCellSide(m_width, m_height);
        m_scan->columns = (m_width + m_scan->side - 1) / m_scan->side;
        m_scan->rows = (m_height + m_scan->side - 1) / m_scan->side;
        // Cells start at 255 because Scan only lowers them; rows without alpha leave them so.
        m_scan->least.assign(static_cast<size_t>(m_scan->columns) * m_scan->rows, 255);
    }
}

void CLevelRows::Scan(int y, unsigned char const* pixels, int channels) {
    SPictureScan& scan = *m_scan;
    // Row counts a row after scanning it, so zero here means the first row to arrive, which is the
    // bottom one when rows come upwards.
    if (m_rowsSeen == 0) {
        std::memcpy(scan.colour, pixels, 3);
        scan.colour[3] = channels == 4 ? pixels[3] : 255;
    }
    if (scan.uniform) {
        for (int x = 0; x < m_width && scan.uniform; ++x) {
            unsigned char const* p = pixels + static_cast<size_t>(x) * channels;
            if (p[0] != scan.colour[0] || p[1] != scan.colour[1] || p[2] != scan.colour[2] ||
                (channels == 4 ? p[3] : 255) != scan.colour[3])
                scan.uniform = false;
        }
    }
    if (channels != 4) return;
    unsigned char* const cells = &scan.least[static_cast<size_t>(y / scan.side) * scan.columns];
    for (int column = 0; column < scan.columns; ++column) {
        // The last column of cells may be narrower than the others, so it ends at the picture's
        // width.
        int const right = std::min(m_width, (column + 1) * scan.side);
        unsigned char least = cells[column];
        for (int x = column * scan.side; x < right; ++x) least = std::min(least, pixels[4 * static_cast<size_t>(x) + 3]);
        cells[column] = least;
        if (least < 255) scan.alpha = true;
    }
}

// A row out of range, null or of another channel count is passed over without being counted, and
// the answer lets the caller go on.
bool CLevelRows::Row(int y, unsigned char const* pixels, int channels) {
    if (y < 0 || y >= m_height || pixels == nullptr || (channels != 3 && channels != 4)) return true;
    if (m_scan != nullptr) Scan(y, pixels, channels);
    ++m_rowsSeen;
    int const block = 1 << m_shift;
    // The part's bounds in source rows: a part at y 2 of height 3 at shift 2 takes rows 8 to 19,
    // so top is 8 and bottom 20.
    int const top = m_part.y * block;
    int const bottom = std::min(m_height, (m_part.y + m_part.height) * block);
    int const band = y >> m_shift;
    if (band >= m_part.y && band < m_part.y + m_part.height) {
        if (channels == 4 && !m_alpha) {
            m_image.SetAlpha();
            // Filled as opaque, because rows that came without alpha, or never come, write none of
            // their own.
            std::memset(m_image.GetAlpha(), 255, static_cast<size_t>(m_part.width) * m_part.height);
            m_alpha = true;
        }
        int const x0 = m_part.x * block;
        int const x1 = std::min(m_width, (m_part.x + m_part.width) * block);
        if (m_shift == 0) {
            size_t const row = static_cast<size_t>(band - m_part.y) * m_part.width;
            unsigned char* rgb = m_image.GetData() + 3 * row;
            unsigned char* alpha = m_alpha ? m_image.GetAlpha() + row : nullptr;
            unsigned char const* p = pixels + static_cast<size_t>(x0) * channels;
            if (channels == 3) {
                std::memcpy(rgb, p, 3 * static_cast<size_t>(x1 - x0));
            } else {
                for (int x = x0; x < x1; ++x, p += 4, rgb += 3) {
                    rgb[0] = p[0];
                    rgb[1] = p[1];
                    rgb[2] = p[2];
                    *alpha++ = p[3];
                    if (p[3] != 255) m_lessThanOpaque = true;
                }
            }
        } else {
            if (band != m_band) {
                // The sums hold a single band, so the previous one must be written out before this
                // row is added.
                Flush();
                m_band = band;
            }
            ++m_bandRows;
            uint64_t* sum = m_sums.data();
            unsigned char const* p = pixels + static_cast<size_t>(x0) * channels;
            for (int x = x0; x < x1; sum += 4) {
                int const start = x;
                int const end = std::min(x1, x + block);
                uint64_t r = 0, g = 0, b = 0, a = 0;
                if (channels == 3) {
                    for (; x < end; ++x, p += 3) {
                        r += p[0];
                        g += p[1];
                        b += p[2];
                    }
                    // Pixels without alpha count as opaque, so a band that mixes both kinds of row
                    // still gets a true mean.
                    a = 255u * static_cast<uint64_t>(end - start);
                } else {
                    for (; x < end; ++x, p += 4) {
                        r += p[0];
                        g += p[1];
                        b += p[2];
                        a += p[3];
                        if (p[3] != 255) m_lessThanOpaque = true;
                    }
                }
                sum[0] += r;
                sum[1] += g;
                sum[2] += b;
                sum[3] += a;
            }
        }
    }
    // A scan needs every row, even those beyond the part.
    if (m_scan != nullptr) return true;
    return m_topDown ? y + 1 < bottom : y > top;
}

void CLevelRows::Flush() {
    if (m_band < 0 || m_bandRows == 0) return;
    int const block = 1 << m_shift;
    size_t const row = static_cast<size_t>(m_band - m_part.y) * m_part.width;
    unsigned char* rgb = m_image.GetData() + 3 * row;
    unsigned char* alpha = m_alpha ? m_image.GetAlpha() + row : nullptr;
    uint64_t* sum = m_sums.data();
    // Whole blocks (all but those at the right and bottom edges) divide
    // by shifting.
    int const whole = m_bandRows == block ? std::max(0, std::min(m_part.width, m_width / block - m_part.x)) : 0;
    // A whole block holds 2^(2 * shift) pixels. Adding half of that first rounds to nearest: at
    // shift 1, samples 10, 11, 11 and 11 sum to 43, and (43 + 2) >> 2 gives 11 where plain
    // shifting gives 10.
    int const shift = 2 * m_shift;
    uint64_t const wholeHalf = (uint64_t(1) << shift) / 2;
    for (int column = 0; column < whole; ++column, sum += 4, rgb += 3) {
        rgb[0] = static_cast<unsigned char>((sum[0] + wholeHalf) >> shift);
        rgb[1] = static_cast<unsigned char>((sum[1] + wholeHalf) >> shift);
        rgb[2] = static_cast<unsigned char>((sum[2] + wholeHalf) >> shift);
        if (alpha != nullptr) *alpha++ = static_cast<unsigned char>((sum[3] + wholeHalf) >> shift);
        sum[0] = sum[1] = sum[2] = sum[3] = 0;
    }
    // Cut blocks are divided by the pixels they really received: with width 10 and shift 2, the
    // third column starts at 8 and has 2 columns, so 4 rows make a count of 8. A band short of
    // rows comes here for all its columns.
    for (int column = whole; column < m_part.width; ++column, sum += 4, rgb += 3) {
        int const x0 = (m_part.x + column) * block;
        int const columns = std::max(1, std::min(m_width, x0 + block) - x0);
        uint64_t const count = static_cast<uint64_t>(columns) * static_cast<uint64_t>(m_bandRows);
        uint64_t const half = count / 2;
        rgb[0] = static_cast<unsigned char>((sum[0] + half) / count);
        rgb[1] = static_cast<unsigned char>((sum[1] + half) / count);
        rgb[2] = static_cast<unsigned char>((sum[2] + half) / count);
        if (alpha != nullptr) *alpha++ = static_cast<unsigned char>((sum[3] + half) / count);
        sum[0] = sum[1] = sum[2] = sum[3] = 0;
    }
    m_bandRows = 0;
    m_band = -1;
}

// Row reads m_width pixels from each pointer, so the image must be as wide as the picture the
// constructor was told of. The object must also be set to top down, or without a scan row 0 would
// already end the loop.
void CLevelRows::Rows(wxImage const& image) {
    if (!image.IsOk()) return;
    int const width = image.GetWidth();
    bool const alpha = image.HasAlpha() || image.HasMask();
    int const channels = alpha ? 4 : 3;
    std::vector<unsigned char> row(static_cast<size_t>(width) * channels);
    unsigned char mask[3] = {0, 0, 0};
    if (image.HasMask()) {
        mask[0] = image.GetMaskRed();
        mask[1] = image.GetMaskGreen();
        mask[2] = image.GetMaskBlue();
    }
    for (int y = 0; y < image.GetHeight(); ++y) {
        unsigned char const* rgb = image.GetData() + static_cast<size_t>(y) * width * 3;
        unsigned char const* a = image.HasAlpha() ? image.GetAlpha() + static_cast<size_t>(y) * width : nullptr;
        unsigned char const* p = rgb;
        if (alpha) {
            for (int x = 0; x < width; ++x, p += 3) {
                unsigned char* out = &row[4 * static_cast<size_t>(x)];
                out[0] = p[0];
                out[1] = p[1];
                out[2] = p[2];
                out[3] = a != nullptr ? a[x] : 255;
                // The mask wins over the image's own alpha.
                if (image.HasMask() && p[0] == mask[0] && p[1] == mask[1] && p[2] == mask[2]) out[3] = 0;
            }
            p = row.data();
        }
        if (!Row(y, p, channels)) break;
    }
}

wxImage CLevelRows::Finish() {
    Flush();
    // Rows are counted, not told apart, so this relies on each one coming once.
    if (m_scan != nullptr) m_scan->done = m_rowsSeen >= m_height;
    if (m_alpha && !m_lessThanOpaque) m_image.ClearAlpha();
    wxImage done = m_image;
    // wxImage shares its pixels by reference count; dropping the member leaves the caller's image
    // as the only holder here.
    m_image = wxImage();
    return done;
}

} // namespace picture
} // namespace wxutil
