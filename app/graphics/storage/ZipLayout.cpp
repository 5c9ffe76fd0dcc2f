#include "graphics/storage/ZipLayout.h"

#include <algorithm>

#include <wx/log.h>
#include <wx/stream.h>

namespace graphics {

namespace {

uint32_t const LocalMagic = 0x04034b50;
uint32_t const CentralMagic = 0x02014b50;
uint32_t const EndMagic = 0x06054b50;
uint32_t const Zip64EndMagic = 0x06064b50;
uint32_t const Zip64LocatorMagic = 0x07064b50;
uint64_t const LocalSize = 30;
uint64_t const CentralSize = 46;
uint64_t const EndSize = 22;
uint64_t const LocatorSize = 20;
uint64_t const Zip64EndSize = 56;
uint32_t const DescriptorMagic = 0x08074b50;
// The longest data descriptor that follows an entry's data: its signature,
// the checksum and two sizes of 8 bytes.
uint64_t const LongestDescriptor = 24;
uint16_t const SumsFollow = 0x0008;
uint16_t const Zip64Extra = 0x0001;

uint16_t U16(unsigned char const* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t U32(unsigned char const* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

uint64_t U64(unsigned char const* p) {
    return static_cast<uint64_t>(U32(p)) | (static_cast<uint64_t>(U32(p + 4)) << 32);
}

// Reads exact ranges of the archive.
class CBytes {
public:
    CBytes(wxInputStream& in, uint64_t length) : m_in(in), m_length(length) {}

    uint64_t Length() const { return m_length; }

    bool Read(uint64_t at, size_t size, std::vector<unsigned char>& bytes) {
        bytes.clear();
        if (at > m_length || size > m_length - at) return false;
        bytes.resize(size);
        if (size == 0) return true;
        m_in.Reset();
        if (m_in.SeekI(static_cast<wxFileOffset>(at)) != static_cast<wxFileOffset>(at)) return false;
        m_in.Read(bytes.data(), size);
        return m_in.LastRead() == size;
    }

    bool MagicAt(uint64_t at, uint32_t magic) {
        std::vector<unsigned char> bytes;
        return Read(at, 4, bytes) && U32(bytes.data()) == magic;
    }

private:
    wxInputStream& m_in;
    uint64_t m_length;
};

// An entry's name for a message: its printable ASCII, the rest as "?".
wxString Shown(std::string const& name) {
    wxString shown;
    for (size_t i = 0; i < name.size() && i < 100; ++i) {
        char const c = name[i];
        shown += c >= 0x20 && c < 0x7F ? c : '?';
    }
    return "\"" + shown + "\"";
}

wxString const BrokenDirectory = "the zip directory is damaged";

// The sizes and offset of a zip64 extra field, for each that the fixed
// field leaves at its largest value (in this order); false when missing.
bool ReadZip64(unsigned char const* extra, size_t length, uint64_t* size, uint64_t* compressed, uint64_t* offset) {
    for (size_t at = 0; at + 4 <= length;) {
        uint16_t const id = U16(extra + at);
        size_t const data = U16(extra + at + 2);
        if (at + 4 + data > length) return false;
        if (id == Zip64Extra) {
            size_t used = 0;
            for (uint64_t* field : {size, compressed, offset}) {
                if (field == nullptr || *field != 0xFFFFFFFFu) continue;
                if (used + 8 > data) return false;
                *field = U64(extra + at + 4 + used);
                used += 8;
            }
            return true;
        }
        at += 4 + data;
    }
    return size == nullptr && compressed == nullptr && offset == nullptr;
}

// The position of the end record as the zip reader finds it: at the very
// end, else the last one before, up to the longest comment away.
bool FindEnd(CBytes& bytes, uint64_t& end) {
    uint64_t const length = bytes.Length();
    if (bytes.MagicAt(length - EndSize, EndMagic)) {
        end = length - EndSize;
        return true;
    }
    uint64_t const last = length - 19;
    uint64_t const first = length - 18 > 65535 ? length - 18 - 65535 : 0;
    std::vector<unsigned char> tail;
    if (!bytes.Read(first, static_cast<size_t>(length - first), tail)) return false;
    for (uint64_t at = last + 1; at-- > first;) {
        if (at + 4 <= length && U32(tail.data() + (at - first)) == EndMagic) {
            end = at;
            return true;
        }
    }
    return false;
}

// The length of the data descriptor at the start of `bytes` that gives the
// directory's checksum and sizes, in any of its forms (with or without its
// signature, sizes of 4 or 8 bytes); 0 when none does.
uint64_t DescriptorLength(std::vector<unsigned char> const& bytes, SZipPlace const& place) {
    for (uint64_t const magic : {4u, 0u}) {
        if (magic != 0 && (bytes.size() < 4 || U32(bytes.data()) != DescriptorMagic)) continue;
        unsigned char const* p = bytes.data() + magic;
        size_t const left = bytes.size() - magic;
        if (left >= 12 && U32(p) == place.crc && U32(p + 4) == place.compressedSize && U32(p + 8) == place.size)
            return magic + 12;
        if (left >= 20 && U32(p) == place.crc && U64(p + 4) == place.compressedSize && U64(p + 12) == place.size)
            return magic + 20;
    }
    return 0;
}

// The local header at the entry's offset against what the directory says;
// with the sums after the data, the data descriptor too.
wxString CheckLocal(CBytes& bytes, SZipPlace& place, uint64_t directory, uint64_t& dataEnd) {
    // Made only when it is given: each entry's check would make it.
    auto const mismatch = [&place] { return "the entry " + Shown(place.name) + " does not match the zip directory"; };
    std::vector<unsigned char> header;
    if (place.offset > directory || directory - place.offset < LocalSize ||
        !bytes.Read(place.offset, LocalSize, header))
        return mismatch();
    unsigned char const* p = header.data();
    uint16_t const localFlags = U16(p + 6);
    uint16_t const nameLength = U16(p + 26);
    uint16_t const extraLength = U16(p + 28);
    if (U32(p) != LocalMagic || U16(p + 8) != place.method ||
        directory - place.offset - LocalSize < static_cast<uint64_t>(nameLength) + extraLength)
        return mismatch();
    uint64_t const start = place.offset + LocalSize + nameLength + extraLength;
    std::vector<unsigned char> rest;
    if (!bytes.Read(place.offset + LocalSize, nameLength + static_cast<size_t>(extraLength), rest) ||
        std::string(rest.begin(), rest.begin() + nameLength) != place.name)
        return mismatch();
    uint32_t const crc = U32(p + 14);
    uint64_t compressed = U32(p + 18);
    uint64_t size = U32(p + 22);
    if ((compressed == 0xFFFFFFFFu || size == 0xFFFFFFFFu) &&
        !ReadZip64(rest.data() + nameLength, extraLength, &size, &compressed, nullptr))
        return mismatch();
    // With the sums after the data, the header may leave any of them 0 (a
    // writer to a pipe fills in what it knows before the data).
    bool const follow = (localFlags & SumsFollow) != 0;
    auto agrees = [follow](uint64_t local, uint64_t central) { return local == central || (follow && local == 0); };
    if (!agrees(crc, place.crc) || !agrees(compressed, place.compressedSize) || !agrees(size, place.size))
        return mismatch();
    if (place.compressedSize > directory - start)
        return "the entry " + Shown(place.name) + " runs into the zip directory";
    uint64_t const data = start + place.compressedSize;
    uint64_t tail = 0;
    if (follow) {
        // The reader checks the data against the descriptor: it must give
        // what the directory gives.
        std::vector<unsigned char> descriptor;
        if (!bytes.Read(data, static_cast<size_t>(std::min(LongestDescriptor, directory - data)), descriptor))
            return mismatch();
        tail = DescriptorLength(descriptor, place);
        if (tail == 0) return mismatch();
    }
    dataEnd = data + tail;
    place.dataOffset = start;
    place.flags = localFlags;
    return wxString();
}

// CheckZipLayout's work; the entries are those read so far when it fails.
wxString Check(wxInputStream& archive, std::vector<SZipPlace>& entries, uint64_t& unclaimed) {
    archive.Reset();
    wxFileOffset length = archive.GetLength();
    if (length == wxInvalidOffset) length = archive.SeekI(0, wxFromEnd);
    if (length == wxInvalidOffset || length < static_cast<wxFileOffset>(EndSize)) return wxString();
    CBytes bytes(archive, static_cast<uint64_t>(length));
    std::vector<unsigned char> record;

    uint64_t endAt = 0;
    if (!FindEnd(bytes, endAt)) {
        // Entries with no directory after them: an archive cut short.
        if (bytes.MagicAt(0, LocalMagic)) return "it ends before its zip directory";
        return wxString();
    }
    if (!bytes.Read(endAt, EndSize, record)) return BrokenDirectory;
    uint64_t disk = U16(record.data() + 4), directoryDisk = U16(record.data() + 6);
    uint64_t here = U16(record.data() + 8), total = U16(record.data() + 10);
    uint64_t directorySize = U32(record.data() + 12), directoryOffset = U32(record.data() + 16);
    uint64_t directoryEnd = endAt;
    if (here == 0xFFFF || total == 0xFFFF || directorySize == 0xFFFFFFFFu || directoryOffset == 0xFFFFFFFFu) {
        if (endAt < LocatorSize || !bytes.Read(endAt - LocatorSize, LocatorSize, record) ||
            U32(record.data()) != Zip64LocatorMagic)
            return BrokenDirectory;
        uint64_t const at = U64(record.data() + 8);
        if (!bytes.Read(at, Zip64EndSize, record) || U32(record.data()) != Zip64EndMagic) return BrokenDirectory;
        disk = U32(record.data() + 16);
        directoryDisk = U32(record.data() + 20);
        here = U64(record.data() + 24);
        total = U64(record.data() + 32);
        directorySize = U64(record.data() + 40);
        directoryOffset = U64(record.data() + 48);
        directoryEnd = at;
    }
    if (disk != 0 || directoryDisk != 0 || here != total) return "it is one part of a zip archive split into several";
    if (total == 0) return wxString();
    // The directory where the end record says, else right before the end
    // record: the archive then follows other data, and every offset moves.
    uint64_t directory = directoryOffset;
    if (!bytes.MagicAt(directoryOffset, CentralMagic)) {
        if (directorySize > directoryEnd || !bytes.MagicAt(directoryEnd - directorySize, CentralMagic))
            return "its zip directory is missing";
        directory = directoryEnd - directorySize;
    }
    // Each offset moves by what the directory moved, forwards or backwards,
    // and must stay inside the file: no sum of offsets may wrap.
    bool const forwards = directory >= directoryOffset;
    uint64_t const moved = forwards ? directory - directoryOffset : directoryOffset - directory;
    if (directory > directoryEnd || directorySize > directoryEnd - directory || total > directorySize / CentralSize)
        return BrokenDirectory;
    std::vector<unsigned char> list;
    if (!bytes.Read(directory, static_cast<size_t>(directorySize), list)) return BrokenDirectory;

    size_t at = 0;
    for (uint64_t i = 0; i < total; ++i) {
        if (list.size() - at < CentralSize || U32(list.data() + at) != CentralMagic) return BrokenDirectory;
        unsigned char const* p = list.data() + at;
        size_t const nameLength = U16(p + 28), extraLength = U16(p + 30), commentLength = U16(p + 32);
        if (list.size() - at - CentralSize < nameLength + extraLength + commentLength) return BrokenDirectory;
        SZipPlace place;
        place.name.assign(reinterpret_cast<char const*>(p + CentralSize), nameLength);
        place.method = U16(p + 10);
        place.crc = U32(p + 16);
        place.compressedSize = U32(p + 20);
        place.size = U32(p + 24);
        uint64_t offset = U32(p + 42);
        if ((place.size == 0xFFFFFFFFu || place.compressedSize == 0xFFFFFFFFu || offset == 0xFFFFFFFFu) &&
            !ReadZip64(p + CentralSize + nameLength, extraLength, &place.size, &place.compressedSize, &offset))
            return BrokenDirectory;
        if (forwards ? offset >= bytes.Length() - moved : offset < moved)
            return "the entry " + Shown(place.name) + " lies outside the zip archive";
        place.offset = forwards ? offset + moved : offset - moved;
        if (place.offset >= bytes.Length()) return "the entry " + Shown(place.name) + " lies outside the zip archive";
        entries.push_back(place);
        at += CentralSize + nameLength + extraLength + commentLength;
    }
    // What lies after the last entry up to the end record belongs to none.
    unclaimed = directoryEnd - directory - at;

    // Each entry's header agrees, and the entries lie one after the other.
    std::vector<std::pair<uint64_t, uint64_t>> spans;
    for (size_t i = 0; i < entries.size(); ++i) {
        uint64_t end = 0;
        wxString const why = CheckLocal(bytes, entries[i], directory, end);
        if (!why.empty()) return why;
        spans.emplace_back(entries[i].offset, end);
    }
    std::vector<size_t> order(entries.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&spans](size_t a, size_t b) { return spans[a].first < spans[b].first; });
    for (size_t i = 1; i < order.size(); ++i) {
        if (spans[order[i]].first < spans[order[i - 1]].second)
            return "the entry " + Shown(entries[order[i]].name) + " lies over another one";
    }
    return wxString();
}

} // namespace

wxString CheckZipLayout(wxInputStream& archive, std::vector<SZipPlace>& entries, uint64_t* unclaimed) {
    entries.clear();
    uint64_t between = 0;
    if (unclaimed != nullptr) *unclaimed = 0;
    wxLogNull quiet;
    if (!archive.IsSeekable()) return wxString();
    wxString const why = Check(archive, entries, between);
    if (!why.empty()) entries.clear();
    if (why.empty() && unclaimed != nullptr) *unclaimed = between;
    archive.Reset();
    return why;
}

} // namespace graphics
