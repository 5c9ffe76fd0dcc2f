#include "graphics/model/ZipResources.h"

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

#include "graphics/model/RichTextXml.h"
#include "graphics/model/XmlProperty.h"
#include "graphics/model/ZipLayout.h"
#include "graphics/render/SkinManager.h"
#include "wxutil/PictureInput.h"
#include "wxutil/WXString.h"

namespace graphics {

namespace {

// What an entry of an archive may hold.
long long const maxEntryBytes = 256LL * 1024 * 1024;
// What is read of a picture entry refused by the bytes it claims, for the
// size its header declares.
size_t const pictureHeaderBytes = 1u << 20;

wxBitmapType TypeOfExtension(wxString const& entry) {
    wxString ext = wxFileName(entry).GetExt();
    if (ext.IsSameAs("jpg", false)) return wxBITMAP_TYPE_JPEG;
    if (ext.IsSameAs("bmp", false)) return wxBITMAP_TYPE_BMP;
    if (ext.IsSameAs("png", false)) return wxBITMAP_TYPE_PNG;
    return wxBITMAP_TYPE_INVALID;
}

// The entry extension of a picture file kept as it was read; empty for a
// format the reader does not take.
wxString ExtensionOfType(int type) {
    if (type == wxBITMAP_TYPE_JPEG) return "jpg";
    if (type == wxBITMAP_TYPE_PNG) return "png";
    if (type == wxBITMAP_TYPE_BMP) return "bmp";
    return wxString();
}

// Whether the picture came from a file without lossy compression.
bool IsLosslessSource(int type) {
    return type != 0 && type != wxBITMAP_TYPE_INVALID && type != wxBITMAP_TYPE_JPEG;
}

// Whether the entry holds a picture for its name's extension: a picture
// format's, in any case.
bool IsPictureEntry(wxString const& entry) {
    wxString const ext = wxFileName(entry).GetExt().Lower();
    return ext == "jpg" || ext == "jpeg" || ext == "png" || ext == "bmp" || ext == "gif" || ext == "tif" ||
           ext == "tiff";
}

// The "name" of the node's attachment child; false when there is no child.
bool AttachedEntry(wxXmlNode* node, wxString const& attachment, wxString& entry) {
    wxXmlNode* child = FindXmlChild(node, attachment);
    if (child == nullptr) return false;
    entry.clear();
    GetXmlProperty(child, "name", &entry);
    return true;
}

// What an ".xml" entry written holds: its bytes and the nodes a reader's
// check counts in them.
struct SXmlCount {
    size_t entry = 0; // in writing order, from 0
    unsigned long long bytes = 0;
    unsigned long long nodes = 0;
    // Without the texts of white space only, which a document's tree drops
    // (a rich text keeps them).
    unsigned long long documentNodes = 0;
    // Whether it holds a rich text, and the paragraphs and runs a reader
    // builds of it.
    bool richText = false;
    unsigned long long objects = 0;
};

// Whether the element `name` starts at `at` of the text (at a "<").
bool StartsElement(std::string const& text, size_t at, char const* name) {
    size_t const length = std::char_traits<char>::length(name);
    if (text.compare(at + 1, length, name) != 0 || at + 1 + length >= text.size()) return false;
    char const next = text[at + 1 + length];
    return next == ' ' || next == '>' || next == '/' || next == '\n' || next == '\t' || next == '\r';
}

// Whether the document is a rich text, and the paragraphs and runs a reader
// builds of it as the writer writes it (every paragraph holds a run at
// least), or more.
bool CountRichTextObjects(std::string const& text, unsigned long long& objects) {
    objects = 0;
    size_t root = text.find('<');
    while (root != std::string::npos && root + 1 < text.size() && (text[root + 1] == '?' || text[root + 1] == '!'))
        root = text.find('<', root + 1);
    if (root == std::string::npos || !StartsElement(text, root, "richtext")) return false;
    bool open = false;
    unsigned long long runs = 0;
    auto const end = [&objects, &open, &runs] {
        if (open) objects += 1 + std::max<unsigned long long>(1, runs);
        open = false;
        runs = 0;
    };
    for (size_t at = text.find('<', root + 1); at != std::string::npos; at = text.find('<', at + 1)) {
        if (StartsElement(text, at, "paragraph")) {
            end();
            open = true;
        } else if (StartsElement(text, at, "/paragraph")) {
            end();
        } else if (StartsElement(text, at, "text") || StartsElement(text, at, "symbol") ||
                   StartsElement(text, at, "image")) {
            ++runs;
        }
    }
    end();
    return true;
}

// A picture entry as the reader will count it.
struct SPictureCount {
    size_t entry = 0; // in writing order, from 0
    unsigned long long bytes = 0;
    // As its header declares it ((0, 0) when it does not).
    wxSize size;
};

// Deflates every entry, also small ones that would not shrink, but those it
// is told to store, and counts the bytes of each ".xml" entry and its nodes
// as the reader's check counts them (zuvo::xmlNodeCount for expat, over the
// entry's text kept until it ends, with the texts of white space only as a
// rich text keeps them, and without as a document drops them): what the
// writer counts is what the reader will count, or more. Of a picture entry,
// its bytes and the size its header declares.
class CXmlCountingZipOutputStream : public wxZipOutputStream {
public:
    CXmlCountingZipOutputStream(wxOutputStream& stream, std::set<size_t> const& stored)
        : wxZipOutputStream(stream, -1, wxConvLocal), m_stored(stored), m_entries(0), m_xml(false), m_picture(false) {}

