#include "graphics/storage/ZipResources.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>

#include <wx/bitmap.h>
#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>
#include <zlib.h>

#include "graphics/richtext/RichTextXml.h"
#include "graphics/storage/ZipLayout.h"
#include "graphics/text/XmlProperty.h"
#include "wxutil/PictureInput.h"
#include "wxutil/PictureOutput.h"

namespace graphics {

namespace {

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
    // Of a document, the table cells a reader builds of it: one for each of
    // its "cell" elements, as tables write them.
    unsigned long long cells = 0;

    // What the tree of the document holds, its cells counted with its
    // nodes, less the node of their elements.
    unsigned long long HeldNodes() const { return documentNodes + (TableCellNodes - 1) * cells; }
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
bool CountRichTextObjects(std::string const& text, SXmlCount& count) {
    unsigned long long& objects = count.objects;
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
        } else if (StartsElement(text, at, "data")) {
            // A picture's data hold no element.
            size_t const start = text.find('>', at);
            size_t const stop = start == std::string::npos ? start : text.find('<', start);
            if (stop == std::string::npos) continue;
            at = stop - 1;
        }
    }
    end();
    return true;
}

uint32_t CrcOf(char const* bytes, size_t size) {
    uLong crc = crc32(0L, Z_NULL, 0);
    for (size_t at = 0; at < size;) {
        uInt const piece = static_cast<uInt>(std::min<size_t>(size - at, 1u << 30));
        crc = crc32(crc, reinterpret_cast<Bytef const*>(bytes + at), piece);
        at += piece;
    }
    return static_cast<uint32_t>(crc);
}

// The elements of that name in the text.
unsigned long long CountElements(std::string const& text, char const* name) {
    unsigned long long count = 0;
    for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1))
        if (StartsElement(text, at, name)) ++count;
    return count;
}

// Where the text's first run lies when nothing it may hold changes what a
// reader counts of the text around it: after the first "<text" element's
// '>' up to the next '<', not empty, not of blanks only, of printable ASCII
// without markup, references or quotes (whatever the run lies in, no node
// starts or ends in it, and a comment, a section or a value stays open
// across it).
bool FindCountedRun(std::string const& text, size_t& start, size_t& end) {
    size_t const tag = text.find("<text");
    if (tag == std::string::npos || !StartsElement(text, tag, "text")) return false;
    size_t const close = text.find('>', tag);
    if (close == std::string::npos) return false;
    start = close + 1;
    end = text.find('<', start);
    if (end == std::string::npos || end == start) return false;
    bool blank = true;
    for (size_t at = start; at < end; ++at) {
        char const c = text[at];
        if (c < 0x20 || c > 0x7E || c == '&' || c == '>' || c == '"' || c == '\'') return false;
        if (c != ' ') blank = false;
    }
    return !blank;
}

// How the zip is written: the ".xml" entries stored.
struct SZipPlan {
    std::set<size_t> stored;

    bool Stores(size_t entry) const { return stored.count(entry) != 0; }
};

// Deflates every entry, also small ones that would not shrink, but those it
// is told to store and the pictures, which come stored or deflated already,
// and counts the bytes of each ".xml" entry and its nodes as the reader's
// check counts them (zuvo::xmlNodeCount for expat, over the entry's text kept
// until it ends, with the texts of white space only as a rich text keeps
// them, and without as a document drops them): what the writer counts is
// what the reader will count, or more.
class CXmlCountingZipOutputStream : public wxZipOutputStream {
public:
    CXmlCountingZipOutputStream(wxOutputStream& stream, SZipPlan const& plan)
        : wxZipOutputStream(stream, -1, wxConvLocal), m_plan(plan), m_entries(0), m_xml(false), m_writing(false) {}

