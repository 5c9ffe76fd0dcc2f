/*
 * Keeps one project in memory and moves it to and from files, XML and the configuration. A save
 * builds the whole file in memory through WriteFile and SaveToXML, and only then replaces the file
 * on disk. An open checks the archive and its XML first, then empties the project and fills it
 * through LoadFromXML. Both end in TakeFile, which ties the project to the file by name, stamp and
 * mark; NewProject undoes that tie. Failures of saving and opening reach the caller as exceptions,
 * whereas the checks for whole files answer false.
 */
#include "slv/project/Project.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <set>
#include <vector>

#include <wx/app.h>
#include <wx/confbase.h>
#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include "graphics/elements/TableRowsRelease.h"
#include "graphics/storage/Base64Resources.h"
#include "graphics/storage/ZipResources.h"
#include "graphics/text/XmlProperty.h"
#include "slv/Content.h"
#include "slv/SafeFile.h"
#include "slv/SaveFailure.h"
#include "slv/document/Document.h"
#include "slv/format/FormatsManager.h"
#include "slv/project/ProjectProgress.h"
#include "wxutil/FileInput.h"
#include "wxutil/MemoryOutput.h"
#include "wxutil/WXString.h"
#include "wxutil/XmlInput.h"
#include "wxutil/XmlOutput.h"

namespace slv {

namespace {

// The first element child of that name in any case.
wxXmlNode* FindElement(wxXmlNode* parent, wxString const& name) {
    for (wxXmlNode* child = parent->GetChildren(); child != nullptr; child = child->GetNext())
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName().IsSameAs(name, false)) return child;
    return nullptr;
}

// Why a damaged archive is refused.
wxString DamageText(graphics::CZipCatalogue& catalogue) {
    return "it is damaged: " + catalogue.GetDamage() + ". A save that did not finish can leave a file so.";
}

// The shares of a save's time: the designs with their texts and pictures
// until the first, the XML until the second, the disk for the rest.
constexpr double SaveShareOfDesigns = 0.75;
constexpr double SaveShareOfXml = 0.95;

// The entries that the attachments under the node name ("attachment-bitmap",
// "attachment-richtextbuffer", ...), each once, in document order.
std::vector<wxString> AttachedEntries(wxXmlNode* root) {
    std::vector<wxString> names;
    std::set<wxString> seen;
    // An explicit stack instead of recursion, so deeply nested XML cannot exhaust the call stack.
    std::vector<wxXmlNode*> next = {root};
    while (!next.empty()) {
        wxXmlNode* node = next.back();
        next.pop_back();
        if (node->GetType() != wxXML_ELEMENT_NODE) continue;
        wxString name;
        if (node->GetName().StartsWith("attachment") && node->GetAttribute("name", &name) && !name.empty() &&
            seen.insert(name).second)
            names.push_back(name);
        std::vector<wxXmlNode*> children;
        for (wxXmlNode* child = node->GetChildren(); child != nullptr; child = child->GetNext())
            children.push_back(child);
        // Pushed in reverse because the stack is taken from its end: for children A and B it holds
        // B, A, so A and all below it come before B.
        next.insert(next.end(), children.rbegin(), children.rend());
    }
    return names;
}

// Empty when no application object exists.
wxString ApplicationName() {
    return wxTheApp != nullptr ? wxTheApp->GetAppName() : wxString();
}

} // namespace

CProject::CProject()
    : m_modified(false), m_pagesChanged(false), m_printCutmarks(false), m_printColoured(true),
      m_content(zuvo::newObj<CContent>()), m_openElsewhere(false) {
    // The array index is the target's enumeration value, which GetDocument and the XML and
    // configuration loops rely on.
    for (int i = 0; i < TargetCount; ++i) m_documents[i] = zuvo::newObj<CDocument>(static_cast<TargetType>(i));
}

CProject::~CProject() = default;

// Null for a value outside the enumeration's range, so a caller with an unchecked number gets no
// stray element.
zuvo::P<CDocument> CProject::GetDocument(TargetType target) const {
    if (target < 0 || target >= TargetCount) return zuvo::P<CDocument>();
    return m_documents[target];
}

