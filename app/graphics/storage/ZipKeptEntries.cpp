// The entries that the zip stores keep whole for what a later version wrote.
#include <utility>
#include <vector>

#include <wx/log.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>
#include <zlib.h>

#include "graphics/storage/KeptXml.h"
#include "graphics/storage/ZipResources.h"
#include "wxutil/WXString.h"

namespace graphics {

namespace {

// As for every entry read: one declaring more reads as missing.
long long const keptEntryMostBytes = 256LL * 1024 * 1024;

} // namespace

// Gives the same object for every asking, keyed by the directory entry. The first asking inflates
// the entry once to check it, then takes its compressed bytes.
KeptEntryRef CZipCatalogue::KeepEntry(wxString const& name) {
    if (name.empty()) return nullptr;
    wxZipEntry* entry = FindEntry(name);
    if (entry == nullptr || entry->IsDir() || entry->GetInternalName() == m_mainEntry ||
        entry->GetSize() > keptEntryMostBytes)
        return nullptr;
    auto const found = m_keptEntries.find(entry);
    if (found != m_keptEntries.end()) return found->second;
    // The slot goes in as null before anything is read. Each failing return below leaves it so,
    // and a later asking gets that null from the lookup above without reading again.
    KeptEntryRef& kept = m_keptEntries[entry];
    if (!OpenEntry(entry)) return nullptr;
    // Read through once in pieces, never held inflated: its length and
    // checksum as the reader and the checked directory give them.
    auto const sums = m_sums.find(entry);
    // Inflating stops as soon as it passes this, whatever the entry declared: the checked
    // directory's size where there is one, else the general bound.
    unsigned long long const most =
        sums != m_sums.end() ? sums->second.second : static_cast<unsigned long long>(keptEntryMostBytes);
    std::vector<char> piece(65536);
    uLong crc = crc32(0L, Z_NULL, 0);
    unsigned long long read = 0;
    bool whole = true;
    {
        wxLogNull quiet;
        for (;;) {
            m_stream->Read(piece.data(), piece.size());
            size_t const got = m_stream->LastRead();
            if (got == 0) break;
            read += got;
            if (read > most) {
                whole = false;
                break;
            }
            crc = crc32(crc, reinterpret_cast<Bytef const*>(piece.data()), static_cast<uInt>(got));
        }
        // A read of 0 bytes ends the loop at the entry's end and on an error alike; the stream's
        // state tells them apart.
        whole = whole && m_stream->GetLastError() == wxSTREAM_EOF;
    }
    if (whole && sums != m_sums.end()) whole = crc == sums->second.first && read == sums->second.second;
    if (!whole) {
        // The first damage found stays the one reported.
        if (m_damage.empty()) m_damage = "the entry \"" + wxutil::ShownName(m_openEntry) + "\" does not read whole";
        m_stream->Reset();
        return nullptr;
    }
    if (sums != m_sums.end()) m_whole.insert(entry);
    // Then taken as it lies.
    std::shared_ptr<SZippedBytes const> zipped = ZipOfOpenEntry(*entry, std::string());
    if (!zipped) return nullptr;
    auto made = std::make_shared<SKeptEntry>();
    // The archive's own form of the name, with "/" between folders, which KeptEntryName splits at.
    made->name = entry->GetInternalName();
    made->zipped = std::move(zipped);
    kept = made;
    return kept;
}

void CZipCatalogue::NoteKept(UnknownKind kind, wxString const& name) {
    std::pair<UnknownKind, wxString> noted(kind, name);
    // The set drops repeats, the list keeps the order in which names were first met.
    if (m_keptNames.insert(noted).second) m_keptNoted.push_back(noted);
}

// Writes the entry at its first naming and gives later nodes the same new name. The map's key is
// the entry's address, so its value holds the reference too: the entry stays alive and no other
// can take that address.
void CZipResources::AddKeptEntry(wxXmlNode* node, KeptEntryRef const& entry) {
    if (node == nullptr || !entry) return;
    auto written = m_keptWritten.find(entry.get());
    if (written == m_keptWritten.end()) {
        wxString const name = KeptEntryName(entry->name, m_ids.GetNextId());
        written = m_keptWritten.emplace(entry.get(), std::make_pair(entry, name)).first;
        WritePictureBytes(name, entry->zipped, nullptr);
    }
    // In place, among the node's other attributes.
    for (wxXmlAttribute* attribute = node->GetAttributes(); attribute != nullptr; attribute = attribute->GetNext()) {
        if (attribute->GetName() != "name") continue;
        attribute->SetValue(written->second.second);
        return;
    }
    node->AddAttribute("name", written->second.second);
}

} // namespace graphics