    bool PutNextEntry(wxString const& name, wxDateTime const& date = wxDateTime::Now(),
                      wxFileOffset size = wxInvalidOffset) override {
        EndXml();
        EndPicture();
        wxZipEntry* entry = new wxZipEntry(name, date, size);
        size_t const index = m_entries++;
        entry->SetMethod(m_stored.count(index) != 0 ? wxZIP_METHOD_STORE : wxZIP_METHOD_DEFLATE);
        m_picture = IsPictureEntry(name);
        if (m_picture) {
            m_pictures.emplace_back();
            m_pictures.back().entry = index;
        }
        m_xml = name.Lower().EndsWith(".xml");
        if (m_xml) {
            m_counts.emplace_back();
            m_counts.back().entry = index;
        }
        return wxZipOutputStream::PutNextEntry(entry);
    }

    bool Close() override {
        EndXml();
        EndPicture();
        return wxZipOutputStream::Close();
    }

    std::vector<SXmlCount> const& GetCounts() {
        EndXml();
        return m_counts;
    }

    std::vector<SPictureCount> const& GetPictures() {
        EndPicture();
        return m_pictures;
    }

protected:
    size_t OnSysWrite(void const* buffer, size_t size) override {
        size_t const written = wxZipOutputStream::OnSysWrite(buffer, size);
        if (m_xml) m_text.append(static_cast<char const*>(buffer), written);
        if (m_picture) {
            m_pictures.back().bytes += written;
            if (m_head.size() < pictureHeaderBytes)
                m_head.append(static_cast<char const*>(buffer), std::min(written, pictureHeaderBytes - m_head.size()));
        }
        return written;
    }

private:
    void EndPicture() {
        if (m_picture) m_pictures.back().size = wxutil::DeclaredPictureSize(m_head.data(), m_head.size());
        m_picture = false;
        std::string().swap(m_head);
    }

    // The text of the ".xml" entry written last counted, and given back.
    void EndXml() {
        if (m_xml) {
            SXmlCount& count = m_counts.back();
            count.bytes = m_text.size();
            count.nodes = zuvo::xmlNodeCount(m_text.data(), m_text.size(), zuvo::XmlReader::Expat, SIZE_MAX - 1);
            count.documentNodes =
                zuvo::xmlNodeCount(m_text.data(), m_text.size(), zuvo::XmlReader::Expat, SIZE_MAX - 1, false);
            count.richText = CountRichTextObjects(m_text, count.objects);
        }
        m_xml = false;
        std::string().swap(m_text);
    }

