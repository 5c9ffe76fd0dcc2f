/*
 * Reads the entries of one zip stream on demand. The first lookup walks the directory, checks it
 * against the archive and keeps a map of entries, or drops them all and leaves a damage text. An
 * entry's bytes then come either through the stream, once the entry is opened on it, or by a seek
 * to its data and a single inflate; where the directory was checked, both ways end by comparing
 * length and checksum with it. XML, rich texts, pictures and table cells take from budgets that
 * last as long as the catalogue. What goes beyond them leaves a refusal text, and texts, pictures
 * and tables also throw.
 */
#include "graphics/storage/ZipResources.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include <wx/bitmap.h>
#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>
#include <zlib.h>

#include "graphics/render/SkinManager.h"
#include "graphics/richtext/RichTextXml.h"
#include "graphics/storage/ZipLayout.h"
#include "graphics/text/XmlProperty.h"
#include "wxutil/PictureInput.h"
#include "wxutil/WXString.h"

namespace graphics {

namespace {

// What an entry of an archive may hold.
long long const maxEntryBytes = 256LL * 1024 * 1024;

// Judged by the extension alone, in any case: "a.PNG" gives PNG, while "a.jpeg" or a name without
// an extension gives the invalid type, which callers take as no picture.
wxBitmapType TypeOfExtension(wxString const& entry) {
    wxString ext = wxFileName(entry).GetExt();
    if (ext.IsSameAs("jpg", false)) return wxBITMAP_TYPE_JPEG;
    if (ext.IsSameAs("bmp", false)) return wxBITMAP_TYPE_BMP;
    if (ext.IsSameAs("png", false)) return wxBITMAP_TYPE_PNG;
    return wxBITMAP_TYPE_INVALID;
}

// The "name" of the node's attachment child; false when there is no child.
bool AttachedEntry(wxXmlNode* node, wxString const& attachment, wxString& entry) {
    wxXmlNode* child = FindXmlChild(node, attachment);
    if (child == nullptr) return false;
    // Emptied first so that no earlier name stays in the caller's string. The result tells only
    // that the child exists, so callers that need a name must test for an empty one themselves.
    entry.clear();
    GetXmlProperty(child, "name", &entry);
    return true;
}

bool IsXmlEntry(wxZipEntry const& entry) {
    return entry.GetInternalName().Lower().EndsWith(".xml");
}

// Its paragraphs and the runs they hold.
size_t TextObjectsOf(wxRichTextBuffer const& buffer) {
    size_t objects = 0;
    for (wxRichTextObject const* paragraph : buffer.GetChildren()) {
        ++objects;
        // Only one level below the paragraphs is counted. Two paragraphs holding three runs and
        // one run give 2 + 4 = 6, and a child that is no composite counts as 1.
        if (auto const* composite = dynamic_cast<wxRichTextCompositeObject const*>(paragraph))
            objects += composite->GetChildCount();
    }
    return objects;
}

} // namespace

// Nothing is read here. The held limits start at SIZE_MAX, so until SetXmlBudgetOfFile runs they
// are no tighter than the XML budget itself.
CZipCatalogue::CZipCatalogue(wxZipInputStream* stream)
    : m_stream(stream),
      m_built(false),
      m_held{SIZE_MAX, zuvo::DefaultXmlLimits.maxDepth, SIZE_MAX},
      m_heldBytes(0),
      m_documentNodes(0),
      m_tableCellNodes(0),
      m_openSize(0),
      m_open(nullptr),
      m_pastMost(false),
      m_textBytes(0),
      m_textObjectsHeld(0) {}

// Holds the zlib state and the buffer for packed bytes that ReadDirectly uses again from entry to
// entry. The negative window bits ask for raw deflate data, as zip entries have no zlib header.
// Where the setup fails, `ready` stays false, nothing is ended, and ReadDirectly fails.
struct CZipCatalogue::SInflater {
    SInflater() { ready = inflateInit2(&stream, -MAX_WBITS) == Z_OK; }
    ~SInflater() {
        if (ready) inflateEnd(&stream);
    }
    // Zeroed before the constructor's body runs, since inflateInit2 reads the allocator fields and
    // takes null as zlib's own.
    z_stream stream{};
    bool ready;
    std::vector<char> packed;
};

// Deletes by the list and not by the map, because the map holds one entry per name while the list
// holds each entry once.
CZipCatalogue::~CZipCatalogue() {
    for (wxZipEntry* entry : m_entries) delete entry;
}

void CZipCatalogue::BuildCatalogue() {
    if (m_built) return;
    // Set before the walk, so that a null stream or a damaged archive is not walked again at the
    // next lookup.
    m_built = true;
    if (m_stream == nullptr) return;
    wxLogNull quiet;
    while (wxZipEntry* entry = m_stream->GetNextEntry()) {
        // Where a name occurs twice the later entry wins the lookup. The earlier one stays in the
        // list, so it is still counted, reached by index and deleted.
        m_catalogue[entry->GetInternalName()] = entry;
        m_entries.push_back(entry);
    }
    CheckLayout();
}

// Follows the compressed bytes of the text entries counted so far, so it must be asked after the
// entry at hand has been counted.
size_t CZipCatalogue::TextObjectsAllowed() const {
    return TextObjectsOfFile(m_textBytes);
}

CPictureBudget& CZipCatalogue::GetPictureBudget() {
    BuildCatalogue();
    return m_pictures;
}

// Ends in one of three ways: damage, with no entry left; an intact archive, with its sums and data
// places recorded; or, for a stream that cannot seek, entries without either. Those last are read
// through the stream alone, with nothing of the directory to compare.
void CZipCatalogue::CheckLayout() {
    wxInputStream* archive = m_stream->GetFilterInputStream();
    if (archive == nullptr || !archive->IsSeekable()) return;
    std::vector<SZipPlace> places;
    uint64_t unclaimed = 0;
    // An archive without an end record gives no damage and no places, so it passes the comparison
    // below only if the reader took no entries either.
    m_damage = CheckZipLayout(*archive, places, &unclaimed);
    // The reader must have taken the same directory, entry for entry.
    bool same = places.size() == m_entries.size();
    for (size_t i = 0; same && i < places.size(); ++i) {
        wxZipEntry const& entry = *m_entries[i];
        SZipPlace const& place = places[i];
        same = entry.GetOffset() == static_cast<wxFileOffset>(place.offset) && entry.GetCrc() == place.crc &&
               entry.GetCompressedSize() == static_cast<wxFileOffset>(place.compressedSize) &&
               entry.GetSize() == static_cast<wxFileOffset>(place.size) && entry.GetMethod() == place.method;
    }
    // The reason that CheckZipLayout gives stands first; this one is for an archive that holds
    // together but was taken differently by the reader.
    if (m_damage.empty() && !same) m_damage = "the zip directory is damaged";
    if (m_damage.empty()) {
        // The reader updates an entry's sums from its descriptor as it reads.
        m_data.reserve(places.size());
        // Sizes were found equal above, so the same index names the same entry in both lists.
        for (size_t i = 0; i < places.size(); ++i) {
            m_sums[m_entries[i]] = {places[i].crc, places[i].size};
            m_data[m_entries[i]] = {places[i].dataOffset, places[i].compressedSize, places[i].method, places[i].flags};
        }
        if (unclaimed > 0) {
            // Kept apart from m_damage, as the entries stay readable. For 12 bytes the text begins
            // "12 bytes that belong to no entry lie".
            m_damageReadPast = unclaimed == 1 ? wxString("1 byte that belongs to no entry lies")
                                              : wxString::Format("%llu bytes that belong to no entry lie",
                                                                 static_cast<unsigned long long>(unclaimed));
            m_damageReadPast += " between its zip directory and the directory's end record";
            // The reader's walk of the directory stopped at them with an
            // error, which would refuse every entry opened on the stream.
            m_stream->Reset();
        }
        return;
    }
    // The map is emptied along with the list, or it would point to deleted entries. From here each
    // lookup gives null and the count is 0.
    m_catalogue.clear();
    m_data.clear();
    for (wxZipEntry* entry : m_entries) delete entry;
    m_entries.clear();
}

// An empty answer is not final: a later read that fails its length or checksum fills the text too.
wxString const& CZipCatalogue::GetDamage() {
    BuildCatalogue();
    return m_damage;
}

wxString const& CZipCatalogue::GetDamageReadPast() {
    BuildCatalogue();
    return m_damageReadPast;
}

// Only the first reason for an entry is noted, however many nodes name it. A node named Logo with
// the entry p1.png gives "Logo" (p1.png): and the reason; without a name, the last part of its
// file name is shown, and without that the entry alone.
void CZipCatalogue::NoteUnread(wxXmlNode* node, wxString const& entry, wxString const& why) {
    if (!m_unreadEntries.insert(entry).second) return;
    wxString shown;
    GetXmlProperty(node, "name", &shown);
    if (shown.empty() && GetXmlProperty(node, "filename", &shown)) shown = wxFileName(shown).GetFullName();
    m_unread.push_back((shown.empty() ? entry : "\"" + shown + "\" (" + entry + ")") + ": " + why);
}

wxZipEntry* CZipCatalogue::FindEntry(wxString const& name) {
    BuildCatalogue();
    // The map's keys are internal names, with forward slashes, so the name asked for is brought to
    // that form first. On Windows "a\b.png" thus finds "a/b.png".
    auto found = m_catalogue.find(wxZipEntry::GetInternalName(name, wxPATH_NATIVE));
    return found == m_catalogue.end() ? nullptr : found->second;
}

bool CZipCatalogue::OpenEntry(wxString const& name) {
    wxZipEntry* entry = FindEntry(name);
    return entry != nullptr && OpenEntry(entry);
}

// Notes the entry before opening it, since ReadOpenEntry looks up its sums by m_open and names it
// in a damage text by m_openEntry. The stream holds one open entry at a time, so what was open
// before cannot be read on.
bool CZipCatalogue::OpenEntry(wxZipEntry* entry) {
    if (m_stream == nullptr || entry == nullptr) return false;
    wxLogNull quiet;
    m_openEntry = entry->GetInternalName();
    m_open = entry;
    wxFileOffset const size = entry->GetSize();
    // Only a hint for the first read. An unknown size (negative), 0, or one of 256 MiB or more
    // becomes 0, and reading starts small.
    m_openSize = size > 0 && size < maxEntryBytes ? static_cast<size_t>(size) : 0;
    return m_stream->OpenEntry(*entry);
}

bool CZipCatalogue::ReadEntry(wxString const& name, std::vector<char>& bytes) {
    bytes.clear();
    wxZipEntry* entry = FindEntry(name);
    // A size that is too large is refused before opening. An unknown one is negative and passes,
    // and is bounded while it is read.
    if (entry == nullptr || entry->GetSize() > maxEntryBytes || !OpenEntry(entry)) return false;
    return ReadOpenEntry(bytes);
}

int CZipCatalogue::GetEntryCount() {
    BuildCatalogue();
    return static_cast<int>(m_entries.size());
}

// By directory order. The catalogue still owns the entry, so the caller must not delete it; an
// index out of range gives null.
wxZipEntry* CZipCatalogue::GetEntry(int index) {
    BuildCatalogue();
    if (index < 0 || index >= static_cast<int>(m_entries.size())) return nullptr;
    return m_entries[static_cast<size_t>(index)];
}

bool CZipCatalogue::ReadOpenEntry(std::vector<char>& bytes) {
    return ReadOpenEntry(bytes, static_cast<size_t>(maxEntryBytes));
}

// Reads the entry opened last, to its end. Failure has two forms: past `most`, m_pastMost is set
// and the bytes before the last piece are kept so that they can be counted; not whole, m_damage is
// set and the bytes are emptied.
bool CZipCatalogue::ReadOpenEntry(std::vector<char>& bytes, size_t most) {
    bytes.clear();
    m_pastMost = false;
    size_t limit = std::min(most, static_cast<size_t>(maxEntryBytes));
    // Bytes past the size that the checked directory gives are not read:
    // the entry does not read whole.
    auto const sums = m_sums.find(m_open);
    // Strictly less, so that a size at or above the caller's limit is stopped by that limit and
    // counts as too large, not as damage.
    bool const claimed = sums != m_sums.end() && sums->second.second < limit;
    if (claimed) limit = static_cast<size_t>(sums->second.second);
    // The checked directory's size, which the bytes must match: room for
    // them at once, not grown by doubling (twice a large entry's bytes).
    if (claimed) bytes.reserve(limit + 1);
    // wxInputStream::Read clears all the room it is given before it reads:
    // the room asked for follows the size the entry claims (the bytes read
    // decide, a claim only sets where to start), at most one byte past the
    // limit.
    size_t piece = std::min<size_t>(std::max<size_t>(m_openSize + 1, 256), 65536);
    wxLogNull quiet;
    bool past = false;
    while (!past) {
        size_t const at = bytes.size();
        // `at` never exceeds the limit here, because the loop ends once `past` is set, so the
        // difference is at least 1 and cannot wrap.
        piece = std::min(piece, limit + 1 - at);
        bytes.resize(at + piece);
        m_stream->Read(bytes.data() + at, piece);
        size_t const got = m_stream->LastRead();
        bytes.resize(at + got);
        if (got == 0) break;
        // No damage: the entry is merely longer than the caller takes. The total kept stays within
        // the limit.
        if (bytes.size() > limit && !claimed) {
            bytes.resize(at);
            m_pastMost = true;
            return false;
        }
        past = bytes.size() > limit;
        // A short read drops to 256 bytes, as the end is probably near; full ones double the piece
        // up to 64 KiB.
        piece = got < piece ? 256 : std::min<size_t>(2 * piece, 65536);
    }
    // The reader checks the length and checksum at the entry's end, against
    // the header or the descriptor; these against the directory.
    bool whole = !past && m_stream->GetLastError() == wxSTREAM_EOF;
    // The comparison is made once per entry: m_whole remembers those that passed, so reading one
    // again does not sum it again.
    if (whole && sums != m_sums.end() && m_whole.count(m_open) == 0) {
        uLong crc = crc32(0L, Z_NULL, 0);
        for (size_t at = 0; at < bytes.size();) {
            // crc32 takes its length as a uInt, so the bytes go in pieces that fit one. No bytes
            // at all leave the sum at 0, which is the checksum of nothing.
            uInt const piece = static_cast<uInt>(std::min<size_t>(bytes.size() - at, 1u << 30));
            crc = crc32(crc, reinterpret_cast<Bytef const*>(bytes.data() + at), piece);
            at += piece;
        }
        whole = crc == sums->second.first && bytes.size() == sums->second.second;
        if (whole) m_whole.insert(m_open);
    }
    if (!whole) {
        // The first damage found is kept, since later ones may only follow from it.
        if (m_damage.empty()) m_damage = "the entry \"" + wxutil::ShownName(m_openEntry) + "\" does not read whole";
        bytes.clear();
        // The other entries may still be read.
        m_stream->Reset();
        return false;
    }
    return true;
}

// True only for entries recorded by CheckLayout, stored or deflated, not encrypted (bit 0 of the
// flags). One whose size reaches `most` is left to the stream, which stops at the limit and so
// reports it as too large. The bound on the compressed size keeps the buffer and zlib's uInt
// counts in range.
bool CZipCatalogue::ReadsDirectly(wxZipEntry const* entry, size_t most) const {
    auto const data = m_data.find(entry);
    auto const sums = m_sums.find(entry);
    if (data == m_data.end() || sums == m_sums.end() || m_stream == nullptr ||
        m_stream->GetFilterInputStream() == nullptr)
        return false;
    // Encrypted entries, and other methods, as the stream reads them.
    SEntryData const& place = data->second;
    bool const method = place.method == wxZIP_METHOD_STORE || place.method == wxZIP_METHOD_DEFLATE;
    return method && (place.flags & 0x0001) == 0 &&
           sums->second.second < std::min(most, static_cast<size_t>(maxEntryBytes)) &&
           place.compressedSize <= static_cast<uint64_t>(maxEntryBytes);
}

// ReadsDirectly must have said yes for this entry, or the lookups with at() throw. The archive is
// moved beneath the zip stream, so an entry left open there must be opened again before more of it
// is read.
bool CZipCatalogue::ReadDirectly(wxZipEntry* entry, std::vector<char>& bytes) {
    bytes.clear();
    m_pastMost = false;
    m_openEntry = entry->GetInternalName();
    m_open = entry;
    SEntryData const& place = m_data.at(entry);
    std::pair<uint32_t, unsigned long long> const& sums = m_sums.at(entry);
    if (!m_inflater) m_inflater.reset(new SInflater());
    std::vector<char>& packed = m_inflater->packed;
    size_t const compressed = static_cast<size_t>(place.compressedSize);
    size_t const size = static_cast<size_t>(sums.second);
    wxInputStream& archive = *m_stream->GetFilterInputStream();
    bool whole = false;
    {
        wxLogNull quiet;
        // Clears an end of file or error left by an earlier read, which could otherwise make this
        // one fail.
        archive.Reset();
        bool const deflated = place.method == wxZIP_METHOD_DEFLATE;
        // Stored bytes straight into the entry's bytes.
        std::vector<char>& into = deflated ? packed : bytes;
        into.resize(compressed);
        // The place recorded is that of the data, past the local header, so the first byte read is
        // already the entry's own.
        whole = archive.SeekI(static_cast<wxFileOffset>(place.offset)) == static_cast<wxFileOffset>(place.offset);
        // Nothing is read for an empty entry, whose buffer may have no address.
        if (whole && compressed > 0) whole = archive.Read(into.data(), compressed).LastRead() == compressed;
        if (whole && deflated) {
            // Room for a byte more than the directory gives: a longer text
            // does not read whole.
            bytes.resize(size + 1);
            z_stream& stream = m_inflater->stream;
            // Reset instead of set up anew, which keeps zlib's window memory for the next entry.
            whole = m_inflater->ready && inflateReset(&stream) == Z_OK;
            stream.next_in = reinterpret_cast<Bytef*>(packed.data());
            stream.avail_in = static_cast<uInt>(compressed);
            stream.next_out = reinterpret_cast<Bytef*>(bytes.data());
            stream.avail_out = static_cast<uInt>(bytes.size());
            // All input and room are given at once, so one call must reach the end. With a size of
            // 100 there is room for 101: a text of 101 bytes fails by its total, one of 500 by
            // running out of room, and one of 99 by its total again.
            whole = whole && inflate(&stream, Z_FINISH) == Z_STREAM_END && stream.total_out == size;
            bytes.resize(whole ? size : 0);
        } else if (whole) {
            // Stored bytes are the entry itself, so both sizes must be the same.
            whole = compressed == size;
        }
        // A buffer above 1 MiB is given back, as one large entry would else hold its memory as
        // long as the catalogue lives; smaller ones are kept for the next entry.
        if (packed.capacity() > (1u << 20)) std::vector<char>().swap(packed);
    }
    if (whole) {
        uLong crc = crc32(0L, Z_NULL, 0);
        for (size_t at = 0; at < bytes.size();) {
            uInt const piece = static_cast<uInt>(std::min<size_t>(bytes.size() - at, 1u << 30));
            crc = crc32(crc, reinterpret_cast<Bytef const*>(bytes.data() + at), piece);
            at += piece;
        }
        whole = crc == sums.first && bytes.size() == size;
    }
    if (whole) {
        m_whole.insert(entry);
        return true;
    }
    if (m_damage.empty()) m_damage = "the entry \"" + wxutil::ShownName(m_openEntry) + "\" does not read whole";
    bytes.clear();
    return false;
}

// `direct` must be what ReadsDirectly answered for the same limits. When it is false, the entry
// must already be open on the stream.
bool CZipCatalogue::ReadXmlEntry(wxZipEntry* entry, std::vector<char>& bytes, zuvo::SXmlLimits const& own,
                                 bool direct) {
    if (direct ? ReadDirectly(entry, bytes) : ReadOpenEntry(bytes, m_xml.GetBytesFor(own))) return true;
    // Bytes read before the limit stopped the entry still count against the budget. After damage
    // there are none, as the bytes were emptied.
    m_xml.TakeStopped(bytes.size(), own);
    return false;
}

// Must run before any XML is loaded: it puts a new budget in place of the old one, and what was
// taken from that is no longer counted.
void CZipCatalogue::SetXmlBudgetOfFile() {
    BuildCatalogue();
    unsigned long long bytes = 0;
    for (wxZipEntry const* entry : m_entries) {
        if (IsXmlEntry(*entry)) bytes += EntryBytesInFile(*entry);
    }
    m_xml = wxutil::CXmlBudget(XmlBudgetOfFile(bytes), bytes);
    m_held = XmlHeldBudgetOfFile(bytes);
    m_heldBytes = bytes;
}

// A spent XML budget comes before any other refusal. The text is a sentence's end without a full
// stop, to be joined to the caller's own words.
wxString CZipCatalogue::GetRefusal() const {
    if (m_xml.IsSpent()) return "its XML " + m_xml.GetProblem();
    return m_refusedText;
}

// Loads the file's main document and notes its name and the nodes it took, which TakeTableCells
// later leaves out of the room for cells.
wxutil::XmlLoad CZipCatalogue::LoadXmlEntry(wxString const& name, wxXmlDocument& document) {
    // Bounded by the budget, so that a refusal names the bytes of the XML
    // entries, and by what the document's tree may hold where that is less.
    zuvo::SXmlLimits const& total = m_xml.GetTotal();
    // A held limit that is no tighter than the budget becomes SIZE_MAX. With 10 held against a
    // total of 50 the document's own limit is 10; with 50 against 50 only the budget stops it, and
    // its message is the one shown.
    zuvo::SXmlLimits const own = {m_held.maxBytes < total.maxBytes ? m_held.maxBytes : SIZE_MAX,
                                  zuvo::DefaultXmlLimits.maxDepth,
                                  m_held.maxNodes < total.maxNodes ? m_held.maxNodes : SIZE_MAX};
    size_t const nodesLeft = m_xml.GetNodesLeft();
    if (wxZipEntry const* entry = FindEntry(name)) m_mainEntry = entry->GetInternalName();
    wxutil::XmlLoad const loaded = LoadXmlEntry(name, document, own);
    // What the load took from the budget: 1000 nodes left before and 400 after give 600. The clamp
    // keeps the difference from wrapping.
    m_documentNodes = nodesLeft - std::min(nodesLeft, m_xml.GetNodesLeft());
    // Refused for the document's own limit (an entry beyond what any entry
    // may hold is refused as before).
    bool const held = (loaded == wxutil::XmlLoad::TooLarge && own.maxBytes <= static_cast<size_t>(maxEntryBytes)) ||
                      (loaded == wxutil::XmlLoad::TooManyNodes && own.maxNodes != SIZE_MAX);
    // Written only when no damage, spent budget or earlier refusal already tells the reason.
    if (held && m_damage.empty() && !m_xml.IsSpent() && m_refusedText.empty())
        m_refusedText = "its document \"" + wxutil::ShownName(name) + "\" " + wxutil::XmlLoadProblem(loaded, own) +
                        wxString::Format(", more than XML entries of %llu bytes hold", m_heldBytes);
    return loaded;
}

wxutil::XmlLoad CZipCatalogue::LoadXmlEntry(wxString const& name, wxXmlDocument& document,
                                            zuvo::SXmlLimits const& own) {
    wxZipEntry* entry = FindEntry(name);
    bool const direct = entry != nullptr && ReadsDirectly(entry, m_xml.GetBytesFor(own));
    if (entry == nullptr || (!direct && !OpenEntry(entry))) return wxutil::XmlLoad::Unreadable;
    std::vector<char> bytes;
    // A read that was not whole fills m_damage, while one stopped by the limit does not; that
    // alone tells the two failures apart.
    if (!ReadXmlEntry(entry, bytes, own, direct))
        return m_damage.empty() ? wxutil::XmlLoad::TooLarge : wxutil::XmlLoad::Unreadable;
    return m_xml.Load(document, bytes.data(), bytes.size(), wxXMLDOC_NONE, own);
}

wxImage CZipCatalogue::DecodeImage(std::vector<char> const& bytes, int imageType) {
    return wxutil::DecodePicture(bytes.data(), bytes.size(), static_cast<wxBitmapType>(imageType)).image;
}

// Never returns: it records the refusal and throws. A default size leaves out the pixels, for when
// the picture's size is not known.
void CZipCatalogue::RefusePicture(wxString const& entryName, wxSize const& size) {
    std::string why = size != wxSize() ? "of " + std::to_string(size.x) + " x " + std::to_string(size.y) + " pixels "
                                       : std::string();
    why += m_pictures.Beyond();
    wxString const shown = wxutil::ShownName(entryName);
    m_refusedText = "its picture \"" + shown + "\" " + why;
    throw wxutil::CWXError("The picture \"" + shown + "\" " + why + ".");
}

// Makes a zip of one entry by copying the packed bytes as they are, without deflating again. The
// entry must have read whole before, as the digest given is of its inflated bytes. Null means that
// the copy failed, and the caller then keeps the plain bytes.
std::shared_ptr<SZippedBytes const> CZipCatalogue::ZipOfOpenEntry(wxZipEntry const& entry, std::string digest) {
    wxLogNull quiet;
    wxutil::CGrowingOutputStream memory;
    {
        wxZipOutputStream zip(memory, -1, wxConvLocal);
        // The bytes as they lie, under a name of their own: entries of the
        // same bytes give the same zip.
        auto* copy = new wxZipEntry(entry);
        copy->SetName("picture");
        // The earliest year that a zip's date field can hold. Any fixed date would do, but the
        // entry's own would make equal pictures differ.
        copy->SetDateTime(wxDateTime(1, wxDateTime::Jan, 1980));
        m_stream->CloseEntry();
        // Close writes the directory and end record, so it must succeed before the bytes are taken
        // from `memory`.
        bool const copied = zip.CopyEntry(copy, *m_stream) && zip.Close() && memory.IsOk();
        // Done before success is looked at, so that a failed copy does not hinder the next entry
        // opened on the stream.
        m_stream->Reset();
        if (!copied) return nullptr;
    }
    auto zipped = std::make_shared<SZippedBytes>();
    zipped->zip = memory.TakeBytes();
    zipped->size = static_cast<unsigned long long>(entry.GetSize());
    zipped->crc = entry.GetCrc();
    zipped->digest = std::move(digest);
    return zipped;
}

// Reads each pair of entry and type once and shares the result from then on. The budget is taken
// from at the first reading only, and not at all for a picture that does not decode.
PictureRef CZipCatalogue::PictureOfEntry(wxString const& entryName, wxBitmapType type) {
    wxZipEntry* entry = FindEntry(entryName);
    if (entry == nullptr || entry->GetSize() > maxEntryBytes) return nullptr;
    auto const key = std::make_pair(entry->GetInternalName(), static_cast<int>(type));
    auto const found = m_picturesRead.find(key);
    if (found != m_picturesRead.end()) return found->second;
    // The slot is made, null, before the reading, so that an entry that fails is remembered and
    // not tried again.
    PictureRef& picture = m_picturesRead[key];
    auto bytes = std::make_shared<std::vector<char>>();
    if (!OpenEntry(entry) || !ReadOpenEntry(*bytes)) return nullptr;
    // Without the padding the earlier writer put after it: it is written
    // again as its own bytes.
    size_t const own = wxutil::PictureOwnBytes(bytes->data(), bytes->size());
    bool const padded = own < bytes->size();
    if (padded) bytes->resize(own);
    wxutil::SPictureLook const look = wxutil::LookAtPicture(bytes->data(), bytes->size(), type);
    // Kept as deflated in the file where that is less, once it read whole.
    wxFileOffset const compressed = entry->GetCompressedSize();
    // An entry deflated from 100 KB to 80 KB is kept as its 80 KB. One stored, or not made
    // smaller, is kept as plain bytes, and so is a padded one, since its packed form still holds
    // the padding.
    bool const zipped = !padded && entry->GetMethod() == wxZIP_METHOD_DEFLATE && compressed >= 0 &&
                        static_cast<unsigned long long>(compressed) < bytes->size();
    // The digest of the bytes read tells their content: they are not
    // inflated again to be compared.
    std::shared_ptr<SZippedBytes const> deflated =
        zipped ? ZipOfOpenEntry(*entry, PictureDigest(bytes->data(), bytes->size())) : nullptr;
    if (deflated) {
        picture = CPicture::OfZipped(deflated, look, type);
    } else {
        bytes->shrink_to_fit();
        picture = CPicture::OfBytes(bytes, type);
    }
    if (picture && picture->Decodes() && !m_pictures.Take(picture->GetId(), picture->GetSize()))
        RefusePicture(entryName, picture->GetSize());
    return picture;
}

wxBitmap* CZipCatalogue::GetBitmapEntry(wxXmlNode*, wxString const& entryName, int imageType, wxFileName& file) {
    wxZipEntry* entry = FindEntry(entryName);
    if (entry == nullptr || entry->GetSize() > maxEntryBytes) return nullptr;
    file.Clear();
    // The number comes from outside the enum, so it is checked against the enum's range before the
    // cast.
    if (imageType < wxBITMAP_TYPE_INVALID || imageType > wxBITMAP_TYPE_ANY) return nullptr;
    PictureRef const picture = PictureOfEntry(entryName, static_cast<wxBitmapType>(imageType));
    if (!picture || !picture->Decodes()) return nullptr;
    wxBitmap bitmap = picture->GetBitmap();
    // A new bitmap for the caller to own; the picture stays in the cache.
    return bitmap.IsOk() ? new wxBitmap(bitmap) : nullptr;
}

wxBitmap* CZipCatalogue::GetBitmapEntry(wxXmlNode* node, wxString const& name, wxFileName& file) {
    wxString entry;
    if (!AttachedEntry(node, name, entry)) return nullptr;
    file.Clear();
    wxBitmapType type = TypeOfExtension(entry);
    if (type == wxBITMAP_TYPE_INVALID) return nullptr;
    return GetBitmapEntry(node, entry, type, file);
}

// Gives null when there is nothing to keep, with a note of why where the user should know. A
// picture that reads but does not decode is returned all the same, so that its bytes are not lost,
// and is listed in m_undecodable.
PictureRef CZipCatalogue::GetPicture(wxXmlNode* node, wxString const& name, wxFileName const&) {
    wxString entryName;
    if (!AttachedEntry(node, name, entryName) || entryName.empty()) return nullptr;
    wxBitmapType const type = TypeOfExtension(entryName);
    if (type == wxBITMAP_TYPE_INVALID) {
        NoteUnread(node, entryName, "it is named as no JPEG, PNG or BMP file");
        return nullptr;
    }
    PictureRef const picture = PictureOfEntry(entryName, type);
    if (!picture) {
        // One that did not read whole damaged the archive, which is refused.
        wxZipEntry const* entry = FindEntry(entryName);
        // PictureOfEntry gives null for several causes, so the cause is worked out afterwards.
        if (entry == nullptr)
            NoteUnread(node, entryName, "it is not in the file");
        else if (entry->GetSize() > maxEntryBytes)
            NoteUnread(node, entryName, "it is larger than 256 MiB");
        return picture;
    }
    if (picture->Decodes()) return picture;
    // Kept as it is; the reader's owner tells the user.
    wxString shown;
    GetXmlProperty(node, "name", &shown);
    if (shown.empty() && GetXmlProperty(node, "filename", &shown)) shown = wxFileName(shown).GetFullName();
    m_undecodable.push_back(shown.empty() ? entryName : "\"" + shown + "\" (" + entryName + ")");
    return picture;
}

// Reads the entry that is already open; `entryName` only gives the type and the words of a
// refusal. The caller must open the entry first, and owns the bitmap returned. The picture is not
// kept in the cache.
wxBitmap* CZipCatalogue::GetBitmapEntry(wxString const& entryName, wxSize maxSize) {
    wxBitmapType type = TypeOfExtension(entryName);
    if (type == wxBITMAP_TYPE_INVALID || m_stream == nullptr) return nullptr;
    BuildCatalogue();
    auto bytes = std::make_shared<std::vector<char>>();
    if (!ReadOpenEntry(*bytes)) return nullptr;
    PictureRef const picture = CPicture::OfBytes(bytes, type);
    if (!picture || !picture->Decodes()) return nullptr;
    if (!m_pictures.Take(picture->GetId(), picture->GetSize())) RefusePicture(entryName, picture->GetSize());
    // Decoded no larger than the box needs.
    bool const fitted = maxSize.x >= 0 || maxSize.y >= 0;
    int width = 0, height = 0;
    if (fitted) ScaleSizes(maxSize, picture->GetSize(), width, height);
    // A level that covers the wanted size is decoded first and then scaled to it, so a large
    // picture in a small box need not be decoded in full.
    wxImage image = fitted ? picture->GetLevel(picture->LevelCovering(width, height)) : picture->GetWhole();
    if (!image.IsOk()) return nullptr;
    if (fitted) ScaleWxImageHQ(image, maxSize);
    return new wxBitmap(image);
}

wxRichTextBuffer* CZipCatalogue::GetRichTextEntry(wxXmlNode* node, wxString const& name) {
    std::string document;
    return GetRichTextDocument(node, name, document);
}

wxRichTextBuffer* CZipCatalogue::GetRichTextDocument(wxXmlNode* node, wxString const& name, std::string& document) {
    return ReadRichText(node, name, document, nullptr);
}

wxRichTextBuffer* CZipCatalogue::GetCellRichText(wxXmlNode* node, wxString const& name, std::string& document,
                                                 CStoredRichText& stored) {
    return ReadRichText(node, name, document, &stored);
}

// A shortcut for texts that differ from an earlier one only in their words. `<p><text
// a="1">Hello</text></p>` splits into the head `<p><text a="1">`, the run `Hello` and the tail
// `</text></p>`; if a learned form has that head and tail, the run is put into it and no buffer is
// built. False always means that the full reading must decide.
bool CZipCatalogue::KeepOfKnownForm(std::string_view document, size_t room, CStoredRichText& stored,
                                    size_t& objects) {
    if (m_textForms.empty()) return false;
    // Split where a form's run starts: the part before it must then be the
    // form's, and the run holds no markup.
    size_t const tag = document.find("<text");
    size_t const start = tag == std::string_view::npos ? tag : document.find('>', tag);
    if (start == std::string_view::npos) return false;
    size_t const end = document.find('<', start + 1);
    if (end == std::string_view::npos) return false;
    std::string_view const head = document.substr(0, start + 1);
    std::string_view const run = document.substr(start + 1, end - start - 1);
    std::string_view const tail = document.substr(end);
    // Several forms may share a head and differ in their tails, so each with this head is looked
    // at.
    auto const forms = m_textForms.equal_range(head);
    for (auto form = forms.first; form != forms.second; ++form) {
        if (*form->second.text.GetTail() != tail) continue;
        size_t characters = 0;
        // No refusal here: a text without room goes on to the full reading, which words the
        // refusal.
        if (form->second.objects > room || !CStoredRichText::IsPlainRun(run, MaxRichTextCharacters, characters))
            return false;
        // Counted as the reading counts it: the same nodes as the form's.
        size_t nodes = 0;
        // The whole document is still checked, as a matching head and tail do not prove the run
        // well formed. The budget is taken from last, so a text that fails before that takes
        // nothing twice.
        if (zuvo::checkXmlText(document.data(), document.size(), zuvo::XmlReader::Expat, RichTextXmlLimits, &nodes,
                               true) != zuvo::XmlTextFault::None ||
            nodes != form->second.nodes || !m_xml.TakeCounted(document.size(), nodes, RichTextXmlLimits))
            return false;
        objects = form->second.objects;
        return form->second.text.WithRun(run, stored);
    }
    return false;
}

// Stores the head and tail of a document just read, with the nodes and objects that they cost, for
// KeepOfKnownForm to match. A document that does not split into one plain run is passed over
// without an error.
void CZipCatalogue::LearnForm(std::string const& document, wxRichTextBuffer const& read, size_t nodes,
                              size_t objects) {
    // Enough for the styles of a file's columns; a file of other texts
    // costs no more than these.
    size_t const mostForms = 256;
    if (m_textForms.size() >= mostForms) return;
    size_t start = 0;
    size_t end = 0;
    size_t characters = 0;
    if (!CStoredRichText::FindRun(document, start, end) ||
        !CStoredRichText::IsPlainRun(std::string_view(document).substr(start, end - start), MaxRichTextCharacters,
                                     characters))
        return;
    // References to quotes would be read through a marker that changes the
    // document's bytes.
    std::string_view const head = std::string_view(document).substr(0, start);
    std::string_view const tail = std::string_view(document).substr(end);
    for (std::string_view part : {head, tail})
        if (part.find("&quot;") != std::string_view::npos || part.find("&#") != std::string_view::npos) return;
    // The run must start where KeepOfKnownForm splits.
    size_t const tag = document.find("<text");
    if (tag == std::string::npos || document.find('>', tag) + 1 != start) return;
    auto const forms = m_textForms.equal_range(head);
    for (auto form = forms.first; form != forms.second; ++form)
        if (*form->second.text.GetTail() == tail) return;
    STextForm form{CStoredRichText(document, read), nodes, objects};
    // A head or tail that the stored text would write differently cannot serve, since later texts
    // of this form would no longer match their bytes in the file.
    if (!form.text.GetHead() || !form.text.GetTail() || *form.text.GetHead() != head || *form.text.GetTail() != tail)
        return;
    // Taken from the form's own head and not from `document`, whose bytes belong to the caller and
    // may go first.
    std::string_view const key(*form.text.GetHead());
    m_textForms.emplace(key, std::move(form));
}

// Reads a text entry within three bounds: the XML budget, the paragraphs and runs allowed, and the
// picture budget. Null means no readable entry or, when `stored` is given, possibly that the text
// was kept there by its known form; `document` is empty in both cases.
wxRichTextBuffer* CZipCatalogue::ReadRichText(wxXmlNode* node, wxString const& name, std::string& document,
                                              CStoredRichText* stored) {
    document.clear();
    wxString entryName;
    if (!AttachedEntry(node, name, entryName) || entryName.empty()) return nullptr;
    wxZipEntry* entry = FindEntry(entryName);
    if (entry == nullptr || entry->GetSize() > maxEntryBytes) {
        NoteUnread(node, entryName, entry == nullptr ? "it is not in the file" : "it is larger than 256 MiB");
        return nullptr;
    }
    bool const direct = ReadsDirectly(entry, m_xml.GetBytesFor(RichTextXmlLimits));
    if (!direct && !OpenEntry(entry)) return nullptr;
    std::vector<char> bytes;
    // Its paragraphs and runs are counted by its bytes in the file; its
    // pictures take from the budget of the file's pictures.
    BuildCatalogue();
    // An entry named by several nodes adds its bytes only once, so naming it again does not raise
    // what the file allows.
    if (m_textsCounted.insert(entry).second && entry->GetCompressedSize() > 0)
        m_textBytes += static_cast<unsigned long long>(entry->GetCompressedSize());
    // Never returns, so the code after each call may rely on the condition being past.
    auto refuse = [this, &entryName](wxString const& why) {
        m_refusedText = "its text \"" + wxutil::ShownName(entryName) + "\" " + why;
        throw wxutil::CWXError("The text \"" + wxutil::ShownName(entryName) + "\" of the file " + why + ".");
    };
    size_t allowed = TextObjectsAllowed();
    // With 1000 allowed and 900 held there is room for 100. The clamp gives 0 when more is held
    // than allowed.
    size_t const room = allowed - std::min(allowed, m_textObjectsHeld);
    auto beyondRoom = [&refuse, &allowed, this] {
        refuse(wxString::Format("would take the texts of the file beyond %zu paragraphs and runs, more than "
                                "text entries of %llu bytes allow",
                                allowed, m_textBytes));
    };
    // Named again: refused before it is read again where what it built at
    // first has no room.
    auto const named = m_textObjects.find(entry);
    if (named != m_textObjects.end() && named->second > room) beyondRoom();
    bool const read = ReadXmlEntry(entry, bytes, RichTextXmlLimits, direct);
    // Asked before anything else about the read, since a spent budget is the truer reason than the
    // failure it causes.
    if (m_xml.IsSpent()) throw wxutil::CWXError("The XML of the file " + m_xml.GetProblem() + ".");
    if (!read) refuse(wxutil::XmlLoadProblem(wxutil::XmlLoad::TooLarge, RichTextXmlLimits));
    size_t known = 0;
    // Tried only at an entry's first reading and only for callers that take a stored text, as the
    // others need the buffer.
    if (stored != nullptr && named == m_textObjects.end() &&
        KeepOfKnownForm(std::string_view(bytes.data(), bytes.size()), room, *stored, known)) {
        // Built and given back at once.
        m_textObjects.emplace(entry, known);
        return nullptr;
    }
    // Held by a unique_ptr because the refusals below throw; it is released to the caller only at
    // the end.
    std::unique_ptr<wxRichTextBuffer> buffer(CSkinManager::getGlobalInstance()->CreateRichTextBuffer(nullptr));
    wxString refusal;
    // Goes in as the room and comes back as what the text built, so a value above the room means
    // that the text was too much.
    size_t built = room;
    size_t const nodesBefore = m_xml.GetNodesLeft();
    bool const loaded = LoadRichTextXML(*buffer, bytes.data(), bytes.size(), &m_xml, &refusal, &m_pictures, &built);
    if (m_xml.IsSpent()) throw wxutil::CWXError("The XML of the file " + m_xml.GetProblem() + ".");
    if (built > room) beyondRoom();
    if (!refusal.empty()) refuse(refusal);
    size_t const objects = TextObjectsOf(*buffer);
    // Counted once more from the finished buffer, in the same way that LetGoRichText counts when
    // it is given back.
    if (m_textObjectsHeld + objects > allowed) beyondRoom();
    m_textObjectsHeld += objects;
    m_textObjects.emplace(entry, objects);
    buffer->Invalidate(wxRICHTEXT_ALL);
    // Only a text that loaded gives its bytes back. Otherwise the buffer is still returned, with
    // `document` left empty.
    if (loaded) document.assign(bytes.data(), bytes.size());
    // The drop in nodes left is what this text cost, the figure that KeepOfKnownForm must find
    // again for the form to match.
    if (loaded && stored != nullptr) LearnForm(document, *buffer, nodesBefore - m_xml.GetNodesLeft(), objects);
    return buffer.release();
}

// For a buffer from GetRichTextDocument or its like that is no longer held, so that its room
// serves other texts. It should hold what it held when read, since it is counted again here; the
// clamp keeps the total from wrapping.
void CZipCatalogue::LetGoRichText(wxRichTextBuffer const& read) {
    m_textObjectsHeld -= std::min(m_textObjectsHeld, TextObjectsOf(read));
}

// Takes room for a table before its cells are made. The room is the nodes that the file's XML may
// hold, less those of the main document and those of earlier tables. Cells already `read` lessen
// the charge by one node each: 3 rows of 4 columns with 5 read cost 12 times TableCellNodes, less
// 5.
void CZipCatalogue::TakeTableCells(unsigned long long rows, unsigned long long cols, unsigned long long read,
                                   wxString const& table) {
    size_t const nodes = std::min(m_held.maxNodes, m_xml.GetTotal().maxNodes);
    unsigned long long const beside = nodes - std::min<unsigned long long>(nodes, m_documentNodes);
    unsigned long long const left = beside - std::min(beside, m_tableCellNodes);
    // Compared without overflowing.
    if (rows == 0 || cols <= left / rows) {
        unsigned long long const cells = rows * cols;
        unsigned long long const counted = TableCellNodes * cells - std::min(cells, read);
        if (counted <= left) {
            m_tableCellNodes += counted;
            return;
        }
    }
    // What all tables together may hold, not what is left for this one, as the message speaks of
    // the file's tables.
    unsigned long long const allowed = beside / TableCellNodes;
    wxString const named = table.empty() ? wxString() : " \"" + wxutil::ShownName(table) + "\"";
    wxString why = wxString::Format(" of %llu rows and %llu columns would take the tables of the file beyond %llu cells",
                                    rows, cols, allowed);
    if (m_heldBytes != 0) why += wxString::Format(", more than XML entries of %llu bytes hold beside its document", m_heldBytes);
    m_refusedText = "its table" + named + why;
    throw wxutil::CWXError("The table" + named + why + ".");
}

// Fits the width first and turns to the height if that is too tall. In a box of 100 x 100, a
// source of 200 x 50 gives 100 x 25 and one of 50 x 200 gives 25 x 100; a smaller source is
// enlarged. The source's height must not be 0.
void CZipCatalogue::ScaleSizes(wxSize const& box, wxSize const& source, int& width, int& height) {
    double const aspect = static_cast<double>(source.x) / source.y;
    double w = box.x;
    double h = box.x / aspect;
    if (h > box.y) {
        h = box.y;
        w = aspect * box.y;
    }
    width = static_cast<int>(w + 0.5);
    height = static_cast<int>(h + 0.5);
}

void CZipCatalogue::ScaleWxImageHQ(wxImage& image, wxSize const& maxSize) {
    // A height of 0 would be a division by zero in ScaleSizes.
    if (!image.IsOk() || image.GetHeight() <= 0) return;
    int width = 0, height = 0;
    ScaleSizes(maxSize, image.GetSize(), width, height);
    // A box outside the rule (one side only, or none) still gives a picture.
    image = image.Scale(std::max(1, width), std::max(1, height), wxIMAGE_QUALITY_HIGH);
}

} // namespace graphics