    bool PutNextEntry(wxString const& name, wxDateTime const& date = wxDateTime::Now(),
                      wxFileOffset size = wxInvalidOffset) override {
        EndXml();
        wxZipEntry* entry = new wxZipEntry(name, date, size);
        size_t const index = m_entries++;
        entry->SetMethod(m_plan.Stores(index) ? wxZIP_METHOD_STORE : wxZIP_METHOD_DEFLATE);
        m_xml = name.Lower().EndsWith(".xml");
        if (m_xml) {
            m_counts.emplace_back();
            m_counts.back().entry = index;
        }
        return wxZipOutputStream::PutNextEntry(entry);
    }

    // A picture's entry, stored or deflated.
    bool PutPictureEntry(wxZipEntry* entry) {
        EndXml();
        ++m_entries;
        return wxZipOutputStream::PutNextEntry(entry);
    }

    // A picture's entry copied as its bytes lie deflated in the zip given.
    bool CopyPictureEntry(wxZipEntry* entry, wxZipInputStream& zip) {
        EndXml();
        ++m_entries;
        return CopyEntry(entry, zip);
    }

    bool Close() override {
        EndXml();
        return wxZipOutputStream::Close();
    }

    std::vector<SXmlCount> const& GetCounts() {
        EndXml();
        return m_counts;
    }

protected:
    size_t OnSysWrite(void const* buffer, size_t size) override {
        // The first bytes of an entry, held back until it starts, come here
        // again then: they were counted when given.
        if (m_writing) return wxZipOutputStream::OnSysWrite(buffer, size);
        m_writing = true;
        size_t const written = wxZipOutputStream::OnSysWrite(buffer, size);
        m_writing = false;
        if (m_xml) m_text.append(static_cast<char const*>(buffer), written);
        return written;
    }

private:
    // The text of the ".xml" entry written last counted, and given back.
    void EndXml() {
        if (m_xml) {
            SXmlCount& count = m_counts.back();
            count.bytes = m_text.size();
            size_t start = 0;
            size_t end = 0;
            bool const run = FindCountedRun(m_text, start, end);
            if (run && CountedAsForm(start, end, count)) {
                assert(CountedWhole(count) && "a text counted as its form counts otherwise");
            } else {
                Count(count);
                if (run && count.richText) LearnForm(start, end, count);
            }
        }
        m_xml = false;
        std::string().swap(m_text);
    }

    // The text written last counted whole.
    void Count(SXmlCount& count) {
        count.nodes = zuvo::xmlNodeCount(m_text.data(), m_text.size(), zuvo::XmlReader::Expat, SIZE_MAX - 1);
        count.documentNodes =
            zuvo::xmlNodeCount(m_text.data(), m_text.size(), zuvo::XmlReader::Expat, SIZE_MAX - 1, false);
        count.richText = CountRichTextObjects(m_text, count);
        if (!count.richText) count.cells = CountElements(m_text, "cell");
    }
#ifndef NDEBUG
    // Whether counting the text whole gives what was counted of it.
    bool CountedWhole(SXmlCount const& counted) {
        SXmlCount whole;
        Count(whole);
        return whole.nodes == counted.nodes && whole.documentNodes == counted.documentNodes &&
               whole.richText == counted.richText && whole.objects == counted.objects && whole.cells == counted.cells;
    }
#endif
    // The text written last that is of a form counted before but for its
    // run (a column's cells): counted as that form.
    bool CountedAsForm(size_t start, size_t end, SXmlCount& count) const {
        std::string_view const text(m_text);
        auto const forms = m_forms.equal_range(text.substr(0, start));
        for (auto form = forms.first; form != forms.second; ++form) {
            if (form->second->tail != text.substr(end)) continue;
            SXmlCount const& known = form->second->count;
            count.nodes = known.nodes;
            count.documentNodes = known.documentNodes;
            count.richText = known.richText;
            count.objects = known.objects;
            count.cells = known.cells;
            return true;
        }
        return false;
    }
    // The form of the rich text written last, counted, for those after it:
    // one without pictures, comments or sections (whose ends a run may
    // change), and no more forms than a file's columns take.
    void LearnForm(size_t start, size_t end, SXmlCount const& count) {
        if (m_forms.size() >= 256 || m_text.find("<image") != std::string::npos ||
            m_text.find("<!") != std::string::npos)
            return;
        m_formTexts.push_back({m_text.substr(0, start), m_text.substr(end), count});
        m_forms.emplace(m_formTexts.back().head, &m_formTexts.back());
    }