    std::set<size_t> const& m_stored;
    size_t m_entries;
    bool m_xml;
    std::string m_text;
    std::vector<SXmlCount> m_counts;
    bool m_picture;
    // The first bytes of the picture entry written last.
    std::string m_head;
    std::vector<SPictureCount> m_pictures;
};

// The bytes of a memory output read back.
class CMemoryInput : public wxInputStream {
public:
    explicit CMemoryInput(wxutil::CGrowingOutputStream const& memory) : m_memory(memory), m_position(0) {}
    bool IsSeekable() const override { return true; }
    wxFileOffset GetLength() const override { return m_memory.GetLength(); }

protected:
    size_t OnSysRead(void* buffer, size_t size) override {
        size_t const got = m_memory.ReadAt(m_position, buffer, size);
        m_position += got;
        if (got == 0) m_lasterror = wxSTREAM_EOF;
        return got;
    }
    wxFileOffset OnSysSeek(wxFileOffset pos, wxSeekMode mode) override {
        wxFileOffset target = pos;
        if (mode == wxFromCurrent) target += static_cast<wxFileOffset>(m_position);
        else if (mode == wxFromEnd) target += m_memory.GetLength();
        if (target < 0 || target > m_memory.GetLength()) return wxInvalidOffset;
        m_position = static_cast<size_t>(target);
        return target;
    }
    wxFileOffset OnSysTell() const override { return static_cast<wxFileOffset>(m_position); }

private:
    wxutil::CGrowingOutputStream const& m_memory;
    size_t m_position;
};

bool IsXmlEntry(wxZipEntry const& entry) {
    return entry.GetInternalName().Lower().EndsWith(".xml");
}

// Its paragraphs and the runs they hold.
size_t TextObjectsOf(wxRichTextBuffer const& buffer) {
    size_t objects = 0;
    for (wxRichTextObject const* paragraph : buffer.GetChildren()) {
        ++objects;
        if (auto const* composite = dynamic_cast<wxRichTextCompositeObject const*>(paragraph))
            objects += composite->GetChildCount();
    }
    return objects;
}

unsigned long long CompressedSize(wxZipEntry const& entry) {
    wxFileOffset const size = entry.GetCompressedSize();
    return size > 0 ? static_cast<unsigned long long>(size) : 0;
}

} // namespace

std::unique_ptr<wxutil::CGrowingOutputStream> WriteXmlZip(std::function<bool(wxZipOutputStream& zip)> const& write) {
    std::set<size_t> stored;
    for (int attempt = 0;; ++attempt) {
        auto memory = std::make_unique<wxutil::CGrowingOutputStream>();
        bool made = false;
        std::vector<SXmlCount> counts;
        std::vector<SPictureCount> pictures;
        {
            CXmlCountingZipOutputStream zip(*memory, stored);
            made = write(zip);
            made = zip.Close() && made;
            counts = zip.GetCounts();
            pictures = zip.GetPictures();
        }
        if (!made || !memory->IsOk()) return nullptr;
        unsigned long long bytes = 0;
        unsigned long long nodes = 0;
        unsigned long long objects = 0;
        for (SXmlCount const& count : counts) {
            bytes += count.bytes;
            nodes += count.nodes;
            objects += count.objects;
        }
        // What the pictures count as, each entry once, as the reader counts
        // them (a picture it does not decode as its bytes).
        unsigned long long charged = 0;
        for (SPictureCount const& picture : pictures) {
            bool const decoded = picture.size.x > 0 && picture.size.y > 0 &&
                                 static_cast<unsigned long long>(picture.size.x) * picture.size.y <=
                                     static_cast<unsigned long long>(wxutil::MaxPicturePixels);
            charged += decoded ? wxutil::CPictureBudget::Charge(picture.size, picture.bytes)
                               : picture.bytes / wxutil::PictureKeptBytesPerPixel;
        }
        zuvo::SXmlLimits const floors = XmlBudgetOfFile(0);
        if (bytes <= floors.maxBytes && nodes <= floors.maxNodes && objects <= TextObjectsFloor &&
            objects * TextObjectPixels + charged <= FileFloorPixels)
            return memory;
        // The budget as the reader gives it, by the directory of the zip made.
        std::vector<unsigned long long> compressed;
        {
            CMemoryInput input(*memory);
            wxZipInputStream zip(input, wxConvLocal);
            wxLogNull quiet;
            while (wxZipEntry* entry = zip.GetNextEntry()) {
                compressed.push_back(CompressedSize(*entry));
                delete entry;
            }
        }
        unsigned long long xml = 0;
        unsigned long long texts = 0;
        for (SXmlCount const& count : counts) {
            unsigned long long const deflated = count.entry < compressed.size() ? compressed[count.entry] : 0;
            xml += deflated;
            if (count.richText) texts += deflated;
        }
        // The texts' room on what the pictures take of the floor they share;
        // the bytes of texts buy pixels too.
        wxutil::CPictureBudget bought(texts);
        for (SPictureCount const& picture : pictures)
            if (picture.entry < compressed.size()) bought.AddBytes(compressed[picture.entry]);
        size_t const textRoom = TextObjectsBesidePictures(texts, PicturesOnFloorOf(charged, bought.GetBought()));
        zuvo::SXmlLimits const budget = XmlBudgetOfFile(xml);
        zuvo::SXmlLimits const held = XmlHeldBudgetOfFile(xml);
        bool const inAll = bytes <= budget.maxBytes && nodes <= budget.maxNodes && objects <= textRoom;
        auto beyondHeld = [&held](SXmlCount const& count) {
            return count.bytes > held.maxBytes || count.documentNodes > held.maxNodes;
        };
        if ((inAll && std::none_of(counts.begin(), counts.end(), beyondHeld)) || attempt == 2) return memory;
        // Stored, the entries that hold more than their deflated bytes give
        // room for (XML unpacks far, or is dense with nodes, paragraphs or
        // runs), and those beyond what one document may hold: a stored entry
        // takes its own bytes, which give room for what the program writes.
        // Should that not do, every ".xml" entry is stored.
        for (SXmlCount const& count : counts) {
            unsigned long long const deflated = count.entry < compressed.size() ? compressed[count.entry] : 0;
            bool const dense = count.bytes > deflated * XmlUnpackPerByte ||
                               count.nodes > deflated / XmlEntryBytesPerNode ||
                               count.objects > deflated / TextBytesPerObject;
            if (attempt == 1 || beyondHeld(count) || (!inAll && dense)) stored.insert(count.entry);
        }
    }
}

namespace {

zuvo::SXmlLimits XmlLimitsAtRates(unsigned long long xmlEntryBytes, unsigned long long unpackPerByte,
                                  unsigned long long bytesPerNode) {
    unsigned long long const bytes = std::min<unsigned long long>(xmlEntryBytes, XmlUnpackCeiling);
    zuvo::SXmlLimits limits = zuvo::DefaultXmlLimits;
    limits.maxBytes = std::min(XmlUnpackCeiling, std::max(XmlUnpackFloor, static_cast<size_t>(bytes * unpackPerByte)));
    limits.maxNodes = std::min(XmlNodesCeiling, std::max(XmlNodesFloor, static_cast<size_t>(bytes / bytesPerNode)));
    return limits;
}

} // namespace

zuvo::SXmlLimits XmlBudgetOfFile(unsigned long long xmlEntryBytes) {
    return XmlLimitsAtRates(xmlEntryBytes, XmlUnpackPerByte, XmlEntryBytesPerNode);
}

zuvo::SXmlLimits XmlHeldBudgetOfFile(unsigned long long xmlEntryBytes) {
    return XmlLimitsAtRates(xmlEntryBytes, XmlHeldUnpackPerByte, XmlHeldEntryBytesPerNode);
}

unsigned long long PicturesOnFloorOf(unsigned long long taken, unsigned long long bought) {
    return taken > bought ? taken : 0;
}

size_t TextObjectsBesidePictures(unsigned long long textEntryBytes, unsigned long long picturesOnFloor) {
    unsigned long long const left = FileFloorPixels - std::min(FileFloorPixels, picturesOnFloor);
    size_t const floor = static_cast<size_t>(std::min<unsigned long long>(TextObjectsFloor, left / TextObjectPixels));
    return TextObjectsOfFile(textEntryBytes, floor);
}

size_t TextObjectsOfFile(unsigned long long textEntryBytes, size_t floor) {
    unsigned long long const objects = floor + textEntryBytes / TextBytesPerObject;
    return static_cast<size_t>(std::min<unsigned long long>(TextObjectsCeiling, objects));
}

// ------------------------------------------------------------------ writer

CZipResources::CZipResources(wxZipOutputStream* stream)
    : m_stream(stream), m_reduceResources(false), m_noCompression(false) {}

CZipResources::~CZipResources() = default;

void CZipResources::StartEntry(wxXmlNode* node, wxString const& attachment, wxString const& entry) {
    if (m_stream != nullptr) m_stream->PutNextEntry(entry, wxDateTime::Now());
    if (wxXmlNode* child = AddXmlChild(node, attachment)) SetXmlProperty(child, "name", entry);
}

void CZipResources::AddBitmap(wxXmlNode* node, wxString const& name, wxBitmap* bitmap, wxFileName const& file) {
    AddPicture(node, name, bitmap, SPictureSource(), file);
}

void CZipResources::AddPicture(wxXmlNode* node, wxString const& name, wxBitmap* bitmap, SPictureSource const& source,
                               wxFileName const&) {
    int const id = m_ids.GetNextId();
    // The bytes read are written back: no new loss on every save.
    wxString const kept = source.HasBytes() ? ExtensionOfType(source.type) : wxString();
    if (!kept.empty()) {
        StartEntry(node, name, wxString::Format("image%d.%s", id, kept));
        if (m_stream != nullptr) m_stream->Write(source.bytes->data(), source.bytes->size());
        return;
    }
    wxImage image = bitmap != nullptr && bitmap->IsOk() ? bitmap->ConvertToImage() : wxImage();
    bool const png = m_noCompression || image.HasMask() || image.HasAlpha() || IsLosslessSource(source.type);
    wxString const entry = wxString::Format("image%d.%s", id, png ? "png" : "jpg");
    StartEntry(node, name, entry);
    if (m_stream == nullptr || !image.IsOk()) return;
    wxLogNull quiet;
    image.SaveFile(*m_stream, png ? wxBITMAP_TYPE_PNG : wxBITMAP_TYPE_JPEG);
}

void CZipResources::StartTextEntry(wxXmlNode* node, wxString const& attachment) {
    // Not by wxString::Format, whose room of kilobytes for each name took a
    // fifth of a large table's save.
    StartEntry(node, attachment, wxString::FromAscii(("text" + std::to_string(m_ids.GetNextId()) + ".xml").c_str()));
}

void CZipResources::AddRichText(wxXmlNode* node, wxString const& name, wxRichTextBuffer* buffer) {
    StartTextEntry(node, name);
    if (m_stream != nullptr && buffer != nullptr) SaveRichTextXML(*buffer, *m_stream);
}

void CZipResources::AddRichTextXml(wxXmlNode* node, wxString const& name, std::string const& document) {
    StartTextEntry(node, name);
    if (m_stream != nullptr) m_stream->Write(document.data(), document.size());
}

long long CZipResources::GetHashFromImage(wxImage const& image) const {
    uint64_t sum = 0;
    if (!image.IsOk()) return 0;
    bool const alpha = image.HasAlpha();
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            sum += image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y);
            if (alpha) sum += image.GetAlpha(x, y);
        }
    }
    // Width × 10^4 as a 32-bit number, the rest in 64 bits, both wrapping.
    uint32_t const width = static_cast<uint32_t>(image.GetWidth()) * 10000u;
    uint64_t const hash = sum * 100000000ull + static_cast<uint64_t>(static_cast<int32_t>(width)) +
                          static_cast<uint64_t>(static_cast<int64_t>(image.GetHeight()));
    return static_cast<long long>(hash);
}