zuvo::P<CContent> CProject::GetContent() const {
    return m_content;
}

// Empties the project in place: the content and document objects stay the same, so references to
// them remain valid. LoadFromFile also uses it to drop a partly read project; with no file name
// left, that remnant is no longer tied to the file.
void CProject::NewProject() {
    m_fileName.clear();
    m_stamp = SFileStamp();
    m_mark.Release();
    m_openElsewhere = false;
    m_content->Clear();
    m_pagesChanged = false;
    m_printCutmarks = false;
    m_printColoured = false;
    m_modified = false;
    for (auto const& document : m_documents) document->Clear();
}

// Goes through all documents even after one has changed, since each has fields of its own to
// replace; true when at least one changed.
bool CProject::ReplaceFields() {
    bool changed = false;
    for (auto const& document : m_documents)
        if (document->ReplaceFields(m_content.get())) changed = true;
    return changed;
}

bool CProject::ReplaceFieldsReading(std::vector<wxString> const& ids) {
    bool changed = false;
    for (auto const& document : m_documents)
        if (document->ReplaceFieldsReading(m_content.get(), ids)) changed = true;
    return changed;
}

void CProject::UpdateContentTableColumns() {
    for (auto const& document : m_documents) document->UpdateContentTableColumns(m_content.get());
}

// ------------------------------------------------------------------ files

void CProject::WriteFile(wxFileName const& file, bool zipped, Progress const& progress) {
    // Throws when the file cannot be built or written. It leaves the project's file name, stamp
    // and mark alone, so that an export can use it too.
    wxString const path = file.GetFullPath();
    // How far: the designs with their texts and pictures, the XML, the disk.
    CPartsProgress parts(progress);
    // The whole file is made in memory first: a disk that fails then stops
    // the save at its first failed write, and no zip stream sees the failure.
    std::unique_ptr<wxutil::CGrowingOutputStream> memory;
    {
        // A failure is reported once, by the error below.
        wxLogNull quiet;
        // Made anew for each writing of the zip; the bar follows the first.
        int writings = 0;
        auto fill = [this, &parts, &progress, &writings](wxXmlDocument& document,
                                                          graphics::IResourceOutputStore& store) {
            // True in the first call only. The counter is already 1 when that call goes on, which
            // the zip branch below relies on.
            bool const told = writings++ == 0;
            wxXmlNode* root = new wxXmlNode(wxXML_ELEMENT_NODE, "project");
            // The document owns the root from here on, so the tree is freed even if SaveToXML
            // throws.
            document.SetRoot(root);
            graphics::SetXmlProperty(root, "version", 2);
            if (!told) {
                SaveToXML(root, store);
                return;
            }
            // Counting the resources takes a pass of its own, so it is done only when someone
            // follows the progress.
            parts.Begin(SaveShareOfDesigns, progress ? CountProjectResources(*this) : 0);
            CCountingResources counted(store, parts.Counter());
            SaveToXML(root, counted);
            // The size can be estimated only now that the tree is complete. The bytes themselves
            // are counted later, by the stream that the XML is written to.
            parts.Begin(SaveShareOfXml, progress ? EstimateXmlBytes(root) : 0);
        };
        if (!zipped) {
            // The plain form has no archive to hold attachments, so the store keeps them in the
            // XML as Base64.
            memory = std::make_unique<wxutil::CGrowingOutputStream>();
            wxXmlDocument document;
            graphics::CBase64Resources store;
            fill(document, store);
            CCountingOutputStream out(*memory, parts.Counter());
            // A null pointer is the sign of failure for both branches; it is tested once below.
            if (!wxutil::SaveXml(document, out, 1) || !memory->IsOk()) memory.reset();
        } else {
            memory = graphics::WriteXmlZip([&fill, &parts, &writings](wxZipOutputStream& zip) {
                wxXmlDocument document;
                {
                    // The inner block ends the store before the next entry is begun, as both use
                    // the same zip stream. The project.xml entry comes last because its tree is
                    // complete only after fill.
                    graphics::CZipResources store(&zip);
                    fill(document, store);
                }
                if (!zip.PutNextEntry("project.xml", wxDateTime::Now())) return false;
                // The call of fill above has counted this writing already: 1 means the first,
                // which moves the bar, and 2 or more a repeated one, which is written without
                // counting.
                if (writings > 1) return wxutil::SaveXml(document, zip, 1);
                CCountingOutputStream out(zip, parts.Counter());
                return wxutil::SaveXml(document, out, 1);
            });
        }
    }
    bool const made = memory != nullptr;
    wxString const failed = wxutil::_wx("slv.SaveFailure.Project", "Could not write the project to");
    // Nothing on disk has been touched at this point, and the 0 says that no system error belongs
    // to the failure.
    if (!made) throw wxutil::CWXError(WriteFailureText(failed, path, 0));
    // A writer set on the project takes the place of WriteAll.
    FileWriter const writer = m_writer ? m_writer : FileWriter(&WriteAll);
    parts.Begin(1.0, static_cast<size_t>(memory->GetLength()));
    int error = 0;
    // Stays 0 if the replacement fails, because the count is taken over only after the check
    // below.
    m_otherNamesParted = 0;
    unsigned long long otherNames = 0;
    bool const ok = ReplaceFileWith(
        path,
        [&writer, &memory, &parts](int fd) {
            // In pieces, as a stream would write them.
            size_t written = 0;
            return memory->ForEachPiece([&writer, &parts, &written, fd](char const* data, size_t size) {
                // At most 16384 bytes go to the writer at a time: a block of 40000 is written as
                // 16384, 16384 and 7232. The total lives outside this function, so the progress
                // runs on from one block to the next.
                size_t const piece = 1 << 14;
                for (size_t at = 0; at < size; at += piece) {
                    size_t const part = std::min(piece, size - at);
                    if (!writer(fd, data + at, part)) return false;
                    written += part;
                    parts.Step(written);
                }
                return true;
            });
        },
        &error, &otherNames);
    if (!ok) throw wxutil::CWXError(WriteFailureText(failed, path, error));
    m_otherNamesParted = otherNames;
}