    struct SForm {
        std::string head;
        std::string tail;
        SXmlCount count;
    };
    std::deque<SForm> m_formTexts;
    std::unordered_multimap<std::string_view, SForm const*> m_forms;
    SZipPlan const& m_plan;
    size_t m_entries;
    bool m_xml;
    std::string m_text;
    std::vector<SXmlCount> m_counts;
    // Within wxZipOutputStream::OnSysWrite.
    bool m_writing;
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

// The bytes each entry of the zip made takes in the file, as its directory
// gives them.
std::vector<unsigned long long> BytesInFile(wxutil::CGrowingOutputStream const& memory) {
    std::vector<unsigned long long> bytes;
    CMemoryInput input(memory);
    // From the directory as the layout's check reads it: the zip reader's
    // entries each take a look at the time zone's file for their dates.
    std::vector<SZipPlace> places;
    if (CheckZipLayout(input, places).empty() && !places.empty()) {
        bytes.reserve(places.size());
        for (SZipPlace const& place : places) bytes.push_back(place.compressedSize);
        return bytes;
    }
    wxZipInputStream zip(input, wxConvLocal);
    wxLogNull quiet;
    while (wxZipEntry* entry = zip.GetNextEntry()) {
        bytes.push_back(EntryBytesInFile(*entry));
        delete entry;
    }
    return bytes;
}

// What the reader gives a zip whose ".xml" entries take that many bytes in
// the file.
struct SZipTally {
    // The ".xml" entries within what their bytes buy in all, and what one
    // document may hold alone.
    bool xmlInAll = false;
    zuvo::SXmlLimits held{};
    // The paragraphs and runs of the texts, and the bytes of the texts that
    // buy them.
    unsigned long long objects = 0;
    unsigned long long texts = 0;