// ------------------------------------------------------------------ reader

CZipCatalogue::CZipCatalogue(wxZipInputStream* stream)
    : m_stream(stream),
      m_built(false),
      m_held{SIZE_MAX, zuvo::DefaultXmlLimits.maxDepth, SIZE_MAX},
      m_heldBytes(0),
      m_openSize(0),
      m_open(nullptr),
      m_pastMost(false),
      m_textBytes(0),
      m_textObjectsHeld(0) {}

CZipCatalogue::~CZipCatalogue() {
    for (wxZipEntry* entry : m_entries) delete entry;
}

void CZipCatalogue::BuildCatalogue() {
    if (m_built) return;
    m_built = true;
    if (m_stream == nullptr) return;
    wxLogNull quiet;
    while (wxZipEntry* entry = m_stream->GetNextEntry()) {
        m_catalogue[entry->GetInternalName()] = entry;
        m_entries.push_back(entry);
    }
    CheckLayout();
    // What the file holds of pictures: the bytes of their entries in the
    // file, and never more than the file holds.
    unsigned long long bytes = 0;
    for (wxZipEntry* entry : m_entries) {
        wxFileOffset const stored = entry->GetCompressedSize();
        if (stored > 0 && IsPictureEntry(entry->GetInternalName())) bytes += static_cast<unsigned long long>(stored);
    }
    wxInputStream* archive = m_stream->GetFilterInputStream();
    wxFileOffset const length = archive != nullptr ? archive->GetLength() : wxInvalidOffset;
    if (length >= 0) bytes = std::min(bytes, static_cast<unsigned long long>(length));
    m_pictures = wxutil::CPictureBudget(bytes);
    SharePictureFloor();
}

