// Everything the user designs: one document per target, the content that
// fills the designs and the print options. Stored as a project file (a zip
// with "project.xml" last and the pages' images and texts before it), written
// as one plain XML file on export, and remembered in part in the
// application's configuration.
//
// GUI thread only.
#ifndef SLV_PROJECT_PROJECT_H
#define SLV_PROJECT_PROJECT_H

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include <wx/string.h>

#include "graphics/storage/ResourceStore.h"
#include "slv/Enumerations.h"
#include "slv/project/OpenFiles.h"
#include "zuvo/core/Object.h"

class wxConfigBase;
class wxFileName;
class wxXmlNode;

namespace graphics {
class IResourceInputStore;
class IResourceOutputStore;
} // namespace graphics

namespace slv {

class CContent;
class CDocument;

class CProject : public zuvo::CObject {
public:
    // Fills the new file's descriptor with bytes of the file; false fails
    // the save.
    using FileWriter = std::function<bool(int fd, char const* data, size_t size)>;
    // Told how far a save or an open is, from 0 to 1, at every few KiB read
    // or written and at every picture or text; it may let windows draw, but
    // must not change the project.
    using Progress = std::function<void(double)>;

    static int const TargetCount = 6;

    CProject();
    ~CProject() override;
    CProject(CProject const&) = delete;
    CProject& operator=(CProject const&) = delete;

    // The same objects for the project's whole life.
    zuvo::P<CDocument> GetDocument(TargetType target) const;
    zuvo::P<CContent> GetContent() const;

    wxString GetFileName() const { return m_fileName; }

    bool GetModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    bool GetPagesChanged() const { return m_pagesChanged; }
    void SetPagesChanged(bool changed) { m_pagesChanged = changed; }
    bool GetPrintCutmarks() const { return m_printCutmarks; }
    void SetPrintCutmarks(bool print) { m_printCutmarks = print; }
    bool GetPrintColoured() const { return m_printColoured; }
    void SetPrintColoured(bool coloured) { m_printColoured = coloured; }

    // No file name, empty content, every flag false, no design; the
    // documents keep their formats.
    void NewProject();
    // Fills the designs from the content, asking every document; true when
    // any of them changed.
    bool ReplaceFields();
    // Fills only the elements that read one of the content ids: after a
    // change of those fields alone.
    bool ReplaceFieldsReading(std::vector<wxString> const& ids);
    void UpdateContentTableColumns();

    // Writes the project file through a new file beside it that is renamed
    // over it, then takes its name. Throws wxutil::CWXError "Could not write
    // the project to "<path>": <cause>" when that fails (also for a file the
    // user cannot write): the old file and the file name stay.
    void SaveToFile(wxFileName const& file, Progress const& progress = Progress());
    // A file that cannot be read, is no zip, lacks "project.xml" or holds
    // broken XML changes nothing: wxutil::CWXError names the file and the
    // fault. So does XML beyond what the XML entries of the file may unpack to
    // (graphics::XmlBudgetOfFile) and a text beyond what a page shows, found
    // while the project is read (the project is then reset as below). An error of a reader passes on, after the project was reset
    // again (without file name, so that it is not saved over the file).
    void LoadFromFile(wxFileName const& file, Progress const& progress = Progress());
    // Whether the project file reads whole as LoadFromFile reads it: a zip
    // whose entries agree with its directory, with "project.xml" well-formed
    // within the file's budget, and each entry that it names read whole to
    // its checksum (an entry nothing names is not read). Reads the file
    // once; changes nothing.
    static bool FileReadsWhole(wxString const& path);
    // The same for the first `size` bytes of the file open on the descriptor
    // (a kept copy of a project file, read by position).
    static bool KeptReadsWhole(int fd, unsigned long long size);
    // The project as one XML file, resources embedded; the file name stays.
    // Fails as SaveToFile.
    void ExportToFile(wxFileName const& file, Progress const& progress = Progress());

    // True when the file of the project's name no longer holds what this
    // project read or last wrote: another program or window changed it
    // since (a second name, new permissions or times alone change nothing).
    // False without a file name or a file.
    bool IsFileChangedOnDisk() const;
    // True when, at the last load or save, another window of the program
    // (in this or another start) had the project's file open.
    bool IsFileOpenElsewhere() const { return m_openElsewhere; }
    // How many other names (hard links) the last save or export parted its
    // file from: where no lock works the file is replaced whole, and they
    // keep the content it had. 0 for none.
    unsigned long long GetOtherNamesParted() const { return m_otherNamesParted; }

    // The root's attributes after "version", "content", "formats" and the
    // designed targets.
    void SaveToXML(wxXmlNode* root, graphics::IResourceOutputStore& store);
    void LoadFromXML(wxXmlNode* root, graphics::IResourceInputStore& store);

    void SaveToConfig(wxConfigBase* config);
    void ReadFromConfig(wxConfigBase* config);

    // Designs the targets that the cover file has pictures for; the others
    // end undesigned.
    void ImportFromVirazFile(wxFileName const& file);
    // Writes the designed, non-empty items as a template file. Errors of the
    // template writer pass on.
    void SaveToTemplate(wxFileName const& file);

    // The pictures of the file last opened that did not decode, as
    // graphics::CZipCatalogue names them: they stay in the project as they
    // were read (empty frames on the pages) and are saved back unchanged.
    std::vector<wxString> const& GetUndecodablePictures() const { return m_undecodablePictures; }
    // What a later version made that the file last opened holds and this
    // version does not know (parts of item types, elements of kinds), each
    // kind and name once in reading order: kept and saved back unchanged.
    std::vector<std::pair<graphics::UnknownKind, wxString>> const& GetKeptUnknown() const { return m_keptUnknown; }
    // The pictures and texts that the file last opened names and does not
    // hold readably, as graphics::CZipCatalogue lists them: their elements
    // are empty, and a save writes the project without them.
    std::vector<wxString> const& GetUnreadParts() const { return m_unreadParts; }
    // Damage of the file last opened that kept nothing from being read, as
    // graphics::CZipCatalogue tells it; empty for none.
    wxString const& GetDamageReadPast() const { return m_damageReadPast; }

    // Seam: what writes the saved bytes (empty: write them all).
    void SetFileWriter(FileWriter writer) { m_writer = std::move(writer); }

private:
    // Writes the XML (and, for a project file, the zip around it) into the
    // new file; throws as SaveToFile.
    void WriteFile(wxFileName const& file, bool zipped, Progress const& progress);

    // Whether the first `length` bytes of the file open on the descriptor
    // (all of them for a negative length) read whole, throwing what the
    // readers throw.
    static bool ReadsWhole(int fd, long long length);

    // Takes the file's name and the stamp it has now, and marks it open.
    void TakeFile(wxString const& path, SFileStamp const& stamp);

    bool m_modified;
    bool m_pagesChanged;
    bool m_printCutmarks;
    bool m_printColoured;
    wxString m_fileName;
    zuvo::P<CDocument> m_documents[TargetCount];
    zuvo::P<CContent> m_content;
    FileWriter m_writer;
    std::vector<wxString> m_undecodablePictures;
    std::vector<std::pair<graphics::UnknownKind, wxString>> m_keptUnknown;
    std::vector<wxString> m_unreadParts;
    wxString m_damageReadPast;
    SFileStamp m_stamp;
    COpenFileMark m_mark;
    bool m_openElsewhere;
    unsigned long long m_otherNamesParted = 0;
};

} // namespace slv

#endif
