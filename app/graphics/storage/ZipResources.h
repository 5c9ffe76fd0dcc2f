// The zip resource container: elements attach their bitmaps and rich texts as
// numbered entries of the zip archive that their document is written into
// ("image%d.png", "image%d.jpg", "text%d.xml"), and read them back by the
// attachment child of their node, whose "name" attribute names the entry.
// The owners of the archive open and close it; the stores never do.
#ifndef GRAPHICS_STORAGE_ZIPRESOURCES_H
#define GRAPHICS_STORAGE_ZIPRESOURCES_H

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <wx/datetime.h>
#include <wx/gdicmn.h>
#include <wx/hashmap.h>
#include <wx/string.h>

#include "graphics/pictures/Picture.h"
#include "graphics/richtext/StoredRichText.h"
#include "graphics/storage/ResourceStore.h"
#include "graphics/storage/ZipBudget.h"
#include "wxutil/MemoryOutput.h"
#include "wxutil/PictureInput.h"
#include "wxutil/XmlInput.h"

class wxBitmap;
class wxImage;
class wxZipEntry;
class wxZipInputStream;
class wxZipOutputStream;

namespace graphics {

// The zip that `write` fills (with CZipResources and its own XML entry) made
// in memory, every ".xml" entry deflated and every picture stored or deflated
// as CZipResources writes it; when the ".xml" entries would unpack beyond
// what XmlBudgetOfFile gives the bytes they take, or one of them beyond what
// XmlHeldBudgetOfFile gives (their bytes, and their nodes as the reader's
// check counts them with the table cells of their "cell" elements,
// TableCellNodes each less the element's node), or the paragraphs and runs
// of its rich texts beyond what TextObjectsOfFile gives their bytes, made
// again with the ".xml" entries stored that hold more than their deflated
// bytes give room for, and should that not do, with every ".xml" entry
// stored: a stored entry takes its own bytes, so that what the program
// writes, it reads again, as far as those bytes buy. What each way makes is
// told from the entries' deflated and own bytes. The text of each ".xml"
// entry is kept while it is written, to be counted. Null when a write
// failed. Its pictures refuse no writing: what the reader counts of them
// (CPictureBudget) no design the program makes reaches.
std::unique_ptr<wxutil::CGrowingOutputStream> WriteXmlZip(std::function<bool(wxZipOutputStream& zip)> const& write);

// The numbers of the entries: 0, 1, 2, ...
class CIdGenerator : public zuvo::CObject {
public:
    CIdGenerator() : m_id(0) {}
    int GetNextId() { return m_id++; }
    // The number the next GetNextId hands out.
    int GetLastID() const { return m_id; }

private:
    int m_id;
};

// Writes every resource into an entry of its own, in the order given; a
// picture written before, or one of the same content (the same bytes
// inflated, under the same extension), is named again, not written twice:
// the first entry of a content is the one written, so that the same
// document writes the same entries.
class CZipResources : public zuvo::CObject, public virtual IResourceOutputStore {
public:
    // The stream stays the caller's.
    explicit CZipResources(wxZipOutputStream* stream);
    ~CZipResources() override;

    void AddRichText(wxXmlNode* node, wxString const& name, wxRichTextBuffer* buffer) override;
    // The document as it is.
    void AddRichTextXml(wxXmlNode* node, wxString const& name, std::string const& document) override;
    // PNG for images with a mask or alpha and with no-compression set, JPEG
    // otherwise. The file is not used.
    void AddBitmap(wxXmlNode* node, wxString const& name, wxBitmap* bitmap, wxFileName const& file) override;
    // A picture kept as bytes of a format the reader knows (JPEG, PNG, BMP),
    // also one that does not decode, is written as it is under its own
    // extension; pixels as AddBitmap writes them (PNG also when they came
    // from a lossless file: the picture's type, else the file's extension),
    // the bytes made kept with the picture, so that the next writing writes
    // the same; a picture of other bytes by its pixels. Each entry is stored
    // or deflated, whichever takes fewer bytes (what deflating gave is kept
    // with the picture, which keeps its bytes deflated where that is less).
    // A picture written before through this store, or one of the same
    // content, gets the attachment of that entry.
    void AddPicture(wxXmlNode* node, wxString const& name, PictureRef const& picture, wxFileName const& file) override;
    // Written once, as it lay in the file it was read from, under its name
    // with a number of the writer's own in place of the one it ended in
    // (KeptEntryName), which the node then names.
    void AddKeptEntry(wxXmlNode* node, KeptEntryRef const& entry) override;