unsigned long long CZipCatalogue::PicturesOnFloor() const {
    return PicturesOnFloorOf(m_pictures.GetTaken(), m_pictures.GetBought());
}

unsigned long long CZipCatalogue::TextsOnFloor() const {
    unsigned long long const bought = m_textBytes / TextBytesPerObject;
    unsigned long long const beyond = m_textObjectsHeld > bought ? m_textObjectsHeld - bought : 0;
    return std::min(beyond, FileFloorPixels / TextObjectPixels) * TextObjectPixels;
}

void CZipCatalogue::SharePictureFloor() {
    unsigned long long const left = FileFloorPixels - std::min(FileFloorPixels, TextsOnFloor());
    m_pictures.SetFloor(std::min(wxutil::PicturePixelsFloor, left));
}

size_t CZipCatalogue::TextObjectsAllowed() const {
    return TextObjectsBesidePictures(m_textBytes, PicturesOnFloor());
}

wxutil::CPictureBudget const& CZipCatalogue::GetPictureBudget() {
    BuildCatalogue();
    SharePictureFloor();
    return m_pictures;
}

void CZipCatalogue::CheckLayout() {
    wxInputStream* archive = m_stream->GetFilterInputStream();
    if (archive == nullptr || !archive->IsSeekable()) return;
    std::vector<SZipPlace> places;
    m_damage = CheckZipLayout(*archive, places);
    // The reader must have taken the same directory, entry for entry.
    bool same = places.size() == m_entries.size();
    for (size_t i = 0; same && i < places.size(); ++i) {
        wxZipEntry const& entry = *m_entries[i];
        SZipPlace const& place = places[i];
        same = entry.GetOffset() == static_cast<wxFileOffset>(place.offset) && entry.GetCrc() == place.crc &&
               entry.GetCompressedSize() == static_cast<wxFileOffset>(place.compressedSize) &&
               entry.GetSize() == static_cast<wxFileOffset>(place.size) && entry.GetMethod() == place.method;
    }
    if (m_damage.empty() && !same) m_damage = "the zip directory is damaged";
    if (m_damage.empty()) {
        // The reader updates an entry's sums from its descriptor as it reads.
        for (size_t i = 0; i < places.size(); ++i) m_sums[m_entries[i]] = {places[i].crc, places[i].size};
        return;
    }
    m_catalogue.clear();
    for (wxZipEntry* entry : m_entries) delete entry;
    m_entries.clear();
}

wxString const& CZipCatalogue::GetDamage() {
    BuildCatalogue();
    return m_damage;
}

wxZipEntry* CZipCatalogue::FindEntry(wxString const& name) {
    BuildCatalogue();
    auto found = m_catalogue.find(wxZipEntry::GetInternalName(name, wxPATH_NATIVE));
    return found == m_catalogue.end() ? nullptr : found->second;
}

bool CZipCatalogue::OpenEntry(wxString const& name) {
    wxZipEntry* entry = FindEntry(name);
    return entry != nullptr && OpenEntry(entry);
}

bool CZipCatalogue::OpenEntry(wxZipEntry* entry) {
    if (m_stream == nullptr || entry == nullptr) return false;
    wxLogNull quiet;
    m_openEntry = entry->GetInternalName();
    m_open = entry;
    wxFileOffset const size = entry->GetSize();
    m_openSize = size > 0 && size < maxEntryBytes ? static_cast<size_t>(size) : 0;
    return m_stream->OpenEntry(*entry);
}

bool CZipCatalogue::ReadEntry(wxString const& name, std::vector<char>& bytes) {
    bytes.clear();
    wxZipEntry* entry = FindEntry(name);
    if (entry == nullptr || entry->GetSize() > maxEntryBytes || !OpenEntry(entry)) return false;
    return ReadOpenEntry(bytes);
}

int CZipCatalogue::GetEntryCount() {
    BuildCatalogue();
    return static_cast<int>(m_entries.size());
}

wxZipEntry* CZipCatalogue::GetEntry(int index) {
    BuildCatalogue();
    if (index < 0 || index >= static_cast<int>(m_entries.size())) return nullptr;
    return m_entries[static_cast<size_t>(index)];
}

bool CZipCatalogue::ReadOpenEntry(std::vector<char>& bytes) {
    return ReadOpenEntry(bytes, static_cast<size_t>(maxEntryBytes));
}

bool CZipCatalogue::ReadOpenEntry(std::vector<char>& bytes, size_t most) {
    bytes.clear();
    m_pastMost = false;
    size_t limit = std::min(most, static_cast<size_t>(maxEntryBytes));
    // Bytes past the size that the checked directory gives are not read:
    // the entry does not read whole.
    auto const sums = m_sums.find(m_open);
    bool const claimed = sums != m_sums.end() && sums->second.second < limit;
    if (claimed) limit = static_cast<size_t>(sums->second.second);
    // wxInputStream::Read clears all the room it is given before it reads:
    // the room asked for follows the size the entry claims (the bytes read
    // decide, a claim only sets where to start), at most one byte past the
    // limit.
    size_t piece = std::min<size_t>(std::max<size_t>(m_openSize + 1, 256), 65536);
    wxLogNull quiet;
    bool past = false;
    while (!past) {
        size_t const at = bytes.size();
        piece = std::min(piece, limit + 1 - at);
        bytes.resize(at + piece);
        m_stream->Read(bytes.data() + at, piece);
        size_t const got = m_stream->LastRead();
        bytes.resize(at + got);
        if (got == 0) break;
        if (bytes.size() > limit && !claimed) {
            bytes.resize(at);
            m_pastMost = true;
            return false;
        }
        past = bytes.size() > limit;
        piece = got < piece ? 256 : std::min<size_t>(2 * piece, 65536);
    }
    // The reader checks the length and checksum at the entry's end, against
    // the header or the descriptor; these against the directory.
    bool whole = !past && m_stream->GetLastError() == wxSTREAM_EOF;
    if (whole && sums != m_sums.end() && m_whole.count(m_open) == 0) {
        uLong crc = crc32(0L, Z_NULL, 0);
        for (size_t at = 0; at < bytes.size();) {
            uInt const piece = static_cast<uInt>(std::min<size_t>(bytes.size() - at, 1u << 30));
            crc = crc32(crc, reinterpret_cast<Bytef const*>(bytes.data() + at), piece);
            at += piece;
        }
        whole = crc == sums->second.first && bytes.size() == sums->second.second;
        if (whole) m_whole.insert(m_open);
    }
    if (!whole) {
        if (m_damage.empty()) m_damage = "the entry \"" + m_openEntry + "\" does not read whole";
        bytes.clear();
        // The other entries may still be read.
        m_stream->Reset();
        return false;
    }
    return true;
}

