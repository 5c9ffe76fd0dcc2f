/*
 * Keeps the configuration in memory as wxFileConfig does, but takes over the saving. Each override
 * that edits an entry or a group runs the base version and passes the result through Changed,
 * which sets the one flag that Flush looks at. Flush puts the whole configuration together in
 * memory and hands it to ReplaceFileContents. The destructor makes the last save.
 */
#include "slv/SafeFileConfig.h"

#include <string>

#include <wx/mstream.h>

#include "slv/SafeFile.h"
#include "slv/SaveFailure.h"
#include "zuvo/services/DebugOutput.h"
#include "zuvo/services/LogManager.h"
#include "zuvo/core/String.h"

namespace slv {

namespace {

long const Style = wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_GLOBAL_FILE;

wxString LocalPath(wxString const& appName) {
    return wxFileConfig::GetLocalFile(appName, Style).GetFullPath();
}

// Each output has its own try block, so a debug output that throws does not keep the message from
// the log. An exception of either must not get out, as the destructor comes here through Flush.
void Report(wxString const& text) {
    zuvo::String const message = zuvo::toStringObject(text.wc_str(), static_cast<int>(text.length()));
    try {
        zuvo::IDebugOutputManager::getGlobalInstance()->outputDebug(message);
    } catch (...) {
        // Nothing more can be done about a report that cannot be written.
    }
    try {
        zuvo::ILogManager::getGlobalInstance()->logError(zuvo::String("slv"), message);
    } catch (...) {
        // Nor about a log that refuses it.
    }
}

} // namespace

CSafeFileConfig::CSafeFileConfig(wxString const& appName) : CSafeFileConfig(appName, LocalPath(appName)) {}

CSafeFileConfig::CSafeFileConfig(wxString const& appName, wxString const& localPath)
    : wxFileConfig(appName, wxEmptyString, localPath, wxEmptyString, Style, wxConvAuto()),
      m_path(localPath),
      m_changed(false) {
    // Reading the file leaves m_changed false: the base constructor has finished by then, and its
    // virtual calls do not reach the overrides here.
    RemoveStaleTemporaries(m_path);
}

CSafeFileConfig::~CSafeFileConfig() {
    Flush();
    // wxWidgets' own save (remove, then rename) must not run after ours.
    DisableAutoSave();
}

// An unchanged configuration or an empty path counts as success. If Save fails, nothing has
// touched the file and error is still 0, which WriteFailureText words as content that could not be
// put together.
bool CSafeFileConfig::Flush(bool) {
    if (!m_changed || m_path.empty()) return true;
    wxMemoryOutputStream output;
    int error = 0;
    bool saved = Save(output, wxConvAuto());
    if (saved) {
        std::string bytes(output.GetSize(), '\0');
        if (!bytes.empty()) output.CopyTo(&bytes[0], bytes.size());
        saved = ReplaceFileContents(m_path, bytes, &error);
    }
    if (!saved) {
        Report(WriteFailureText("Could not write the configuration to", m_path, error, ESavedFile::KeptByProgram) +
               " The changes are kept for the next save.");
        return false;
    }
    // Cleared only after a successful replacement, so that a failed save is tried again by the
    // next Flush.
    m_changed = false;
    return true;
}

// Hands its argument back, so that the overrides can wrap the base call in it. A failed edit
// leaves the flag alone and does not cancel an earlier change.
bool CSafeFileConfig::Changed(bool done) {
    if (done) m_changed = true;
    return done;
}

bool CSafeFileConfig::DoWriteString(wxString const& key, wxString const& value) {
    return Changed(wxFileConfig::DoWriteString(key, value));
}

bool CSafeFileConfig::DoWriteLong(wxString const& key, long value) {
    return Changed(wxFileConfig::DoWriteLong(key, value));
}

#if wxUSE_BASE64
bool CSafeFileConfig::DoWriteBinary(wxString const& key, wxMemoryBuffer const& buffer) {
    return Changed(wxFileConfig::DoWriteBinary(key, buffer));
}
#endif

bool CSafeFileConfig::RenameEntry(wxString const& oldName, wxString const& newName) {
    return Changed(wxFileConfig::RenameEntry(oldName, newName));
}

bool CSafeFileConfig::RenameGroup(wxString const& oldName, wxString const& newName) {
    return Changed(wxFileConfig::RenameGroup(oldName, newName));
}

bool CSafeFileConfig::DeleteEntry(wxString const& key, bool deleteGroupIfEmpty) {
    return Changed(wxFileConfig::DeleteEntry(key, deleteGroupIfEmpty));
}

bool CSafeFileConfig::DeleteGroup(wxString const& key) {
    return Changed(wxFileConfig::DeleteGroup(key));
}

} // namespace slv
