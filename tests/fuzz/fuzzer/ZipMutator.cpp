// The fuzzers' mutation of zip files (projects, templates, themes, the
// clipboard's documents, update archives): half of the time one entry is
// unpacked, its bytes mutated and the archive written again with its sums
// made anew, so that the readers behind the checksum check see changed XML
// and pictures; otherwise, and for any other input, the bytes as they are.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/zipstrm.h>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

struct SEntry {
    std::unique_ptr<wxZipEntry> entry;
    std::vector<uint8_t> bytes;
};

bool Unpack(uint8_t const* data, size_t size, std::vector<SEntry>& entries) {
    wxMemoryInputStream in(data, size);
    wxZipInputStream zip(in);
    while (wxZipEntry* next = zip.GetNextEntry()) {
        SEntry entry;
        entry.entry.reset(next);
        uint8_t buffer[16384];
        while (zip.Read(buffer, sizeof buffer).LastRead() > 0)
            entry.bytes.insert(entry.bytes.end(), buffer, buffer + zip.LastRead());
        if (entry.bytes.size() > (1u << 20)) return false;
        entries.push_back(std::move(entry));
    }
    return !entries.empty();
}

// The archive written again, each entry by its method; empty on failure.
std::string Pack(std::vector<SEntry> const& entries) {
    wxMemoryOutputStream out;
    {
        wxZipOutputStream zip(out, 6);
        for (SEntry const& entry : entries) {
            auto* copy = new wxZipEntry(entry.entry->GetInternalName());
            copy->SetMethod(entry.entry->GetMethod() == wxZIP_METHOD_STORE ? wxZIP_METHOD_STORE
                                                                             : wxZIP_METHOD_DEFLATE);
            if (!zip.PutNextEntry(copy)) return std::string();
            if (!entry.bytes.empty()) zip.Write(entry.bytes.data(), entry.bytes.size());
        }
        if (!zip.Close()) return std::string();
    }
    std::string bytes(static_cast<size_t>(out.GetLength()), '\0');
    if (!bytes.empty()) out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

} // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    if (size < 4 || std::memcmp(data, "PK\3\4", 4) != 0 || seed % 2 == 0) return LLVMFuzzerMutate(data, size, maxSize);
    wxLogNull quiet;
    std::vector<SEntry> entries;
    if (!Unpack(data, size, entries)) return LLVMFuzzerMutate(data, size, maxSize);
    std::vector<uint8_t>& chosen = entries[(seed / 2) % entries.size()].bytes;
    if (chosen.empty()) chosen.push_back(' ');
    size_t const room = chosen.size() + 4096;
    chosen.resize(room);
    chosen.resize(LLVMFuzzerMutate(chosen.data(), room - 4096, room));
    std::string const packed = Pack(entries);
    if (packed.empty() || packed.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, packed.data(), packed.size());
    return packed.size();
}