bool CZipCatalogue::ReadXmlEntry(std::vector<char>& bytes, zuvo::SXmlLimits const& own) {
    if (ReadOpenEntry(bytes, m_xml.GetBytesFor(own))) return true;
    m_xml.TakeStopped(bytes.size(), own);
    return false;
}

void CZipCatalogue::SetXmlBudgetOfFile() {
    BuildCatalogue();
    unsigned long long bytes = 0;
    for (wxZipEntry const* entry : m_entries) {
        if (IsXmlEntry(*entry)) bytes += CompressedSize(*entry);
    }
    m_xml = wxutil::CXmlBudget(XmlBudgetOfFile(bytes), bytes);
    m_held = XmlHeldBudgetOfFile(bytes);
    m_heldBytes = bytes;
}

wxString CZipCatalogue::GetRefusal() const {
    if (m_xml.IsSpent()) return "its XML " + m_xml.GetProblem();
    return m_refusedText;
}

wxutil::XmlLoad CZipCatalogue::LoadXmlEntry(wxString const& name, wxXmlDocument& document) {
    // Bounded by the budget, so that a refusal names the bytes of the XML
    // entries, and by what the document's tree may hold where that is less.
    zuvo::SXmlLimits const& total = m_xml.GetTotal();
    zuvo::SXmlLimits const own = {m_held.maxBytes < total.maxBytes ? m_held.maxBytes : SIZE_MAX,
                                  zuvo::DefaultXmlLimits.maxDepth,
                                  m_held.maxNodes < total.maxNodes ? m_held.maxNodes : SIZE_MAX};
    wxutil::XmlLoad const loaded = LoadXmlEntry(name, document, own);
    // Refused for the document's own limit (an entry beyond what any entry
    // may hold is refused as before).
    bool const held = (loaded == wxutil::XmlLoad::TooLarge && own.maxBytes <= static_cast<size_t>(maxEntryBytes)) ||
                      (loaded == wxutil::XmlLoad::TooManyNodes && own.maxNodes != SIZE_MAX);
    if (held && m_damage.empty() && !m_xml.IsSpent() && m_refusedText.empty())
        m_refusedText = "its document \"" + name + "\" " + wxutil::XmlLoadProblem(loaded, own) +
                        wxString::Format(", more than XML entries of %llu bytes hold", m_heldBytes);
    return loaded;
}

wxutil::XmlLoad CZipCatalogue::LoadXmlEntry(wxString const& name, wxXmlDocument& document,
                                            zuvo::SXmlLimits const& own) {
    wxZipEntry* entry = FindEntry(name);
    if (entry == nullptr || !OpenEntry(entry)) return wxutil::XmlLoad::Unreadable;
    std::vector<char> bytes;
    if (!ReadXmlEntry(bytes, own)) return m_damage.empty() ? wxutil::XmlLoad::TooLarge : wxutil::XmlLoad::Unreadable;
    return m_xml.Load(document, bytes.data(), bytes.size(), wxXMLDOC_NONE, own);
}

wxImage CZipCatalogue::DecodeImage(std::vector<char> const& bytes, int imageType) {
    return wxutil::DecodePicture(bytes.data(), bytes.size(), static_cast<wxBitmapType>(imageType)).image;
}

void CZipCatalogue::RefusePicture(wxString const& entryName, wxSize const& size, std::string const& kept) {
    std::string why = size != wxSize() ? "of " + std::to_string(size.x) + " x " + std::to_string(size.y) + " pixels "
                                       : std::string();
    if (!kept.empty()) why += "in " + kept + " bytes ";
    why += m_pictures.Beyond();
    if (m_pictures.GetFloor() < wxutil::PicturePixelsFloor)
        why += " beside texts of " + std::to_string(m_textObjectsHeld) + " paragraphs and runs";
    m_refusedText = "its picture \"" + entryName + "\" " + why;
    throw wxutil::CWXError("The picture \"" + entryName + "\" " + why + ".");
}