    void SetNoCompression(bool noCompression) { m_noCompression = noCompression; }
    bool GetNoPression() const { return m_noCompression; }
    // Kept for the owners; no image is reduced by it.
    void SetReduceResources(bool reduce) { m_reduceResources = reduce; }
    bool GetReduceResources() const { return m_reduceResources; }
    // The sum of all colour (and alpha) values × 10^8 + width × 10^4 + height.
    long long GetHashFromImage(wxImage const& image) const;

private:
    // Starts the entry and attaches it to the node.
    void StartEntry(wxXmlNode* node, wxString const& attachment, wxString const& entry);
    // The next "text%d.xml".
    void StartTextEntry(wxXmlNode* node, wxString const& attachment);
    // The entry of a picture's file bytes: copied as they lie deflated in
    // the zip given, or stored.
    void WritePictureBytes(wxString const& entry, std::shared_ptr<SZippedBytes const> const& zipped,
                           std::shared_ptr<std::vector<char> const> const& plain);

    wxZipOutputStream* m_stream;
    // When the writing started: the time of every entry (each taken anew
    // costs a look at the time zone's file).
    wxDateTime m_time;
    CIdGenerator m_ids;
    // The entries of the pictures written, by picture.
    std::map<uint64_t, wxString> m_written;
    // The entry of each picture content written, by the size and digest of
    // its bytes inflated (PictureDigest) and the extension.
    typedef std::tuple<unsigned long long, std::string, wxString> ContentKey;
    std::map<ContentKey, wxString> m_contents;
    // The kept entries written, and their names.
    std::map<SKeptEntry const*, std::pair<KeptEntryRef, wxString>> m_keptWritten;
    bool m_reduceResources;
    bool m_noCompression;
};

// Finds entries by name through a catalogue of the archive read on first use.
// Archives come from outside: an entry declaring more than 256 MiB, an image
// whose header gives more than 2^26 pixels, or a JPEG whose header gives no
// size, reads as missing. Each picture entry is read once, whatever number of
// elements names it, and kept as a picture (graphics::CPicture) of its bytes:
// looked at, not decoded; entries of the same content (the same bytes
// inflated, as they are or deflated in any way, told by their digest taken
// as they are read) give one picture. The
// pictures read through the catalogue, those of its rich texts included,
// share the budget of the file's pictures (CPictureBudget; each distinct
// content counts once, as the pixels its header declares): a picture beyond
// it throws wxutil::CWXError ("The picture "image3.bmp" of 8192 x 8192
// pixels would take the pictures of the file beyond ..."), and the refusal
// stays (GetRefusal). An archive whose entries
// disagree with its directory (CheckZipLayout) is damaged and holds no
// entries; an entry whose bytes do not read whole (their checksum or length
// differs from the directory's, with the sums in its header or after its
// data, or they do not inflate) reads as missing and makes the archive
// damaged: its owner refuses what it read from it. An entry's checksum is
// taken the first time it is read whole, over the bytes read.
class CZipCatalogue : public zuvo::CObject, public virtual IResourceInputStore {
public:
    // The stream stays the caller's.
    explicit CZipCatalogue(wxZipInputStream* stream);
    ~CZipCatalogue() override;

