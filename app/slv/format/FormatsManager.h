// The database of paper formats: the user's "formats.xml" first, then the
// program's built-in (read-only) one; only the user's formats are saved.
#ifndef SLV_FORMAT_FORMATSMANAGER_H
#define SLV_FORMAT_FORMATSMANAGER_H

#include <functional>
#include <string>
#include <vector>

#include <wx/defs.h>
#include <wx/filename.h>

#include "slv/format/DocumentFormat.h"

class wxXmlNode;

namespace slv {

class CFormatsManager : public zuvo::CObject {
public:
    // Fills the new file's descriptor with the bytes; false stops the save.
    using FileWriter = std::function<bool(int fd, std::string const& bytes)>;

    CFormatsManager();
    ~CFormatsManager() override;

    // The one database, made on first use (GUI thread only).
    static CFormatsManager* Get();

    // Loads the user's file, then the built-in one; only the first call acts.
    void Init(wxFileName const& dataFolder, wxFileName const& userFolder);
    // Appends the formats of one file; a missing or broken file adds none.
    void Load(wxFileName const& file, bool readOnly);
    void LoadFromXml(wxXmlNode* root, bool readOnly);
    // Writes the user's formats beside the user file and renames the new file
    // over it. Throws wxutil::CWXError naming the file when that fails; the
    // old file and the database stay as they were.
    void Save();
    void SaveToXml(wxXmlNode* root) const;

    int GetCount() const { return static_cast<int>(m_formats.size()); }
    zuvo::P<CDocumentFormat> GetItem(int index) const;
    // Throws wxutil::CWXError for an empty id or one in use (any case).
    void AddFormat(CDocumentFormat* format);
    void DeleteFormat(CDocumentFormat* format);
    CDocumentFormat* FindFormat(wxString const& id) const;
    // "<user>.<n>" with the first n from 1 not in use.
    wxString GetNextId() const;
    CDocumentFormat* FindDefaultOrStandardFormat(TargetType target, wxPaperSize paper) const;
    CDocumentFormat* FindSuitableFormat(std::vector<ItemType> types, std::vector<bool> folded) const;

    wxFileName GetUserFile() const { return m_userFile; }
    wxFileName GetBuiltInFile() const { return m_builtInFile; }

    // Seams: the name ids are made from (empty: the system's), and the writer
    // of the saved bytes (empty: write them all).
    void SetUserName(wxString const& name) { m_userName = name; }
    void SetFileWriter(FileWriter writer) { m_writer = std::move(writer); }

private:
    std::vector<zuvo::P<CDocumentFormat>> m_formats;
    wxFileName m_builtInFile;
    wxFileName m_userFile;
    bool m_initialised;
    wxString m_userName;
    FileWriter m_writer;
};

} // namespace slv

#endif