bool CZipCatalogue::ReadPictureEntry(std::vector<char>& bytes, wxBitmapType type, wxString const& entryName) {
    BuildCatalogue();
    SharePictureFloor();
    size_t const most = static_cast<size_t>(
        std::min(m_pictures.GetMostKeptBytes(), static_cast<unsigned long long>(maxEntryBytes)));
    // An entry whose checked directory claims more (its bytes read must
    // match the claim) is read no further than its header.
    auto const sums = m_open != nullptr ? m_sums.find(m_open) : m_sums.end();
    bool const claimsMore = sums != m_sums.end() && sums->second.second > most;
    if (ReadOpenEntry(bytes, claimsMore ? pictureHeaderBytes : most)) {
        if (!claimsMore) return true;
    } else if (!m_pastMost) {
        return false;
    }
    // Refused as a whole reading would refuse it: by its bytes where they
    // count for more than its pixels (or its pixels would not be decoded).
    wxSize const size = wxutil::DeclaredPictureSize(bytes.data(), bytes.size(), type);
    bytes.clear();
    unsigned long long const pixels =
        static_cast<unsigned long long>(size.x) * static_cast<unsigned long long>(size.y);
    unsigned long long const kept = claimsMore ? sums->second.second : static_cast<unsigned long long>(most) + 1;
    bool const byBytes = kept / wxutil::PictureKeptBytesPerPixel > pixels ||
                         pixels > static_cast<unsigned long long>(wxutil::MaxPicturePixels);
    std::string const bytesKept = claimsMore ? std::to_string(kept) : "more than " + std::to_string(most);
    RefusePicture(entryName, size, byBytes ? bytesKept : std::string());
    return false;
}

wxImage CZipCatalogue::DecodeCounted(std::vector<char> const& bytes, wxBitmapType type, wxString const& entryName) {
    BuildCatalogue();
    SharePictureFloor();
    unsigned long long const kept = bytes.size();
    auto refuse = [this, &entryName, kept](wxSize const& size) {
        bool const byBytes = kept / wxutil::PictureKeptBytesPerPixel >
                             static_cast<unsigned long long>(size.x) * static_cast<unsigned long long>(size.y);
        RefusePicture(entryName, size, byBytes ? std::to_string(kept) : std::string());
    };
    // The bytes the file keeps of it count with its pixels: a picture whose
    // bytes go beyond the rest is refused before it is decoded.
    wxSize walked;
    if (wxutil::IsAcceptedPicture(bytes.data(), bytes.size(), type, walked) &&
        wxutil::CPictureBudget::Charge(walked, kept) > static_cast<unsigned long long>(m_pictures.GetRest()))
        refuse(walked);
    wxutil::SPicture picture = wxutil::DecodePicture(bytes.data(), bytes.size(), type, m_pictures.GetRest());
    if (picture.image.IsOk()) {
        if (!m_pictures.Take(picture.image.GetSize(), kept)) refuse(picture.image.GetSize());
        return picture.image;
    }
    wxSize const size = picture.tooLarge;
    // A picture beyond what any file may hold stays undecoded; one beyond
    // the rest of this file's refuses the file.
    if (size != wxSize() && static_cast<long long>(size.x) * size.y <= wxutil::MaxPicturePixels) refuse(size);
    return wxImage();
}

CZipCatalogue::SDecoded const* CZipCatalogue::Decoded(wxString const& entryName, wxBitmapType type) {
    wxZipEntry* entry = FindEntry(entryName);
    if (entry == nullptr || entry->GetSize() > maxEntryBytes) return nullptr;
    auto const key = std::make_pair(entry->GetInternalName(), static_cast<int>(type));
    auto found = m_decoded.find(key);
    if (found != m_decoded.end()) return found->second.bytes ? &found->second : nullptr;
    SDecoded& decoded = m_decoded[key];
    auto bytes = std::make_shared<std::vector<char>>();
    if (!OpenEntry(entry) || !ReadPictureEntry(*bytes, type, entryName)) return nullptr;
    decoded.bytes = bytes;
    wxImage image = DecodeCounted(*bytes, type, entryName);
    if (image.IsOk()) decoded.bitmap = std::make_shared<wxBitmap>(wxutil::BitmapOfPicture(std::move(image)));
    // Kept undecoded, to be written again, its bytes count all the same
    // (they were read within the rest).
    else m_pictures.TakeKept(bytes->size());
    return &decoded;
}

wxBitmap* CZipCatalogue::GetBitmapEntry(wxXmlNode*, wxString const& entryName, int imageType, wxFileName& file) {
    wxZipEntry* entry = FindEntry(entryName);
    if (entry == nullptr || entry->GetSize() > maxEntryBytes) return nullptr;
    file.Clear();
    if (imageType < wxBITMAP_TYPE_INVALID || imageType > wxBITMAP_TYPE_ANY) return nullptr;
    SDecoded const* decoded = Decoded(entryName, static_cast<wxBitmapType>(imageType));
    if (decoded == nullptr || !decoded->bitmap) return nullptr;
    // The copy shares the pixels.
    return new wxBitmap(*decoded->bitmap);
}

wxBitmap* CZipCatalogue::GetBitmapEntry(wxXmlNode* node, wxString const& name, wxFileName& file) {
    wxString entry;
    if (!AttachedEntry(node, name, entry)) return nullptr;
    file.Clear();
    wxBitmapType type = TypeOfExtension(entry);
    if (type == wxBITMAP_TYPE_INVALID) return nullptr;
    return GetBitmapEntry(node, entry, type, file);
}

