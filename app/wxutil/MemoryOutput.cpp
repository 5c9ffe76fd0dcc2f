#include "wxutil/MemoryOutput.h"

#include <algorithm>
#include <cstring>

namespace wxutil {

CGrowingOutputStream::CGrowingOutputStream(size_t piece) : m_piece(std::max<size_t>(piece, 1)) {}

bool CGrowingOutputStream::ForEachPiece(std::function<bool(char const* data, size_t size)> const& take) const {
    for (std::string const& piece : m_pieces) {
        if (!piece.empty() && !take(piece.data(), piece.size())) return false;
    }
    return true;
}

std::string CGrowingOutputStream::TakeBytes() {
    std::string bytes;
    bytes.reserve(m_size);
    for (std::string const& piece : m_pieces) bytes += piece;
    m_pieces.clear();
    m_size = 0;
    m_position = 0;
    return bytes;
}

size_t CGrowingOutputStream::ReadAt(size_t at, void* out, size_t size) const {
    char* to = static_cast<char*>(out);
    size_t copied = 0;
    while (copied < size && at < m_size) {
        std::string const& piece = m_pieces[at / m_piece];
        size_t const offset = at % m_piece;
        if (offset >= piece.size()) break;
        size_t const count = std::min(size - copied, piece.size() - offset);
        std::memcpy(to + copied, piece.data() + offset, count);
        copied += count;
        at += count;
    }
    return copied;
}

size_t CGrowingOutputStream::OnSysWrite(void const* buffer, size_t size) {
    char const* in = static_cast<char const*>(buffer);
    size_t left = size;
    while (left > 0) {
        size_t const index = m_position / m_piece;
        size_t const offset = m_position % m_piece;
        if (index == m_pieces.size()) {
            m_pieces.emplace_back();
            m_pieces.back().reserve(m_piece);
        }
        std::string& piece = m_pieces[index];
        size_t const count = std::min(left, m_piece - offset);
        // The position is never past the bytes written: over them, then on.
        size_t const over = std::min(count, piece.size() - offset);
        if (over > 0) std::memcpy(&piece[offset], in, over);
        if (over < count) piece.append(in + over, count - over);
        in += count;
        left -= count;
        m_position += count;
    }
    m_size = std::max(m_size, m_position);
    return size;
}

wxFileOffset CGrowingOutputStream::OnSysSeek(wxFileOffset pos, wxSeekMode mode) {
    wxFileOffset target = pos;
    if (mode == wxFromCurrent) target = static_cast<wxFileOffset>(m_position) + pos;
    else if (mode == wxFromEnd) target = static_cast<wxFileOffset>(m_size) + pos;
    if (target < 0 || target > static_cast<wxFileOffset>(m_size)) return wxInvalidOffset;
    m_position = static_cast<size_t>(target);
    return target;
}

} // namespace wxutil