    // A document beyond what one may hold alone; a rich text is read within
    // the budget in all and its own limits, not held as the document is.
    bool BeyondHeld(SXmlCount const& count) const {
        return !count.richText && (count.bytes > held.maxBytes || count.HeldNodes() > held.maxNodes);
    }
    bool TextsFit() const { return objects <= TextObjectsOfFile(texts); }
};

SZipTally Tally(std::vector<SXmlCount> const& counts, std::vector<unsigned long long> const& inFile) {
    auto bytesOf = [&inFile](size_t entry) { return entry < inFile.size() ? inFile[entry] : 0; };
    SZipTally tally;
    unsigned long long bytes = 0;
    unsigned long long nodes = 0;
    unsigned long long xml = 0;
    for (SXmlCount const& count : counts) {
        bytes += count.bytes;
        nodes += count.nodes;
        tally.objects += count.objects;
        unsigned long long const deflated = bytesOf(count.entry);
        xml += deflated;
        if (count.richText) tally.texts += deflated;
    }
    zuvo::SXmlLimits const budget = XmlBudgetOfFile(xml);
    tally.held = XmlHeldBudgetOfFile(xml);
    tally.xmlInAll = bytes <= budget.maxBytes && nodes <= budget.maxNodes;
    return tally;
}

bool Fits(SZipTally const& tally, std::vector<SXmlCount> const& counts) {
    return tally.xmlInAll &&
           std::none_of(counts.begin(), counts.end(),
                        [&tally](SXmlCount const& count) { return tally.BeyondHeld(count); }) &&
           tally.TextsFit();
}

// The bytes of the ".xml" entries of the file written by the plan, told from
// what they took as written: those that were deflated take as many bytes
// deflated again, a stored one its own bytes.
std::vector<unsigned long long> InFileBy(SZipPlan const& plan, std::vector<SXmlCount> const& counts,
                                         std::vector<unsigned long long> const& deflated) {
    std::vector<unsigned long long> bytes = deflated;
    for (SXmlCount const& count : counts)
        if (plan.stored.count(count.entry) != 0 && count.entry < bytes.size()) bytes[count.entry] = count.bytes;
    return bytes;
}

// The plan of the next writing, after one that did not fit: the ".xml"
// entries stored that hold more than their deflated bytes give room for, or
// more than one document may hold; should that not do, every ".xml" entry.
SZipPlan NextPlan(SZipPlan const& plan, std::vector<SXmlCount> const& counts, SZipTally const& now,
                  std::vector<unsigned long long> const& inFile, std::vector<unsigned long long> const& deflated) {
    bool const inAll = now.xmlInAll && now.TextsFit();
    SZipPlan some;
    some.stored = plan.stored;
    SZipPlan every;
    for (SXmlCount const& count : counts) {
        unsigned long long const bytes = count.entry < inFile.size() ? inFile[count.entry] : 0;
        bool const dense = count.bytes > bytes * XmlUnpackPerByte || count.nodes > bytes / XmlEntryBytesPerNode ||
                           count.objects > bytes / TextBytesPerObject;
        if (now.BeyondHeld(count) || (!inAll && dense)) some.stored.insert(count.entry);
        every.stored.insert(count.entry);
    }
    if (Fits(Tally(counts, InFileBy(some, counts, deflated)), counts)) return some;
    return every;
}

// The bytes deflated as the entry of a zip of their own.
std::shared_ptr<SZippedBytes const> Deflated(std::vector<char> const& bytes) {
    wxLogNull quiet;
    wxutil::CGrowingOutputStream memory;
    {
        wxZipOutputStream zip(memory, -1, wxConvLocal);
        auto* entry = new wxZipEntry("picture", wxDateTime(1, wxDateTime::Jan, 1980));
        entry->SetMethod(wxZIP_METHOD_DEFLATE);
        if (!zip.PutNextEntry(entry) || !zip.Write(bytes.data(), bytes.size()).IsOk() || !zip.Close() ||
            !memory.IsOk())
            return nullptr;
    }
    auto zipped = std::make_shared<SZippedBytes>();
    zipped->zip = memory.TakeBytes();
    zipped->size = bytes.size();
    zipped->crc = CrcOf(bytes.data(), bytes.size());
    zipped->digest = PictureDigest(bytes.data(), bytes.size());
    return zipped;
}

// The bytes that the entry of a zip of one entry takes, deflated.
unsigned long long DeflatedBytes(SZippedBytes const& zipped) {
    wxLogNull quiet;
    wxMemoryInputStream memory(zipped.zip.data(), zipped.zip.size());
    wxZipInputStream zip(memory, wxConvLocal);
    std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry());
    return entry ? EntryBytesInFile(*entry) : ~0ull;
}

} // namespace

std::unique_ptr<wxutil::CGrowingOutputStream> WriteXmlZip(std::function<bool(wxZipOutputStream& zip)> const& write) {
    SZipPlan plan;
    // Each entry's bytes in the file as last written deflated.
    std::vector<unsigned long long> deflated;
    for (int attempt = 0;; ++attempt) {
        auto memory = std::make_unique<wxutil::CGrowingOutputStream>();
        bool made = false;
        std::vector<SXmlCount> counts;
        {
            CXmlCountingZipOutputStream zip(*memory, plan);
            made = write(zip);
            made = zip.Close() && made;
            counts = zip.GetCounts();
        }
        if (!made || !memory->IsOk()) return nullptr;
        auto const done = [&memory] { return std::move(memory); };
        if (attempt == 0) {
            // Within the floors whatever the bytes buy.
            unsigned long long bytes = 0;
            unsigned long long nodes = 0;
            unsigned long long objects = 0;
            for (SXmlCount const& count : counts) {
                bytes += count.bytes;
                nodes += count.nodes;
                objects += count.objects;
            }
            zuvo::SXmlLimits const floors = XmlBudgetOfFile(0);
            size_t const heldFloor = XmlHeldBudgetOfFile(0).maxNodes;
            bool const heldOnFloor = std::all_of(counts.begin(), counts.end(), [heldFloor](SXmlCount const& count) {
                return count.HeldNodes() <= heldFloor;
            });
            if (bytes <= floors.maxBytes && nodes <= floors.maxNodes && heldOnFloor && objects <= TextObjectsFloor)
                return done();
        }
        // The budget as the reader gives it, by the directory of the zip made.
        std::vector<unsigned long long> const inFile = BytesInFile(*memory);
        if (deflated.size() < inFile.size()) deflated.resize(inFile.size(), 0);
        for (size_t entry = 0; entry < inFile.size(); ++entry)
            if (!plan.Stores(entry)) deflated[entry] = inFile[entry];
        SZipTally const tally = Tally(counts, inFile);
        if (Fits(tally, counts) || attempt == 2) return done();
        plan = NextPlan(plan, counts, tally, inFile, deflated);
    }
}