wxBitmap* CZipCatalogue::GetPicture(wxXmlNode* node, wxString const& name, wxFileName& file, SPictureSource& source) {
    source = SPictureSource();
    wxString entryName;
    if (!AttachedEntry(node, name, entryName)) return nullptr;
    file.Clear();
    wxBitmapType const type = TypeOfExtension(entryName);
    if (type == wxBITMAP_TYPE_INVALID) return nullptr;
    SDecoded const* decoded = Decoded(entryName, type);
    if (decoded == nullptr) return nullptr;
    source.bytes = decoded->bytes;
    source.type = type;
    if (decoded->bitmap) return new wxBitmap(*decoded->bitmap);
    // Kept as it is; the reader's owner tells the user.
    wxString shown;
    GetXmlProperty(node, "name", &shown);
    if (shown.empty() && GetXmlProperty(node, "filename", &shown)) shown = wxFileName(shown).GetFullName();
    m_undecodable.push_back(shown.empty() ? entryName : "\"" + shown + "\" (" + entryName + ")");
    return nullptr;
}

wxBitmap* CZipCatalogue::GetBitmapEntry(wxString const& entry, wxSize maxSize) {
    wxBitmapType type = TypeOfExtension(entry);
    if (type == wxBITMAP_TYPE_INVALID || m_stream == nullptr) return nullptr;
    std::vector<char> bytes;
    if (!ReadPictureEntry(bytes, type, entry)) return nullptr;
    wxImage image = DecodeCounted(bytes, type, entry);
    if (!image.IsOk()) return nullptr;
    if (maxSize.x >= 0 || maxSize.y >= 0) ScaleWxImageHQ(image, maxSize);
    return new wxBitmap(image);
}

wxRichTextBuffer* CZipCatalogue::GetRichTextEntry(wxXmlNode* node, wxString const& name) {
    std::string document;
    return GetRichTextDocument(node, name, document);
}

wxRichTextBuffer* CZipCatalogue::GetRichTextDocument(wxXmlNode* node, wxString const& name, std::string& document) {
    document.clear();
    wxString entryName;
    if (!AttachedEntry(node, name, entryName)) return nullptr;
    wxZipEntry* entry = FindEntry(entryName);
    if (entry == nullptr || entry->GetSize() > maxEntryBytes || !OpenEntry(entry)) return nullptr;
    std::vector<char> bytes;
    // The pictures a text holds, and its paragraphs and runs, are counted by
    // its bytes in the file.
    BuildCatalogue();
    if (m_textsCounted.insert(entry->GetInternalName()).second && entry->GetCompressedSize() > 0) {
        unsigned long long const stored = static_cast<unsigned long long>(entry->GetCompressedSize());
        m_pictures.AddBytes(stored);
        m_textBytes += stored;
    }
    auto refuse = [this, &entryName](wxString const& why) {
        m_refusedText = "its text \"" + entryName + "\" " + why;
        throw wxutil::CWXError("The text \"" + entryName + "\" of the file " + why + ".");
    };
    size_t allowed = TextObjectsAllowed();
    size_t const room = allowed - std::min(allowed, m_textObjectsHeld);
    auto beyondRoom = [&refuse, &allowed, this] {
        wxString why = wxString::Format("would take the texts of the file beyond %zu paragraphs and runs, more than "
                                        "text entries of %llu bytes allow",
                                        allowed, m_textBytes);
        if (PicturesOnFloor() > FileFloorPixels - TextObjectsFloor * TextObjectPixels)
            why += wxString::Format(" beside pictures of %llu pixels", m_pictures.GetTaken());
        refuse(why);
    };
    // Named again: refused before it is read again where what it built at
    // first has no room.
    auto const named = m_textObjects.find(entry->GetInternalName());
    if (named != m_textObjects.end() && named->second > room) beyondRoom();
    bool const read = ReadXmlEntry(bytes, RichTextXmlLimits);
    if (m_xml.IsSpent()) throw wxutil::CWXError("The XML of the file " + m_xml.GetProblem() + ".");
    if (!read) refuse(wxutil::XmlLoadProblem(wxutil::XmlLoad::TooLarge, RichTextXmlLimits));
    std::unique_ptr<wxRichTextBuffer> buffer(CSkinManager::getGlobalInstance()->CreateRichTextBuffer(nullptr));
    wxString refusal;
    size_t built = room;
    SharePictureFloor();
    bool const loaded = LoadRichTextXML(*buffer, bytes.data(), bytes.size(), &m_xml, &refusal, &m_pictures, &built);
    if (m_xml.IsSpent()) throw wxutil::CWXError("The XML of the file " + m_xml.GetProblem() + ".");
    if (built > room) beyondRoom();
    if (!refusal.empty()) refuse(refusal);
    size_t const objects = TextObjectsOf(*buffer);
    // Its own pictures took of the floor too.
    allowed = TextObjectsAllowed();
    if (m_textObjectsHeld + objects > allowed) beyondRoom();
    m_textObjectsHeld += objects;
    m_textObjects.emplace(entry->GetInternalName(), objects);
    buffer->Invalidate(wxRICHTEXT_ALL);
    if (loaded) document.assign(bytes.data(), bytes.size());
    return buffer.release();
}

void CZipCatalogue::LetGoRichText(wxRichTextBuffer const& read) {
    m_textObjectsHeld -= std::min(m_textObjectsHeld, TextObjectsOf(read));
}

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
    if (!image.IsOk() || image.GetHeight() <= 0) return;
    int width = 0, height = 0;
    ScaleSizes(maxSize, image.GetSize(), width, height);
    // A box outside the rule (one side only, or none) still gives a picture.
    image = image.Scale(std::max(1, width), std::max(1, height), wxIMAGE_QUALITY_HIGH);
}

} // namespace graphics
