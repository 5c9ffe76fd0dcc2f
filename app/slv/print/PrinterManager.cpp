/*
 * Holds the printer adjustment records in memory and moves them between the store and its XML
 * file. Init picks the file and loads it, FindPrinterInfo looks up the record for a print, and
 * SaveToFile writes all records back. Loading appends to the list without clearing it, and lookups
 * take the first match, so the order of the records matters. Each record reads and writes its own
 * attributes; the store handles the document around them.
 */
#include "slv/print/PrinterManager.h"

#include <string>

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include "graphics/text/XmlProperty.h"
#include "slv/SafeFile.h"
#include "slv/SaveFailure.h"
#include "slv/ValueTexts.h"
#include "wxutil/WXString.h"
#include "wxutil/XmlInput.h"

namespace slv {

namespace {

// A plain pointer that owns one reference, taken in Get and not released here, so the store lives
// until the program ends.
CPrinterManager* PrinterManager_Instance = nullptr;

wxString const FileName = "printers.xml";

} // namespace

// ------------------------------------------------------------------ record

CPrinterInfo::CPrinterInfo()
    : m_orientation(0), m_paperId(wxPAPER_A4), m_correctionX(0.0), m_correctionY(0.0), m_showDialog(false) {}

CPrinterInfo::~CPrinterInfo() = default;

void CPrinterInfo::SaveToXml(wxXmlNode* node) const {
    if (node == nullptr) return;
    graphics::SetXmlProperty(node, "name", m_name);
    graphics::SetXmlProperty(node, "wx-format", static_cast<int>(m_paperId));
    graphics::SetXmlProperty(node, "orientation", wxOrientationToXml(m_orientation));
    graphics::SetXmlProperty(node, "correction-y", m_correctionY);
    graphics::SetXmlProperty(node, "correction-x", m_correctionX);
    // The attribute is removed rather than just left out, because the node may already carry one
    // from an earlier save.
    if (m_showDialog)
        graphics::SetXmlProperty(node, "show-correction-dialog-before-print", true);
    else
        node->DeleteAttribute("show-correction-dialog-before-print");
}

void CPrinterInfo::LoadFromXml(wxXmlNode* node) {
    if (node == nullptr) return;
    wxString orientation;
    graphics::GetXmlProperty(node, "orientation", &orientation);
    m_orientation = wxOrientationFromXml(orientation);
    // Read as a number, since the field is an enum, and stored only when the attribute was there;
    // a new record otherwise stays at A4.
    int paper = static_cast<int>(m_paperId);
    if (graphics::GetXmlProperty(node, "wx-format", &paper)) m_paperId = static_cast<wxPaperSize>(paper);
    graphics::GetXmlProperty(node, "name", &m_name);
    graphics::GetXmlProperty(node, "correction-y", &m_correctionY);
    graphics::GetXmlProperty(node, "correction-x", &m_correctionX);
    graphics::GetXmlProperty(node, "show-correction-dialog-before-print", &m_showDialog);
}

// ------------------------------------------------------------------ store

CPrinterManager::CPrinterManager() = default;

CPrinterManager::~CPrinterManager() = default;

CPrinterManager* CPrinterManager::Get() {
    if (PrinterManager_Instance == nullptr) {
        zuvo::P<CPrinterManager> made = zuvo::newObj<CPrinterManager>();
        // The reference for the static pointer. Without it the store would be deleted when the
        // local pointer goes out of scope, leaving the static one dangling.
        made->addRef();
        PrinterManager_Instance = made.get();
    }
    return PrinterManager_Instance;
}

// Meant to run once: a second call would append the same records again.
void CPrinterManager::Init(wxFileName const& dataFolder, wxFileName const& userFolder) {
    m_file = wxFileName(userFolder.GetFullPath(), FileName);
    RemoveStaleTemporaries(m_file.GetFullPath());
    // An existing user file decides, even when it turns out to be unreadable; the seed is then not
    // tried.
    if (m_file.FileExists()) {
        LoadFromFile(m_file);
        return;
    }
    wxFileName const seed(dataFolder.GetFullPath(), FileName);
    // The path for saving stays the user's file, so the first save after seeding creates it there.
    // With neither file the store stays empty.
    if (seed.FileExists()) LoadFromFile(seed);
}

bool CPrinterManager::LoadFromFile(wxFileName const& file) {
    wxXmlDocument document;
    bool loaded;
    {
        // Silences the parser's own messages. The block ends before the warning below, which would
        // otherwise be swallowed too.
        wxLogNull quiet;
        loaded = wxutil::LoadXmlFile(document, file.GetFullPath()) == wxutil::XmlLoad::Loaded &&
                 document.GetRoot() != nullptr;
    }
    if (!loaded) {
        wxLogWarning("The printer calibration \"%s\" cannot be read.", file.GetFullPath());
        return false;
    }
    LoadFromXml(document.GetRoot());
    return true;
}

void CPrinterManager::LoadFromXml(wxXmlNode* root) {
    if (root == nullptr) return;
    // Element children only: a comment is no record.
    for (wxXmlNode* child = root->GetChildren(); child != nullptr; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        // A record lacking attributes is still added, with the constructor's values in the fields
        // it does not set.
        zuvo::P<CPrinterInfo> info = zuvo::newObj<CPrinterInfo>();
        info->LoadFromXml(child);
        m_infos.push_back(info);
    }
}

void CPrinterManager::SaveToXml(wxXmlNode* root) const {
    if (root == nullptr) return;
    for (auto const& info : m_infos) info->SaveToXml(graphics::AddXmlChild(root, "printer"));
}

bool CPrinterManager::SaveToFile(wxFileName const& file, int* error) const {
    // Cleared first, so that a failure before the file is touched can be told from a file error.
    if (error != nullptr) *error = 0;
    wxXmlDocument document;
    wxXmlNode* root = new wxXmlNode(wxXML_ELEMENT_NODE, "printer");
    // The document takes ownership of the root and deletes it with its children.
    document.SetRoot(root);
    graphics::SetXmlProperty(root, "version", 2);
    SaveToXml(root);
    // The document is built in memory first, so when that fails the existing file has not been
    // touched.
    wxMemoryOutputStream stream;
    if (!document.Save(stream, 1)) return false;
    std::string bytes(static_cast<size_t>(stream.GetLength()), '\0');
    if (!bytes.empty()) stream.CopyTo(&bytes[0], bytes.size());
    return ReplaceFileContents(file.GetFullPath(), bytes, error);
}

bool CPrinterManager::SaveToFile(int* error) const {
    if (error != nullptr) *error = 0;
    // Without Init there is no path; the error then stays 0.
    if (!m_file.IsOk()) return false;
    return SaveToFile(m_file, error);
}

// Names the file chosen by Init, so it fits the SaveToFile overload without a file argument.
wxString CPrinterManager::SaveFailureText(int error) const {
    wxString const start =
        wxutil::_wx("slv.SaveFailure.PrinterAdjustment", "Could not save the printer adjustment to");
    return WriteFailureText(start, m_file.GetFullPath(), error, ESavedFile::KeptByProgram);
}

// Keeps a reference, not a copy: later changes to the record are seen by lookups and saved.
// Duplicates are not checked for.
void CPrinterManager::AddInfo(CPrinterInfo* info) {
    if (info != nullptr) m_infos.push_back(zuvo::P<CPrinterInfo>(info));
}

zuvo::P<CPrinterInfo> CPrinterManager::GetInfo(int index) const {
    if (index < 0 || index >= GetCount()) return zuvo::P<CPrinterInfo>();
    return m_infos[static_cast<size_t>(index)];
}

// All three values must match, so an A4 portrait record does not serve A4 landscape. Of two
// records with the same values the earlier one hides the later.
zuvo::P<CPrinterInfo> CPrinterManager::FindPrinterInfo(wxString const& name, wxPaperSize paper,
                                                       int orientation) const {
    for (auto const& info : m_infos)
        if (info->GetName().CmpNoCase(name) == 0 && info->GetPaperID() == paper &&
            info->GetOrientation() == orientation)
            return info;
    return zuvo::P<CPrinterInfo>();
}

} // namespace slv