CZipResources::CZipResources(wxZipOutputStream* stream)
    : m_stream(stream), m_time(wxDateTime::Now()), m_reduceResources(false), m_noCompression(false) {}

CZipResources::~CZipResources() = default;

void CZipResources::StartEntry(wxXmlNode* node, wxString const& attachment, wxString const& entry) {
    if (m_stream != nullptr) m_stream->PutNextEntry(entry, m_time);
    if (wxXmlNode* child = AddXmlChild(node, attachment)) SetXmlProperty(child, "name", entry);
}

void CZipResources::AddBitmap(wxXmlNode* node, wxString const& name, wxBitmap* bitmap, wxFileName const&) {
    wxImage image = bitmap != nullptr && bitmap->IsOk() ? bitmap->ConvertToImage() : wxImage();
    bool const png = m_noCompression || image.HasMask() || image.HasAlpha();
    wxString const entry = wxString::Format("image%d.%s", m_ids.GetNextId(), png ? "png" : "jpg");
    StartEntry(node, name, entry);
    if (m_stream == nullptr || !image.IsOk()) return;
    wxLogNull quiet;
    wxutil::SavePicture(image, *m_stream, png ? wxBITMAP_TYPE_PNG : wxBITMAP_TYPE_JPEG);
}

void CZipResources::WritePictureBytes(wxString const& entryName, std::shared_ptr<SZippedBytes const> const& zipped,
                                      std::shared_ptr<std::vector<char> const> const& plain) {
    if (m_stream == nullptr) return;
    auto* counting = dynamic_cast<CXmlCountingZipOutputStream*>(m_stream);
    if (zipped) {
        // Copied as it lies deflated: not inflated and deflated again.
        wxLogNull quiet;
        wxMemoryInputStream memory(zipped->zip.data(), zipped->zip.size());
        wxZipInputStream zip(memory, wxConvLocal);
        wxZipEntry* entry = zip.GetNextEntry();
        if (entry == nullptr) return;
        entry->SetName(entryName);
        entry->SetDateTime(m_time);
        if (counting != nullptr) counting->CopyPictureEntry(entry, zip);
        else m_stream->CopyEntry(entry, zip);
        return;
    }
    std::vector<char> const empty;
    std::vector<char> const& bytes = plain ? *plain : empty;
    auto* entry = new wxZipEntry(entryName, m_time);
    entry->SetMethod(wxZIP_METHOD_STORE);
    if (counting != nullptr) counting->PutPictureEntry(entry);
    else m_stream->PutNextEntry(entry);
    if (!bytes.empty()) m_stream->Write(bytes.data(), bytes.size());
}

