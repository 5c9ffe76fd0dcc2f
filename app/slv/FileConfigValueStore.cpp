/*
 * Keeps the settings in an in-memory wxFileConfig that is filled once from the file and written
 * back whole after each store. A store checks its key, changes the memory and then calls Write; a
 * load reads the memory only. Bad keys are treated differently on the two sides: stores throw,
 * while loads and valueExists answer as if the entry were absent. No method changes the
 * configuration's current group, so keys are resolved from the root.
 */
#include "slv/FileConfigValueStore.h"

#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/tokenzr.h>
#include <wx/wfstream.h>

#include "graphics/text/TextUtil.h"
#include "slv/SafeFile.h"
#include "slv/SaveFailure.h"
#include "wxutil/WXString.h"
#include "zuvo/core/Exception.h"
#include "zuvo/core/NotImplemented.h"
#include "zuvo/services/DebugOutput.h"
#include "zuvo/services/LogManager.h"
#include "zuvo/text/Values.h"

namespace slv {

namespace {

// Whether the key names an entry: a last part that is not empty, and no "."
// or ".." part (which wxWidgets would take as a move between groups).
bool IsEntryKey(wxString const& key) {
    if (key.empty() || key.EndsWith("/")) return false;
    // Empty parts are skipped by this mode, and only a whole part counts: "a/b" and "a.b" pass,
    // "a/../b" does not.
    wxStringTokenizer parts(key, "/", wxTOKEN_STRTOK);
    while (parts.HasMoreTokens()) {
        wxString const part = parts.GetNextToken();
        if (part == "." || part == "..") return false;
    }
    return true;
}

// Runs while the arguments of a store are evaluated, so a refused name throws before the memory or
// the file changes.
wxString CheckedKey(zuvo::String const& name) {
    wxString const key = graphics::StringFromZuvo(name);
    if (!IsEntryKey(key)) {
        throw wxutil::CWXError("The name '" + key + "' names no configuration entry; the value was not stored.");
    }
    return key;
}

// In the program's log, and in the debug output.
void ReportConfigSaveFailure(wxString const& path, int error) {
    zuvo::String const text =
        wxutil::toZuvoString(WriteFailureText("slv::CFileConfigValueStore: cannot save", path, error,
                                              ESavedFile::KeptByProgram) +
                             " The change is kept for the next save.");
    // Each output has its own try block, so a failure of the first does not keep the text from the
    // second.
    try {
        zuvo::IDebugOutputManager::getGlobalInstance()->outputDebug(text);
    } catch (...) {
        // Nothing more can be done about a report that cannot be written.
    }
    try {
        zuvo::ILogManager::getGlobalInstance()->logError(zuvo::String("slv"), text);
    } catch (...) {
        // Nor about a log that refuses it.
    }
}

} // namespace

CFileConfigValueStore::CFileConfigValueStore(wxFileName const& file) : m_config(nullptr), m_file(file) {
    // wxWidgets' complaints about the file are not the user's business here.
    wxLogNull quiet;
    // Runs before the file is read, and also when there is no file yet.
    RemoveStaleTemporaries(m_file.GetFullPath(wxPATH_NATIVE));
    if (m_file.FileExists()) {
        wxFileInputStream input(m_file.GetFullPath(wxPATH_NATIVE));
        // The stream is read completely here and closed at the end of the block, so the file is
        // not held open during later saves. If it cannot be opened, m_config stays null and the
        // empty configuration below takes over.
        if (input.IsOk()) m_config = new wxFileConfig(input, wxConvAuto());
    }
    if (m_config == nullptr) {
        // Empty and bound to no file: wxWidgets' default configuration would
        // be the program's own, which it writes back when it is deleted.
        wxMemoryInputStream empty("", 0);
        m_config = new wxFileConfig(empty, wxConvAuto());
    }
    m_config->SetExpandEnvVars(false);
}

CFileConfigValueStore::~CFileConfigValueStore() {
    // Writes nothing: a configuration built from a stream has no file of its own to flush to.
    delete m_config;
}

// Serialises into memory first, so the file is replaced only once the complete text exists. A
// failure is reported, not thrown: the calling store returns normally, and its change goes out
// with the next successful save. The error stays 0 when the serialising itself failed.
void CFileConfigValueStore::Write() {
    wxMemoryOutputStream output;
    int error = 0;
    bool saved = m_config->Save(output, wxConvAuto());
    if (saved) {
        std::string bytes(output.GetSize(), '\0');
        // An empty configuration gives no bytes; there is nothing to copy, but the file is still
        // replaced, by an empty one.
        if (!bytes.empty()) output.CopyTo(&bytes[0], bytes.size());
        saved = ReplaceFileContents(m_file.GetFullPath(wxPATH_NATIVE), bytes, &error);
    }
    if (!saved) ReportConfigSaveFailure(m_file.GetFullPath(), error);
}

// ---------------------------------------------------------------- stores

void CFileConfigValueStore::storeString(zuvo::String const& name, zuvo::String const& value) {
    m_config->Write(CheckedKey(name), graphics::StringFromZuvo(value));
    Write();
}

void CFileConfigValueStore::storeInt(zuvo::String const& name, int value) {
    m_config->Write(CheckedKey(name), value);
    Write();
}

void CFileConfigValueStore::storeInt64(zuvo::String const& name, long long value) {
    // No Write call here, because storeString has already saved.
    storeString(name, zuvo::CInt64::toString(value));
}

void CFileConfigValueStore::storeBool(zuvo::String const& name, bool value) {
    m_config->Write(CheckedKey(name), value);
    Write();
}

void CFileConfigValueStore::storeDouble(zuvo::String const& name, double value) {
    m_config->Write(CheckedKey(name), value);
    Write();
}

void CFileConfigValueStore::storeBinary(zuvo::String const&, unsigned char const*, int) {
    zuvo::throwNotImplemented();
}

void CFileConfigValueStore::storeBinary(zuvo::String const&, zuvo::IMemoryBlock const&) {
    zuvo::throwNotImplemented();
}

// ---------------------------------------------------------------- loads

zuvo::String CFileConfigValueStore::loadString(zuvo::String const& name, zuvo::String const& def, bool* found) {
    wxString const key = graphics::StringFromZuvo(name);
    wxString text;
    // The key test comes first, so wxWidgets never sees a key that would move between groups.
    bool const present = IsEntryKey(key) && m_config->Read(key, &text);
    if (found != nullptr) *found = present;
    return present ? wxutil::toZuvoString(text) : def;
}

int CFileConfigValueStore::loadInt(zuvo::String const& name, int def, bool* found) {
    wxString const key = graphics::StringFromZuvo(name);
    int value = def;
    // With no entry "a/b", a default of 7 gives 7 and sets found to false.
    bool const present = IsEntryKey(key) && m_config->Read(key, &value, def);
    if (found != nullptr) *found = present;
    return present ? value : def;
}

long long CFileConfigValueStore::loadInt64(zuvo::String const& name, long long def, bool* found) {
    // The default travels as text too and is parsed back below, so an absent entry needs no branch
    // of its own. The found flag is already set if the parsing then throws.
    zuvo::String const text = loadString(name, zuvo::CInt64::toString(def), found);
    if (text->getLength() == 0) return -1;
    return zuvo::CInt64::parse(text, 10);
}

bool CFileConfigValueStore::loadBool(zuvo::String const& name, bool def, bool* found) {
    wxString const key = graphics::StringFromZuvo(name);
    int value = def ? 1 : 0;
    // Read as a number to accept more than 0 and 1: an entry of 5 gives true.
    bool const present = IsEntryKey(key) && m_config->Read(key, &value, def ? 1 : 0);
    if (found != nullptr) *found = present;
    return present ? value != 0 : def;
}

double CFileConfigValueStore::loadDouble(zuvo::String const& name, double def, bool* found) {
    wxString const key = graphics::StringFromZuvo(name);
    double value = def;
    bool const present = IsEntryKey(key) && m_config->Read(key, &value, def);
    if (found != nullptr) *found = present;
    return present ? value : def;
}

zuvo::PT<zuvo::IMemoryBlock> CFileConfigValueStore::loadBinary(zuvo::String const&, zuvo::IMemoryBlock*, bool*) {
    zuvo::throwNotImplemented();
}

// ---------------------------------------------------------------- the rest

zuvo::PT<zuvo::IValueStore> CFileConfigValueStore::openSubStore(zuvo::String const&, int) {
    zuvo::throwNotImplemented();
}

bool CFileConfigValueStore::valueExists(zuvo::String const& name) {
    wxString const key = graphics::StringFromZuvo(name);
    // Asks for an entry, not a group: with only "window/width" stored, "window" gives false. A
    // value whose save failed still counts, as it is in memory.
    return IsEntryKey(key) && m_config->HasEntry(key);
}

bool CFileConfigValueStore::subStoreExists(zuvo::String const&) {
    zuvo::throwNotImplemented();
}

zuvo::PT<zuvo::IConstEnum> CFileConfigValueStore::getValueNameEnum() {
    zuvo::throwNotImplemented();
}

zuvo::PT<zuvo::IConstEnum> CFileConfigValueStore::getSubStoreNameEnum() {
    zuvo::throwNotImplemented();
}

void CFileConfigValueStore::deleteValue(zuvo::String const&) {
    zuvo::throwNotImplemented();
}

void CFileConfigValueStore::deleteSubStore(zuvo::String const&) {
    zuvo::throwNotImplemented();
}

// Does not repeat a failed save; the next store or a direct call of Write does.
void CFileConfigValueStore::flushChanges() {}

// Changes made to the file by others stay unseen, and the next store replaces them with the
// content in memory.
void CFileConfigValueStore::reload() {}

} // namespace slv
