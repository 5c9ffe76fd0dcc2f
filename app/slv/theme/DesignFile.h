// What templates and themes share: the ten items they start with, their zip
// files (pictures first, the XML entry last, written beside the target and
// renamed over it) and the measure check before saving.
#ifndef SLV_THEME_DESIGNFILE_H
#define SLV_THEME_DESIGNFILE_H

#include <functional>
#include <string>
#include <vector>

#include <wx/string.h>

#include "graphics/storage/KeptXml.h"
#include "zuvo/core/Object.h"
#include "zuvo/text/XmlText.h"

class wxBitmap;
class wxFileName;
class wxImageList;
class wxXmlNode;

namespace graphics {
class CGraphicDocument;
} // namespace graphics

namespace slv {

class CSheetItemFormat;

// Writes the finished file's bytes into the new file's descriptor; false
// fails the save. Tests put a failing one in.
using DesignFileWriter = std::function<bool(int fd, std::string const& bytes)>;

// Asks the question of the measure check: message, caption, style (wx
// message-box flags); answers a wx button id. Tests answer it themselves.
using CheckPrompt = std::function<int(wxString const& message, wxString const& caption, long style)>;
// An empty function restores the modal message dialog.
void SetCheckPrompt(CheckPrompt prompt);

namespace detail {

// The formats of a new template or theme, in item order: every item type,
// each foldable one followed by its folded variant (fold width = width,
// width twice that).
std::vector<zuvo::P<CSheetItemFormat>> NewDesignFormats();

using DesignWriter = std::function<void(wxXmlNode* root, graphics::IResourceOutputStore& store)>;
using DesignReader = std::function<void(wxXmlNode* root, graphics::IResourceInputStore& store)>;

// Builds the zip in memory (fill adds the pictures while it fills the root
// element; the XML entry comes last) and puts it in place of the file.
// Throws wxutil::CWXError naming the file when it cannot be written; the
// previous file then stays as it was and no temporary file is left. Returns
// how many other names (hard links) the save parted the file from (where no
// lock works it is replaced whole, and they keep the content it had).
unsigned long long SaveDesignFile(wxFileName const& file, wxString const& rootName, wxString const& xmlEntry,
                    DesignWriter const& fill, DesignFileWriter const& writer);

// Reads the XML entry of the zip file and hands its root to read; false
// (read never called) when the file cannot be opened, is no zip file, lacks
// the entry or the entry is not well-formed XML, with problem (may be null)
// naming the file, the kind ("theme", "template") and why. An entry nested
// deeper than XML from outside may be, or with a document type that has an
// internal subset, XML beyond what the XML entries of the file may unpack to
// (graphics::XmlBudgetOfFile: the entry and the rich texts read meanwhile,
// in all), or a text beyond what a page shows, is refused with
// wxutil::CWXError naming the file.
bool LoadDesignFile(wxFileName const& file, wxString const& kind, wxString const& xmlEntry, DesignReader const& read,
                    wxString* problem);

// A child of the root named by no item type this version knows (a later
// version's part) is kept whole, with the entries it names, the store told
// of it; false, nothing kept, for a child of an item type.
bool KeepUnknownPart(wxXmlNode* child, graphics::IResourceInputStore& store, std::vector<graphics::CKeptXml>& kept);
// The parts kept, after the root's other children.
void WriteKeptParts(wxXmlNode* root, graphics::IResourceOutputStore& store,
                    std::vector<graphics::CKeptXml> const& kept);
std::vector<wxString> KeptPartNames(std::vector<graphics::CKeptXml> const& kept);

struct SCheckedItem {
    zuvo::P<graphics::CGraphicDocument> document;
    wxString displayName;
};

// The names of the folder's regular, visible files matching the pattern, in
// the program's name order (wxutil/NameOrder.h); empty when the folder cannot
// be opened.
std::vector<wxString> ListDesignFiles(wxString const& folder, wxString const& pattern);

// Appends the bitmap, or the named skin placeholder when it is null, fitted
// to the list's 128 x 96 images; the new image's index. A missing
// placeholder is a transparent image.
int AddListImage(wxImageList* images, wxBitmap const* bitmap);

// Runs a reading step of a list: true when it read the file. Otherwise
// note is the text for the log, naming the file once: the reader's problem
// text or exception text, with the file's name where that lacks it.
bool ReadListed(wxString const& path, std::function<bool(wxString* problem)> const& read, wxString& note);

// The notes of files a list skipped, each file once: remembers the paths
// noted and hands the program's log those not yet logged.
class CSkippedFiles {
public:
    // False when the file was noted before.
    bool Add(wxString const& path, wxString const& note);
    std::vector<wxString> const& GetNotes() const { return m_notes; }
    // Logs the notes added since the last call, as warnings of "slv".
    void Log();

private:
    std::vector<wxString> m_paths;
    std::vector<wxString> m_notes;
    size_t m_logged = 0;
};

// The measure check over the items in order; keyPrefix is "slv.CTheme" or
// "slv.CTemplate". True: save (nothing found, or the answer was Yes).
bool CheckDesignItems(std::vector<SCheckedItem> const& items, wxString const& keyPrefix);

} // namespace detail

} // namespace slv

#endif