void CProject::SaveToFile(wxFileName const& file, Progress const& progress) {
    // Throws on failure, so the project keeps its former name, stamp and mark unless the new file
    // is in place.
    WriteFile(file, true, progress);
    wxString const path = file.GetFullPath();
    // The stamp is taken after the write, so that the project's own save does not later count as a
    // change by someone else.
    TakeFile(path, SFileStamp::OfPath(std::string(path.fn_str())));
}

void CProject::TakeFile(wxString const& path, SFileStamp const& stamp) {
    std::string const name(path.fn_str());
    // Must be worked out before m_fileName is overwritten. A project whose mark could not be made
    // does not count as the same, so each further save tries to mark again.
    bool const same = path == m_fileName && m_mark.IsMarked();
    m_fileName = path;
    m_stamp = stamp;
    // A save keeps the mark of the file already open.
    if (!same) m_openElsewhere = m_mark.Mark(name);
}

// A file that has vanished does not count as changed, nor does one with only new times when both
// stamps have a digest. Another file put under the same name does, even with equal bytes, because
// the inode differs.
bool CProject::IsFileChangedOnDisk() const {
    if (m_fileName.empty() || !m_stamp.known) return false;
    SFileStamp const now = SFileStamp::OfPath(std::string(m_fileName.fn_str()));
    return now.known && !now.SameContent(m_stamp);
}

// Writes the unzipped form without TakeFile: the project stays tied to the file it had, and its
// stamp and mark do not move.
void CProject::ExportToFile(wxFileName const& file, Progress const& progress) {
    WriteFile(file, false, progress);
}