    // A new buffer with the skin's basic style, marked for layout; null when
    // the attachment or its entry is missing. A text that does not parse
    // gives the buffer as the reader left it. Each reading takes from the XML
    // budget; one it has no room left for throws wxutil::CWXError ("The XML
    // of the file holds more than ... in all."), and so does a text beyond
    // its own limits or what a page shows ("The text "text3.xml" of the file
    // holds more than 65536 characters, more than a page shows."); the
    // refusal stays (GetRefusal). Every reading builds its paragraphs and
    // runs within what the texts of the file may hold
    // (TextObjectsOfFile of the bytes of the text entries read so far, this
    // one included): one beyond it is refused, a text named again before it
    // is read again ("The text "text16.xml" of the file would take the texts
    // of the file beyond 131226 paragraphs and runs, more than text entries
    // of 9894 bytes allow."). Its pictures take from the budget of the
    // file's pictures. A table's cell kept as its document lets its text go
    // (LetGoRichText).
    wxRichTextBuffer* GetRichTextEntry(wxXmlNode* node, wxString const& name) override;
    // The same, with the entry's bytes when they read as a rich text.
    wxRichTextBuffer* GetRichTextDocument(wxXmlNode* node, wxString const& name, std::string& document) override;
    // The same for a table's cell; a text of one run whose document is that
    // of a text read before through GetCellRichText but for its run (the
    // cells of a column in one style) is kept as `stored`, counted as its
    // reading counts it, without being built: its bytes and nodes taken
    // from the XML budget, its paragraphs and runs counted and given back.
    wxRichTextBuffer* GetCellRichText(wxXmlNode* node, wxString const& name, std::string& document,
                                      CStoredRichText& stored) override;
    // Its paragraphs and runs given back to what the texts may hold.
    void LetGoRichText(wxRichTextBuffer const& read) override;
    // The cells of the tables read count with the nodes of the main document
    // that LoadXmlEntry read, a cell as TableCellNodes nodes less the node of
    // its element where it is read from one, within the nodes that the
    // document may hold (XmlHeldBudgetOfFile, or the budget's when that is
    // less): a table beyond throws wxutil::CWXError ("The table "Tracks" of
    // 2000 rows and 2000 columns would take the tables of the file beyond
    // 49990 cells, more than XML entries of 557 bytes hold beside its
    // document.", the cells of elements of their own and those of none), and
    // the refusal stays (GetRefusal).
    void TakeTableCells(unsigned long long rows, unsigned long long cols, unsigned long long read,
                        wxString const& table) override;
    // The paragraphs and runs the texts read hold now.
    size_t GetTextObjects() const { return m_textObjectsHeld; }
    // By entry name, decoded whole as that bitmap type (the node is not
    // used): the picture of the entry (PictureOfEntry) at its full size.
    wxBitmap* GetBitmapEntry(wxXmlNode* node, wxString const& entry, int imageType, wxFileName& file) override;
    // By attachment; the type follows the entry's extension ("jpg", "png",
    // "bmp" in any case; any other gives null).
    wxBitmap* GetBitmapEntry(wxXmlNode* node, wxString const& name, wxFileName& file) override;
    // The entry open on the stream, fitted into maxSize unless that is (-1, -1).
    wxBitmap* GetBitmapEntry(wxString const& entry, wxSize maxSize);
    // By attachment: the picture of the entry (PictureOfEntry), whose type
    // follows the entry's extension ("jpg", "png", "bmp" in any case; any
    // other gives null). A picture whose bytes are not taken (or give more
    // than 2^26 pixels) is kept all the same and listed among the
    // undecodable pictures.
    PictureRef GetPicture(wxXmlNode* node, wxString const& name, wxFileName const& file) override;
    // The picture of the named entry as that type, read once: its bytes as
    // they are, without the zero bytes that the program's earlier writer put
    // after a picture's own (wxutil::PictureOwnBytes), or as deflated in
    // the file where that is less (not inflated but to be looked at and
    // checked); null when there is no such entry, it is larger than allowed
    // or its bytes do not read whole. A picture that decodes takes from the
    // budget of the file's pictures; one beyond it throws.
    PictureRef PictureOfEntry(wxString const& entryName, wxBitmapType type);
    // The pictures read by GetPicture that did not decode, in reading order:
    // the element's name or file name (when it has one) and the entry, as
    // "NAME (ENTRY)" or "ENTRY".
    std::vector<wxString> const& GetUndecodablePictures() const { return m_undecodable; }
    // The entry read whole once and kept as it lies for what the reader
    // does not know; null for the main document (LoadXmlEntry), a missing
    // entry or one larger than allowed, and where it does not read whole
    // (the archive then damaged).
    KeptEntryRef KeepEntry(wxString const& name) override;
    // Each kind and name once, in the order first told.
    void NoteKept(UnknownKind kind, wxString const& name) override;
    std::vector<std::pair<UnknownKind, wxString>> const& GetKeptNoted() const { return m_keptNoted; }
    // The pictures and texts that GetPicture and the readings of rich texts
    // were asked for by an attachment and could not read, each entry once,
    // in reading order: "NAME (ENTRY): why" or "ENTRY: why", the why "it is
    // not in the file", "it is named as no JPEG, PNG or BMP file" or "it is
    // larger than 256 MiB". (One that does not read whole makes the archive
    // damaged instead.)
    std::vector<wxString> const& GetUnreadParts() const { return m_unread; }

    // The bytes of the named entry; false when there is none or it is larger
    // than allowed.
    bool ReadEntry(wxString const& name, std::vector<char>& bytes);

