// The application's configuration file. wxFileConfig replaces its file by
// removing it and then renaming a new one into place, so that an interruption
// in between leaves no configuration at all; this one saves through the
// program's safe-file path instead (new file beside it, synced, renamed).
#ifndef SLV_SAFEFILECONFIG_H
#define SLV_SAFEFILECONFIG_H

#include <wx/fileconf.h>

namespace slv {

class CSafeFileConfig : public wxFileConfig {
public:
    // The user's configuration file of the application (wxWidgets' local
    // file for the name) and the system-wide one, in UTF-8.
    explicit CSafeFileConfig(wxString const& appName);
    // The same over the given local file.
    CSafeFileConfig(wxString const& appName, wxString const& localPath);
    // Flushes what is not saved yet; wxWidgets' own save does not run.
    ~CSafeFileConfig() override;
    CSafeFileConfig(CSafeFileConfig const&) = delete;
    CSafeFileConfig& operator=(CSafeFileConfig const&) = delete;

    // Writes the file when something changed since the last save; false when
    // that failed (logged with its cause; the changes stay for the next try).
    bool Flush(bool currentOnly = false) override;

    wxString GetLocalPath() const { return m_path; }

protected:
    bool DoWriteString(wxString const& key, wxString const& value) override;
    bool DoWriteLong(wxString const& key, long value) override;
#if wxUSE_BASE64
    bool DoWriteBinary(wxString const& key, wxMemoryBuffer const& buffer) override;
#endif

public:
    bool RenameEntry(wxString const& oldName, wxString const& newName) override;
    bool RenameGroup(wxString const& oldName, wxString const& newName) override;
    bool DeleteEntry(wxString const& key, bool deleteGroupIfEmpty = true) override;
    bool DeleteGroup(wxString const& key) override;

private:
    bool Changed(bool done);

    wxString m_path;
    bool m_changed;
};

} // namespace slv

#endif