void CProject::LoadFromFile(wxFileName const& file, Progress const& progress) {
    wxString const path = file.GetFullPath();
    // Does not return: each call below ends the open with an exception that names the file and the
    // reason.
    auto refuse = [&path](wxString const& why) {
        throw wxutil::CWXError("\"" + wxutil::ShownName(path) + "\" cannot be opened as a project: " + why);
    };
    if (!wxFileName::Exists(path)) refuse("there is no such file.");
    // wxWidgets' own complaints would only repeat the errors below.
    std::unique_ptr<wxLogNull> quiet(new wxLogNull);
    // Not a FIFO, which would wait for a writer, nor a device without end.
    std::unique_ptr<wxFileInputStream> in = wxutil::OpenRegularFileStream(path);
    if (!in || !in->IsOk()) refuse("it cannot be read.");
    // The file as read, to tell a later change by someone else.
    SFileStamp const stamp = SFileStamp::OfDescriptor(in->GetFile()->fd());
    RemoveStaleTemporaries(path);
    // How far: the file's bytes read (each about once) of all.
    wxFileOffset const length = in->GetLength();
    // Read through a window: each of the many entries is opened by a seek.
    wxutil::CWindowedFileInputStream windowed(in->GetFile()->fd());
    // Seeks can make some bytes be read twice, hence the limit of 1.0: 3 MB read of 4 MB give
    // 0.75, and 5 MB would still give 1.0. The test of the length keeps an empty file from a
    // division by zero.
    CCountingInputStream counted(windowed, [&progress, length](uint64_t read) {
        if (progress && length > 0) progress(std::min(1.0, static_cast<double>(read) / static_cast<double>(length)));
    });
    // The zip reads through the counting stream, that one through the window, and the window from
    // the descriptor of the open file, so all of them must outlive the catalogue.
    wxZipInputStream zip(counted, wxConvLocal);
    graphics::CZipCatalogue catalogue(&zip);
    // What the file may unpack to and build, by the bytes of its XML.
    catalogue.SetXmlBudgetOfFile();
    wxXmlDocument document;
    {
        wxutil::XmlLoad const loaded = catalogue.LoadXmlEntry("project.xml", document);
        // Damage is asked for first, because it can also be what makes the entry unreadable or its
        // XML incomplete, and the user should see the cause.
        if (catalogue.IsDamaged()) refuse(DamageText(catalogue));
        if (loaded == wxutil::XmlLoad::Unreadable) refuse("it is no zip file holding \"project.xml\".");
        if (!catalogue.GetRefusal().empty()) refuse(catalogue.GetRefusal() + ".");
        if (loaded != wxutil::XmlLoad::Loaded) refuse("its \"project.xml\" " + wxutil::XmlLoadProblem(loaded) + ".");
        if (document.GetRoot() == nullptr) refuse("its \"project.xml\" is no well-formed XML.");
    }
    // Log messages are let through again, so that warnings from LoadFromXML, such as the one on a
    // format without an id, can appear.
    quiet.reset();
    // The point of no return: every refusal above leaves the project that was open as it was,
    // while a failure from here on leaves an empty one.
    NewProject();
    // What the former project's tables left to the idle time goes before
    // this one is built: the two are never held at once.
    graphics::CTableRowsRelease::Get().ReleaseAll();
    // NewProject does not touch these lists, so the notes on the former file are dropped here.
    m_undecodablePictures.clear();
    m_keptUnknown.clear();
    m_unreadParts.clear();
    m_damageReadPast.clear();
    try {
        LoadFromXML(document.GetRoot(), catalogue);
        // Taken over after the load, since the catalogue gathers its notes while LoadFromXML reads
        // the attachments through it.
        m_undecodablePictures = catalogue.GetUndecodablePictures();
        m_keptUnknown = catalogue.GetKeptNoted();
        m_unreadParts = catalogue.GetUnreadParts();
        m_damageReadPast = catalogue.GetDamageReadPast();
    } catch (...) {
        // A partly read project must not be saved over the file.
        NewProject();
        m_undecodablePictures.clear();
        m_unreadParts.clear();
        m_damageReadPast.clear();
        // The catalogue's own reason says more than the exception that ended the load, so it
        // replaces it; without such a reason the original exception goes on to the caller.
        wxString const refusal = catalogue.GetRefusal();
        if (!refusal.empty()) refuse(refusal + ".");
        if (catalogue.IsDamaged()) refuse(DamageText(catalogue));
        throw;
    }
    // An entry that did not read whole: nothing of the file is taken.
    if (catalogue.IsDamaged()) {
        // LoadFromXML can return normally with the damage noted in the catalogue alone, so what it
        // built is thrown away here as in the handler above.
        NewProject();
        m_undecodablePictures.clear();
        m_keptUnknown.clear();
        m_unreadParts.clear();
        m_damageReadPast.clear();
        refuse(DamageText(catalogue));
    }
    // The stamp comes from the open descriptor before any reading, so a file replaced during the
    // load differs from it and IsFileChangedOnDisk can tell.
    TakeFile(path, stamp);
}