    // What the XML read through the catalogue may cost in all: the document
    // that LoadXmlEntry reads and every rich text, each time it is named.
    // zuvo::DefaultXmlLimits until set.
    void SetXmlBudget(zuvo::SXmlLimits const& total) { m_xml = wxutil::CXmlBudget(total); }
    // The budget of the archive's ".xml" entries (XmlBudgetOfFile of their
    // compressed bytes; none when the archive is damaged).
    void SetXmlBudgetOfFile();
    // What the pictures read so far took of their budget (the catalogue
    // built first). The texts read through the catalogue take from it.
    CPictureBudget& GetPictureBudget();
    wxutil::CXmlBudget const& GetXmlBudget() const { return m_xml; }
    // The named entry loaded into the document within `own` and the budget
    // (wxutil::CXmlBudget::Load); Unreadable when there is no such entry.
    wxutil::XmlLoad LoadXmlEntry(wxString const& name, wxXmlDocument& document, zuvo::SXmlLimits const& own);
    // The same within the budget (and the nesting depth of
    // zuvo::DefaultXmlLimits): the file's main document, also within what
    // XmlHeldBudgetOfFile gives the file (after SetXmlBudgetOfFile) where
    // that is less than the budget. A refusal for its size spends the budget
    // or, for the document alone, names it (GetRefusal: "its document
    // "project.xml" holds more than 20000 elements, attributes and texts,
    // more than XML entries of 200000 bytes hold").
    wxutil::XmlLoad LoadXmlEntry(wxString const& name, wxXmlDocument& document);
    // Why a reading was refused for what the file holds, to follow its name:
    // "its XML holds more than ... in all, ...", "its document ... holds
    // more than ...", "its text "text3.xml"
    // holds more than ...", "its picture "image2.bmp" of ... pixels would
    // take ..." or "its table ... would take ..."; empty while none was.
    wxString GetRefusal() const;
    // Names compare exactly, after a leading "/" or "./" is dropped.
    wxZipEntry* FindEntry(wxString const& name);
    bool OpenEntry(wxString const& name);
    bool OpenEntry(wxZipEntry* entry);
    int GetEntryCount();
    // In archive order; index from 0 to the count less one.
    wxZipEntry* GetEntry(int index);

    // Why the archive cannot be read as whole, as a sentence's end (the
    // catalogue built first); empty while nothing says so.
    wxString const& GetDamage();
    bool IsDamaged() { return !GetDamage().empty(); }
    // Damage that keeps nothing from being read, as a sentence's end (the
    // catalogue built first): "4 bytes that belong to no entry lie between
    // its zip directory and the directory's end record"; every entry is
    // then read by its place in the checked directory. Empty for none.
    wxString const& GetDamageReadPast();

    // Scales the image to the size that ScaleSizes gives.
    static void ScaleWxImageHQ(wxImage& image, wxSize const& maxSize);
    // The source size fitted into the box, width first, proportions kept,
    // enlarged as well as shrunk.
    static void ScaleSizes(wxSize const& box, wxSize const& source, int& width, int& height);
    // An image of the type (a wxBitmapType) from the bytes of a file, read
    // as wxutil::DecodePicture reads them; invalid when they are of another
    // type, their header declares more than 2^26 pixels or no readable size,
    // a PNG's chunk runs past their end, or they do not decode.
    static wxImage DecodeImage(std::vector<char> const& bytes, int imageType);

private:
    void BuildCatalogue();
    // GetRichTextDocument, or GetCellRichText where `stored` is given.
    wxRichTextBuffer* ReadRichText(wxXmlNode* node, wxString const& name, std::string& document,
                                   CStoredRichText* stored);
    // The document kept as `stored` where it has a form read before and its
    // reading surely takes no more than `room` paragraphs and runs and what
    // is left of the XML budget, which it takes; false, nothing taken,
    // where it is to be read.
    bool KeepOfKnownForm(std::string_view document, size_t room, CStoredRichText& stored, size_t& objects);
    // The form of a text of one run just read (`nodes` taken from the
    // budget, `objects` built), for the texts after it.
    void LearnForm(std::string const& document, wxRichTextBuffer const& read, size_t nodes, size_t objects);
    // Throws for a picture beyond the budget, of that size.
    [[noreturn]] void RefusePicture(wxString const& entryName, wxSize const& size);
    // The open entry's bytes; false when it is larger than allowed, or than
    // `most` (the bytes up to there read, and m_pastMost set).
    bool ReadOpenEntry(std::vector<char>& bytes);
    bool ReadOpenEntry(std::vector<char>& bytes, size_t most);
    // The entry's bytes as an XML text within `own` and the budget, read
    // straight from the archive where ReadsDirectly says so, else from the
    // stream with the entry open on it; false when it is larger or does not
    // read whole, its bytes read so far taken from the budget.
    bool ReadXmlEntry(wxZipEntry* entry, std::vector<char>& bytes, zuvo::SXmlLimits const& own, bool direct);
    // Whether the entry, whose place the layout's check found, is read
    // straight from the archive within `most` bytes (stored or deflated,
    // not encrypted, and of fewer bytes than `most` by the directory): its
    // data read and inflated at once, its length and checksum compared with
    // the directory's as the zip stream's reading compares them.
    bool ReadsDirectly(wxZipEntry const* entry, size_t most) const;
    // The bytes of such an entry; false when they do not read whole (the
    // archive then damaged).
    bool ReadDirectly(wxZipEntry* entry, std::vector<char>& bytes);
    // Drops every entry when the archive's layout does not hold together.
    void CheckLayout();
    // Lists a part named by the node's attachment that could not be read.
    void NoteUnread(wxXmlNode* node, wxString const& entry, wxString const& why);
    // The paragraphs and runs the texts may hold now: those the bytes of the
    // text entries read buy (TextObjectsOfFile).
    size_t TextObjectsAllowed() const;
    // The open entry's bytes as they lie in the archive, copied into a zip
    // of that entry alone, with the digest of its bytes inflated; null when
    // they cannot be.
    std::shared_ptr<SZippedBytes const> ZipOfOpenEntry(wxZipEntry const& entry, std::string digest);

