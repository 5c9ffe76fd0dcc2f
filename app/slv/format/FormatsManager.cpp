/*
 * Holds the user's and the program's paper formats in one list, searches it and writes the user's
 * part back to disk. Init has to run before Save, because it sets the path of the user file, and
 * it reads that file ahead of the built-in one. The order matters: searches return the first
 * match, so a user's format is found before a built-in one with the same id. Save leaves out
 * read-only and temporary formats and reports a failure by throwing.
 */
#include "slv/format/FormatsManager.h"

#include <unistd.h>

#include <cerrno>

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/utils.h>
#include <wx/xml/xml.h>

#include "graphics/text/XmlProperty.h"
#include "slv/SafeFile.h"
#include "slv/SaveFailure.h"
#include "wxutil/WXString.h"
#include "wxutil/XmlInput.h"

namespace slv {

namespace {

CFormatsManager* FormatsManager_Instance = nullptr;

// The first sheet's paper size; a format without sheets has none.
bool HasPaper(CDocumentFormat const* format, wxPaperSize paper) {
    zuvo::P<CSheetFormat> sheet = format->GetSheet(0);
    return sheet && sheet->GetPaperFormat() == paper;
}

} // namespace

CFormatsManager::CFormatsManager() : m_initialised(false) {}

CFormatsManager::~CFormatsManager() = default;

CFormatsManager* CFormatsManager::Get() {
    if (FormatsManager_Instance == nullptr) {
        zuvo::P<CFormatsManager> made = zuvo::newObj<CFormatsManager>();
        // The reference held by the local pointer ends with this block; the added one keeps the
        // object alive behind the bare static pointer.
        made->addRef();
        FormatsManager_Instance = made.get();
    }
    return FormatsManager_Instance;
}

void CFormatsManager::Init(wxFileName const& dataFolder, wxFileName const& userFolder) {
    if (m_initialised) return;
    // Set before anything is read, so later calls do nothing, even if no file was found the first
    // time.
    m_initialised = true;
    m_userFile = wxFileName(userFolder.GetFullPath(), "formats.xml");
    if (m_userFile.FileExists()) Load(m_userFile, false);
    if (wxDirExists(dataFolder.GetFullPath())) {
        m_builtInFile = wxFileName(dataFolder.GetFullPath(), "formats.xml");
        if (m_builtInFile.FileExists()) Load(m_builtInFile, true);
    }
}

void CFormatsManager::Load(wxFileName const& file, bool readOnly) {
    // Save writes only the user's file, so leftovers are looked for only beside that one.
    if (!readOnly) RemoveStaleTemporaries(file.GetFullPath());
    wxXmlDocument document;
    wxutil::XmlLoad const loaded = wxutil::LoadXmlFile(document, file.GetFullPath());
    // A refused file is logged, while other failures end silently at the next check. Either way
    // the list stays as it was and Init carries on.
    if (wxutil::XmlRefused(loaded)) {
        wxLogWarning("The paper formats \"%s\" are not read: the file %s.", file.GetFullPath(),
                     wxutil::XmlLoadProblem(loaded));
    }
    if (loaded != wxutil::XmlLoad::Loaded) return;
    LoadFromXml(document.GetRoot(), readOnly);
}

void CFormatsManager::LoadFromXml(wxXmlNode* root, bool readOnly) {
    if (root == nullptr) return;
    // Element children only: a comment is no format.
    for (wxXmlNode* child = root->GetChildren(); child != nullptr; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        zuvo::P<CDocumentFormat> format = zuvo::newObj<CDocumentFormat>();
        format->LoadFromXml(child);
        // The flag comes from the file the format was read from, not from its XML.
        format->SetReadonly(readOnly);
        m_formats.push_back(format);
    }
}

void CFormatsManager::SaveToXml(wxXmlNode* root) const {
    if (root == nullptr) return;
    graphics::SetXmlProperty(root, "version", 1);
    for (auto const& format : m_formats) {
        // Without this test the built-in formats would be copied into the user's file and come
        // back as the user's own at the next start.
        if (format->IsReadonly() || format->IsTemporary()) continue;
        format->SaveToXml(graphics::AddXmlChild(root, "format"));
    }
}

void CFormatsManager::Save() {
    wxXmlDocument document;
    wxXmlNode* root = new wxXmlNode(wxXML_ELEMENT_NODE, "formats");
    document.SetRoot(root);
    SaveToXml(root);
    wxMemoryOutputStream stream;
    wxString const path = m_userFile.GetFullPath();
    // The XML is built in memory first, so a failure at this step leaves the file on disk
    // untouched; the error code then stays 0.
    bool ok = document.Save(stream, 1);
    int error = 0;
    std::string bytes;
    if (ok) {
        bytes.resize(stream.GetLength());
        if (!bytes.empty()) stream.CopyTo(&bytes[0], bytes.size());
        FileWriter const writer = m_writer ? m_writer : FileWriter(&WriteBytes);
        ok = ReplaceFileWith(path, [&writer, &bytes](int fd) { return writer(fd, bytes); }, &error);
    }
    if (!ok)
        throw wxutil::CWXError(WriteFailureText(
            wxutil::_wx("slv.SaveFailure.PaperFormats", "Could not write the paper formats to"), path, error,
            ESavedFile::KeptByProgram));
}

zuvo::P<CDocumentFormat> CFormatsManager::GetItem(int index) const {
    if (index < 0 || index >= GetCount()) return zuvo::P<CDocumentFormat>();
    return m_formats[static_cast<size_t>(index)];
}

void CFormatsManager::AddFormat(CDocumentFormat* format) {
    if (format == nullptr || format->GetId().empty())
        throw wxutil::CWXError("CFormatsManager.AddFormat: No Format Id defined");
    // Ids are compared without regard to case: with "user.1" in the list, adding "USER.1" throws
    // and the list is unchanged.
    if (FindFormat(format->GetId()) != nullptr)
        throw wxutil::CWXError("CFormatsManager.AddFormat: Format Id already existing.");
    m_formats.push_back(zuvo::P<CDocumentFormat>(format));
}

void CFormatsManager::DeleteFormat(CDocumentFormat* format) {
    // The object itself is compared, not its id, so an equal copy or null removes nothing. The
    // loop must end after the erase, which invalidates the iterator.
    for (auto it = m_formats.begin(); it != m_formats.end(); ++it)
        if (it->get() == format) {
            m_formats.erase(it);
            return;
        }
}

CDocumentFormat* CFormatsManager::FindFormat(wxString const& id) const {
    for (auto const& format : m_formats)
        if (format->GetId().CmpNoCase(id) == 0) return format.get();
    return nullptr;
}

wxString CFormatsManager::GetNextId() const {
    wxString name = m_userName;
    if (name.empty()) name = wxGetUserName();
    if (name.empty()) name = wxGetUserId();
    // Takes the lowest free number: with "user.1" and "user.3" in the list the result is "user.2".
    // The id is not reserved, so a second call before AddFormat returns the same one.
    for (int n = 1;; ++n) {
        wxString const id = wxString::Format("%s.%d", name, n);
        if (FindFormat(id) == nullptr) return id;
    }
}

CDocumentFormat* CFormatsManager::FindDefaultOrStandardFormat(TargetType target, wxPaperSize paper) const {
    // Two rounds, so that a default format wins even when a standard one stands earlier in the
    // list. Paper size and target have to match in both.
    for (auto const& format : m_formats)
        if (!format->IsTemporary() && format->IsDefault() && HasPaper(format.get(), paper) &&
            format->IsUseableForTarget(target))
            return format.get();
    for (auto const& format : m_formats)
        if (!format->IsTemporary() && HasPaper(format.get(), paper) && format->IsStandard() &&
            format->IsUseableForTarget(target))
            return format.get();
    return nullptr;
}

CDocumentFormat* CFormatsManager::FindSuitableFormat(std::vector<ItemType> types, std::vector<bool> folded) const {
    for (int pass = 0; pass < 3; ++pass)
        for (auto const& format : m_formats) {
            if (format->IsEmpty() || format->IsTemporary()) continue;
            // Defaults are tried first, then standard formats, then all that are not defaults,
            // since those already failed in the first round. A suitable plain format at the head
            // of the list thus still loses to a suitable standard one behind it.
            bool const candidate = pass == 0   ? format->IsDefault()
                                   : pass == 1 ? format->IsStandard()
                                               : !format->IsDefault();
            if (candidate && format->IsSuitable(types, folded)) return format.get();
        }
    return nullptr;
}

} // namespace slv