bool CProject::FileReadsWhole(wxString const& path) {
    try {
        wxLogNull quiet;
        std::unique_ptr<wxFileInputStream> in = wxutil::OpenRegularFileStream(path);
        // The -1 stands for no given length.
        return in && in->IsOk() && ReadsWhole(in->GetFile()->fd(), -1);
    } catch (...) {
        return false;
    }
}

bool CProject::KeptReadsWhole(int fd, unsigned long long size) {
    // A larger size would turn negative in the conversion below, and ReadsWhole takes a negative
    // length as none given.
    if (size > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) return false;
    try {
        wxLogNull quiet;
        return ReadsWhole(fd, static_cast<long long>(size));
    } catch (...) {
        return false;
    }
}

// Goes through the archive much as LoadFromFile does, but into local objects, so the open project
// is not touched.
bool CProject::ReadsWhole(int fd, long long length) {
    wxutil::CWindowedFileInputStream windowed(fd, 256 * 1024,
                                              length < 0 ? wxInvalidOffset : static_cast<wxFileOffset>(length));
    if (!windowed.IsOk()) return false;
    wxZipInputStream zip(windowed, wxConvLocal);
    graphics::CZipCatalogue catalogue(&zip);
    catalogue.SetXmlBudgetOfFile();
    wxXmlDocument document;
    if (catalogue.LoadXmlEntry("project.xml", document) != wxutil::XmlLoad::Loaded || document.GetRoot() == nullptr)
        return false;
    // The entries the project names, as the open reads them: one named and
    // missing, or larger than an entry may be, the open names and passes;
    // one nothing names (another program's) is never read.
    for (wxString const& name : AttachedEntries(document.GetRoot())) {
        if (catalogue.IsDamaged()) break;
        wxZipEntry const* entry = catalogue.FindEntry(name);
        if (entry == nullptr || entry->IsDir()) continue;
        // The bytes are thrown away; the entry is read only so that the catalogue can notice
        // damage in it.
        std::vector<char> bytes;
        catalogue.ReadEntry(name, bytes);
    }
    // Damage found during the reads and a refusal by the catalogue both count against the file,
    // even though the XML itself was loaded.
    return !catalogue.IsDamaged() && catalogue.GetRefusal().empty();
}

// ------------------------------------------------------------------ XML

void CProject::SaveToXML(wxXmlNode* root, graphics::IResourceOutputStore& store) {
    if (root == nullptr) return;
    graphics::SetXmlProperty(root, "creator", ApplicationName());
    graphics::SetXmlProperty(root, "print-cutmarks", m_printCutmarks);
    graphics::SetXmlProperty(root, "print-coloured", m_printColoured);
    m_content->SaveToXML(graphics::AddXmlChild(root, "content"), store);

    wxXmlNode* formats = graphics::AddXmlChild(root, "formats");
    std::set<wxString> written;
    for (auto const& document : m_documents) {
        if (!document->GetDesign()) continue;
        zuvo::P<CDocumentFormat> format = document->GetFormat();
        // Documents can share a format, so each id is written once: two designed documents with
        // the same format give a single element.
        if (!written.insert(format->GetId()).second) continue;
        format->SaveToXml(graphics::AddXmlChild(formats, "format"));
    }
    for (int i = 0; i < TargetCount; ++i) {
        // A target without a design gets no element, and LoadFromXML takes the missing element as
        // design off.
        if (!m_documents[i]->GetDesign()) continue;
        m_documents[i]->SaveToXML(graphics::AddXmlChild(root, TargetTypeToXml(static_cast<TargetType>(i))), store);
    }
}