void CZipResources::AddPicture(wxXmlNode* node, wxString const& name, PictureRef const& picture,
                               wxFileName const& file) {
    if (!picture) return;
    // Named again where it was written before.
    auto const written = m_written.find(picture->GetId());
    if (written != m_written.end()) {
        if (wxXmlNode* child = AddXmlChild(node, name)) SetXmlProperty(child, "name", written->second);
        return;
    }
    // The bytes read are written back: no new loss on every save.
    wxString const kept = picture->HasBytes() ? ExtensionOfType(picture->GetType()) : wxString();
    std::shared_ptr<std::vector<char> const> plain;
    std::shared_ptr<SZippedBytes const> zipped;
    wxString extension = kept;
    if (!kept.empty()) {
        if (!picture->GetZippedBytes() && !picture->IsPlainChecked() && picture->GetPlainBytes()) {
            // Deflated once, and kept so where that takes fewer bytes.
            std::shared_ptr<SZippedBytes const> const deflated = Deflated(*picture->GetPlainBytes());
            bool const less = deflated && DeflatedBytes(*deflated) < picture->GetPlainBytes()->size();
            picture->KeepZipped(less ? deflated : nullptr);
        }
        zipped = picture->GetZippedBytes();
        plain = picture->GetPlainBytes();
    } else {
        if (!picture->Decodes()) return;
        // Pixels encoded once, as AddBitmap encodes them, PNG also when they
        // came from a lossless file; the bytes made are written again.
        int const source = picture->GetType() != 0 ? picture->GetType() : PictureTypeOfFileName(file);
        bool png = m_noCompression || picture->MayHaveAlpha() || IsLosslessSource(source);
        CPicture::SEncoded const* made = picture->GetEncoded(png ? wxBITMAP_TYPE_PNG : wxBITMAP_TYPE_JPEG);
        CPicture::SEncoded encoded;
        if (made != nullptr) {
            encoded = *made;
        } else {
            wxImage image = picture->GetWhole();
            if (!image.IsOk()) return;
            png = png || image.HasMask() || image.HasAlpha();
            wxMemoryOutputStream stream;
            {
                wxLogNull quiet;
                wxutil::SavePicture(image, stream, png ? wxBITMAP_TYPE_PNG : wxBITMAP_TYPE_JPEG);
            }
            auto bytes = std::make_shared<std::vector<char>>(stream.GetLength());
            if (!bytes->empty()) stream.CopyTo(bytes->data(), bytes->size());
            encoded.bytes = bytes;
            std::shared_ptr<SZippedBytes const> const deflated = Deflated(*bytes);
            if (deflated && DeflatedBytes(*deflated) < bytes->size()) encoded.zipped = deflated;
            picture->SetEncoded(png ? wxBITMAP_TYPE_PNG : wxBITMAP_TYPE_JPEG, encoded);
        }
        zipped = encoded.zipped;
        plain = encoded.bytes;
        extension = png ? "png" : "jpg";
    }
    // The same content written before under the same extension (another
    // picture of it, kept deflated otherwise) is named again: each content
    // is stored once.
    // Told by the digest of the bytes inflated, taken once with them: none
    // is inflated to be compared.
    std::string digest;
    if (zipped && !zipped->digest.empty()) digest = zipped->digest;
    else if (!kept.empty() && !picture->GetDigest().empty()) digest = picture->GetDigest();
    else if (plain) digest = PictureDigest(plain->data(), plain->size());
    ContentKey const key(zipped ? zipped->size : plain ? plain->size() : 0, digest, extension);
    // Bytes of no known digest are their own.
    bool const known = !digest.empty() || (!zipped && !plain);
    auto const same = known ? m_contents.find(key) : m_contents.end();
    if (same != m_contents.end()) {
        if (wxXmlNode* child = AddXmlChild(node, name)) SetXmlProperty(child, "name", same->second);
        m_written[picture->GetId()] = same->second;
        return;
    }
    wxString const entry = wxString::Format("image%d.%s", m_ids.GetNextId(), extension);
    if (wxXmlNode* child = AddXmlChild(node, name)) SetXmlProperty(child, "name", entry);
    m_written[picture->GetId()] = entry;
    if (known) m_contents.emplace(key, entry);
    WritePictureBytes(entry, zipped, zipped ? nullptr : plain);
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

} // namespace graphics