    wxZipInputStream* m_stream;
    bool m_built;
    std::unordered_map<wxString, wxZipEntry*, wxStringHash, wxStringEqual> m_catalogue;
    std::vector<wxZipEntry*> m_entries;
    std::vector<wxString> m_undecodable;
    std::vector<wxString> m_unread;
    std::set<wxString> m_unreadEntries;
    wxString m_damageReadPast;
    wxutil::CXmlBudget m_xml;
    // What the main document may take alone, and the bytes that gave it (0
    // when none was given).
    zuvo::SXmlLimits m_held;
    unsigned long long m_heldBytes;
    // The nodes the main document took, and what the cells of the tables
    // read count as.
    size_t m_documentNodes;
    unsigned long long m_tableCellNodes;
    wxString m_damage;
    wxString m_openEntry; // the entry open on the stream
    // The size the entry opened last claims (0 when none or beyond reason).
    size_t m_openSize;
    wxZipEntry const* m_open; // the entry open on the stream, if opened by it
    bool m_pastMost;          // the last reading stopped past what it was allowed
    // The checksum and size that the directory gives each entry, when the
    // layout was checked; the entries whose bytes were found to match them.
    std::map<wxZipEntry const*, std::pair<uint32_t, unsigned long long>> m_sums;
    std::set<wxZipEntry const*> m_whole;
    // Where the data of each entry lies, when the layout was checked, with
    // its method and flags.
    struct SEntryData {
        uint64_t offset;
        uint64_t compressedSize;
        uint16_t method;
        uint16_t flags;
    };
    std::unordered_map<wxZipEntry const*, SEntryData> m_data;
    // The inflater of the entries read directly, and their deflated bytes.
    struct SInflater;
    std::unique_ptr<SInflater> m_inflater;
    // The refused text or picture and why, to follow "its text ..." or "its
    // picture ...".
    wxString m_refusedText;
    CPictureBudget m_pictures;
    // By entry and type (null: the entry could not be read).
    std::map<std::pair<wxString, int>, PictureRef> m_picturesRead;
    // The texts read, whose bytes the budget of text objects counts, and
    // those bytes.
    std::unordered_set<wxZipEntry const*> m_textsCounted;
    unsigned long long m_textBytes;
    // The paragraphs and runs of each text as first read, by entry, and
    // those the texts read hold now.
    std::unordered_map<wxZipEntry const*, size_t> m_textObjects;
    size_t m_textObjectsHeld;
    // The forms of the texts of one run read, by the part before the run:
    // the text (its head and tail shared with the stored texts), the nodes
    // and the paragraphs and runs its reading took.
    struct STextForm {
        CStoredRichText text;
        size_t nodes;
        size_t objects;
    };
    std::unordered_multimap<std::string_view, STextForm> m_textForms;
    // The main document's entry; the entries kept, by entry (null: not to
    // be kept); what the readers kept without knowing it.
    wxString m_mainEntry;
    std::map<wxZipEntry const*, KeptEntryRef> m_keptEntries;
    std::set<std::pair<UnknownKind, wxString>> m_keptNames;
    std::vector<std::pair<UnknownKind, wxString>> m_keptNoted;
};

} // namespace graphics

#endif
