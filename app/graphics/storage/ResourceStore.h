// Stores that keep the images and rich texts of elements beside or inside
// their XML. Writers hand a bitmap or a rich text with the node and an entry
// name to an output store; readers ask an input store for the entry again.
// How an entry is laid out inside the node is the store's own business.
#ifndef GRAPHICS_STORAGE_RESOURCESTORE_H
#define GRAPHICS_STORAGE_RESOURCESTORE_H

#include <memory>
#include <string>
#include <vector>

#include <wx/string.h>

#include "zuvo/core/Object.h"

class wxBitmap;
class wxFileName;
class wxRichTextBuffer;
class wxXmlNode;

namespace graphics {

class CPicture;
class CStoredRichText;
struct SZippedBytes;
typedef std::shared_ptr<CPicture> PictureRef;

// What a later version wrote that this version does not know.
enum class UnknownKind { Part, Element };

// An entry of the file that such XML names, kept as it lay in the archive
// (read whole once) to be written again.
struct SKeptEntry {
    wxString name;
    std::shared_ptr<SZippedBytes const> zipped;
};
typedef std::shared_ptr<SKeptEntry const> KeptEntryRef;

class IResourceStore : public virtual zuvo::IBase {};

// The entry name under which elements keep their rich text.
char const* const RichTextEntryName = "attachment-richtextbuffer";

// Stores never throw.
class IResourceOutputStore : public virtual IResourceStore {
public:
    virtual void AddRichText(wxXmlNode* node, wxString const& name, wxRichTextBuffer* buffer) = 0;
    // A rich text given as the document that SaveRichTextXML writes for it.
    // By default read into a buffer and added as that.
    virtual void AddRichTextXml(wxXmlNode* node, wxString const& name, std::string const& document);
    // file: where the bitmap was loaded from, empty when nowhere.
    virtual void AddBitmap(wxXmlNode* node, wxString const& name, wxBitmap* bitmap, wxFileName const& file) = 0;
    // A picture (graphics::CPicture), with the file it came from: a store
    // that keeps files writes the bytes of one kept as a file's as they are,
    // and may name one picture written before again. By default its pixels
    // are encoded through AddBitmap (nothing for one that does not decode).
    virtual void AddPicture(wxXmlNode* node, wxString const& name, PictureRef const& picture, wxFileName const& file);
    // An entry kept for XML this version does not know, named by the
    // node's "name": a store that keeps files writes it (once, whatever
    // number of nodes name it) and sets the name it gave it. By default
    // nothing is written and the node stays as it is.
    virtual void AddKeptEntry(wxXmlNode* node, KeptEntryRef const& entry) {
        (void)node;
        (void)entry;
    }
};

// Results are new objects owned by the caller, null when there is no such
// entry or it cannot be decoded. file goes in holding the file the caller
// remembers for the image and comes out cleared when the bitmap was taken
// from the stored entry; a missing entry leaves it as it was.
class IResourceInputStore : public virtual IResourceStore {
public:
    virtual wxRichTextBuffer* GetRichTextEntry(wxXmlNode* node, wxString const& name) = 0;
    // The same, also giving the entry's document as read into `document`
    // (empty where the store keeps none). By default none is kept.
    virtual wxRichTextBuffer* GetRichTextDocument(wxXmlNode* node, wxString const& name, std::string& document) {
        document.clear();
        return GetRichTextEntry(node, name);
    }
    // The same for a table's cell, which keeps a text of one run as stored:
    // a store may give such a text as `stored` without making a buffer
    // (null returned, `stored` set) where its document has the form of one
    // it read before but for its run. By default GetRichTextDocument.
    virtual wxRichTextBuffer* GetCellRichText(wxXmlNode* node, wxString const& name, std::string& document,
                                              CStoredRichText& stored) {
        (void)stored;
        return GetRichTextDocument(node, name, document);
    }
    // A text read from the store that its reader no longer keeps (before it
    // is deleted): what it took of the store's room for texts comes back.
    virtual void LetGoRichText(wxRichTextBuffer const& read) { (void)read; }
    // A table read from the store is about to build the cells of that many
    // rows and columns, `read` of them from cell elements of its node
    // (`table`: its name, empty when it has none). A store that bounds what
    // it reads throws wxutil::CWXError for a table beyond what it allows; by
    // default every table is taken.
    virtual void TakeTableCells(unsigned long long rows, unsigned long long cols, unsigned long long read,
                                wxString const& table) {
        (void)rows;
        (void)cols;
        (void)read;
        (void)table;
    }
    // imageType: a wxBitmapType (BMP 1, PNG 15, JPEG 17, any 50).
    virtual wxBitmap* GetBitmapEntry(wxXmlNode* node, wxString const& name, int imageType, wxFileName& file) = 0;
    virtual wxBitmap* GetBitmapEntry(wxXmlNode* node, wxString const& name, wxFileName& file) = 0;
    // The picture attached (graphics::CPicture), shared: its file's bytes,
    // kept also when they do not decode; null when the node has no such
    // attachment or its entry is missing or cannot be read. The file name
    // stays as the caller holds it. By default the bitmap by attachment, as
    // pixels.
    virtual PictureRef GetPicture(wxXmlNode* node, wxString const& name, wxFileName const& file);
    // The entry of that name kept whole for XML this version does not know
    // (the same for every asking); null where there is none, it is the main
    // document or it does not read whole. By default none.
    virtual KeptEntryRef KeepEntry(wxString const& name) {
        (void)name;
        return nullptr;
    }
    // A reader kept a part or an element of that name that this version
    // does not know. By default nobody is told.
    virtual void NoteKept(UnknownKind kind, wxString const& name) {
        (void)kind;
        (void)name;
    }
};

} // namespace graphics

#endif