void CProject::LoadFromXML(wxXmlNode* root, graphics::IResourceInputStore& store) {
    if (root == nullptr) return;
    graphics::GetXmlProperty(root, "print-cutmarks", &m_printCutmarks);
    graphics::GetXmlProperty(root, "print-coloured", &m_printColoured);
    // All designs are switched off first; only targets that have an element below are switched on
    // again.
    for (auto const& document : m_documents) document->SetDesign(false);

    if (wxXmlNode* content = FindElement(root, "content"))
        m_content->LoadFromXML(content, store);
    else
        m_content->Clear();

    // The formats are handed to the manager before any document is loaded, so they are registered
    // by the time the target elements are read.
    if (wxXmlNode* formats = FindElement(root, "formats")) {
        CFormatsManager* manager = CFormatsManager::Get();
        for (wxXmlNode* child = formats->GetChildren(); child != nullptr; child = child->GetNext()) {
            if (child->GetType() != wxXML_ELEMENT_NODE) continue;
            wxString id;
            graphics::GetXmlProperty(child, "id", &id);
            if (id.empty()) {
                wxLogWarning("A paper format of the project has no id; it is skipped.");
                continue;
            }
            // A format that the manager already has wins over the one in the file, which is then
            // not read.
            if (manager->FindFormat(id) != nullptr) continue;
            zuvo::P<CDocumentFormat> format = zuvo::newObj<CDocumentFormat>();
            format->LoadFromXml(child);
            format->SetTemporary(true);
            manager->AddFormat(format.get());
        }
    }

    for (wxXmlNode* child = root->GetChildren(); child != nullptr; child = child->GetNext()) {
        // The test of the name comes before the conversion, so only valid targets index the array;
        // other elements, such as the content and the formats, are passed over.
        if (child->GetType() != wxXML_ELEMENT_NODE || !IsXmlValidTargetType(child->GetName())) continue;
        zuvo::P<CDocument> document = m_documents[TargetTypeFromXml(child->GetName())];
        document->SetDesign(true);
        document->LoadFromXML(child, store);
    }
}

// ------------------------------------------------------------------ configuration

void CProject::SaveToConfig(wxConfigBase* config) {
    if (config == nullptr) return;
    config->SetPath("/");
    config->Write("print-cutmarks", m_printCutmarks);
    config->Write("print-coloured", true);
    config->Flush(false);
    for (int i = 0; i < TargetCount; ++i) {
        // The leading slash makes the path absolute: target 0 has its keys under "/target0/".
        wxString const group = wxString::Format("/target%d/", i);
        config->Write(group + "design", m_documents[i]->GetDesign());
        config->Write(group + "format", m_documents[i]->GetFormat()->GetId());
    }
}

void CProject::ReadFromConfig(wxConfigBase* config) {
    if (config == nullptr) return;
    config->SetPath("/");
    // A missing entry reads as 0, so the setting is off unless it was stored as on.
    m_printCutmarks = config->ReadLong("print-cutmarks", 0) > 0;
    m_printColoured = config->ReadLong("print-coloured", 0) > 0;
    for (int i = 0; i < TargetCount; ++i) {
        wxString const group = wxString::Format("/target%d/", i);
        // Only switches a design on; a stored 0 or a missing entry leaves the document's flag as
        // it is.
        if (config->ReadLong(group + "design", 0) > 0) m_documents[i]->SetDesign(true);
        wxString const id = config->Read(group + "format", wxString());
        // Without a stored id the document keeps the format it has.
        if (id.empty()) continue;
        zuvo::P<CDocumentFormat> format(CFormatsManager::Get()->FindFormat(id));
        // An id that the manager does not know gives the document a fresh default format, so
        // SetFormat is never handed null.
        if (!format) format = zuvo::newObj<CDocumentFormat>();
        m_documents[i]->SetFormat(format.get());
        // Set for any stored id, even when it names the format that the document already had.
        m_pagesChanged = true;
    }
}

} // namespace slv
