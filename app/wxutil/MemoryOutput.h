// A stream that keeps in memory what is written to it.
#ifndef WXUTIL_MEMORYOUTPUT_H
#define WXUTIL_MEMORYOUTPUT_H

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <wx/stream.h>

namespace wxutil {

// The bytes written, seekable within them as wxMemoryOutputStream is (a zip
// stream seeks back to complete each entry's header, and writes the same
// bytes into either), kept in pieces of a fixed size: wxMemoryOutputStream
// grows its room by each write's bytes, so that a file of many entries made
// in it took time that grew with the square of its size, and room that
// doubles is copied and touched anew at each doubling.
class CGrowingOutputStream : public wxOutputStream {
public:
    explicit CGrowingOutputStream(size_t piece = 1 << 20);

    bool IsSeekable() const override { return true; }
    wxFileOffset GetLength() const override { return static_cast<wxFileOffset>(m_size); }

    // Hands the bytes to `take` in order, in the stream's pieces; false as
    // soon as `take` answers false.
    bool ForEachPiece(std::function<bool(char const* data, size_t size)> const& take) const;
    // The bytes in one string; the stream is empty afterwards.
    std::string TakeBytes();
    // Copies the bytes from `at` on, as many as there are up to `size`; how
    // many it copied.
    size_t ReadAt(size_t at, void* out, size_t size) const;

protected:
    // At the position: over what is there, and beyond it.
    size_t OnSysWrite(void const* buffer, size_t size) override;
    // Within the bytes written; elsewhere wxInvalidOffset.
    wxFileOffset OnSysSeek(wxFileOffset pos, wxSeekMode mode) override;
    wxFileOffset OnSysTell() const override { return static_cast<wxFileOffset>(m_position); }

private:
    size_t m_piece;
    // Each full but the last.
    std::vector<std::string> m_pieces;
    size_t m_size = 0;
    size_t m_position = 0;
};

} // namespace wxutil

#endif
