/*
 * Writes and reads the zip files of designs and gives lists of such files their names, images and
 * notes. A save builds the whole zip in memory through the caller's fill function and only then
 * replaces the target; a load checks the file step by step and hands the XML root with the zip's
 * catalogue to the caller's read function. Plain failures come back as false with a problem text,
 * refused content as an exception, and ReadListed turns both into one note for the log. The
 * measure check asks its question through a prompt shared by the whole program.
 */
#include "slv/theme/DesignFile.h"

#include <cmath>

#include <algorithm>
#include <exception>
#include <memory>

#include <wx/bitmap.h>
#include <wx/datetime.h>
#include <wx/dir.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include "graphics/elements/GraphicDocument.h"
#include "graphics/storage/ZipResources.h"
#include "graphics/text/FormatString.h"
#include "graphics/text/XmlProperty.h"
#include "slv/SafeFile.h"
#include "slv/SaveFailure.h"
#include "slv/SkinManager.h"
#include "slv/format/SheetItemFormat.h"
#include "wxutil/FileInput.h"
#include "wxutil/MemoryOutput.h"
#include "wxutil/NameOrder.h"
#include "wxutil/WXString.h"
#include "wxutil/XmlInput.h"
#include "zuvo/core/Exception.h"
#include "zuvo/services/LogManager.h"

namespace slv {

namespace {

CheckPrompt& Prompt() {
    // Made on first use, so it can be set at any time during start-up. It stays empty, which means
    // the dialog, until SetCheckPrompt fills it.
    static CheckPrompt prompt;
    return prompt;
}

int AskWithDialog(wxString const& message, wxString const& caption, long style) {
    wxMessageDialog dialog(nullptr, message, caption, style);
    return dialog.ShowModal();
}

zuvo::String Key(wxString const& text) {
    return zuvo::String(text.wc_str());
}

} // namespace

void SetCheckPrompt(CheckPrompt prompt) {
    Prompt() = std::move(prompt);
}

namespace detail {

std::vector<zuvo::P<CSheetItemFormat>> NewDesignFormats() {
    std::vector<zuvo::P<CSheetItemFormat>> formats;
    // Relies on the item types being numbered without gaps between these two; a type outside the
    // range gets no format, and so no slot in a new template.
    for (int type = ItemTypeDVDCase; type <= ItemTypeBluRayCase; ++type) {
        zuvo::P<CSheetItemFormat> format = CSheetItemFormat::NewInstance(static_cast<ItemType>(type));
        bool const foldable = format->IsFoldable();
        formats.push_back(format);
        if (!foldable) continue;
        // A second instance, because the flat format is already in the list and must keep its own
        // width.
        zuvo::P<CSheetItemFormat> folded = CSheetItemFormat::NewInstance(static_cast<ItemType>(type));
        folded->SetFolded(true);
        // The fold comes first because the next line adds it to the width: a format 100 wide gets
        // a fold of 100 and a width of 200.
        folded->SetWidthFold(folded->GetWidth());
        folded->SetWidth(folded->GetWidth() + folded->GetWidthFold());
        formats.push_back(folded);
    }
    return formats;
}

unsigned long long SaveDesignFile(wxFileName const& file, wxString const& rootName, wxString const& xmlEntry,
                                  DesignWriter const& fill, DesignFileWriter const& writer) {
    wxString const path = file.GetFullPath();
    // Nothing on disk is touched while this runs, so a fill that throws or an entry that cannot be
    // written leaves the target as it was. A null result means the zip could not be built; the
    // error number then stays 0 for the message below.
    std::unique_ptr<wxutil::CGrowingOutputStream> memory = graphics::WriteXmlZip([&](wxZipOutputStream& zip) {
        graphics::CZipResources resources(&zip);
        wxXmlDocument document;
        wxXmlNode* root = new wxXmlNode(wxXML_ELEMENT_NODE, rootName);
        document.SetRoot(root);
        graphics::SetXmlProperty(root, "version", 2);
        // Must run before the XML entry is opened: a zip stream writes one entry at a time, and
        // filling both writes the resources' own entries and completes the tree that is saved
        // next.
        fill(root, resources);
        return zip.PutNextEntry(xmlEntry, wxDateTime::Now()) && document.Save(zip, 1);
    });
    bool ok = memory != nullptr;
    int error = 0;
    unsigned long long otherNames = 0;
    if (ok) {
        std::string const bytes = memory->TakeBytes();
        DesignFileWriter const write = writer ? writer : DesignFileWriter(&WriteBytes);
        ok = ReplaceFileWith(path, [&write, &bytes](int fd) { return write(fd, bytes); }, &error, &otherNames);
    }
    if (ok) return otherNames;
    // Every root name other than "theme" gets the template wording, so a further kind of design
    // file needs its own case here.
    wxString const start = rootName == "theme"
                               ? wxutil::_wx("slv.SaveFailure.Theme", "Could not write the theme to")
                               : wxutil::_wx("slv.SaveFailure.Template", "Could not write the template to");
    throw wxutil::CWXError(WriteFailureText(start, path, error));
}

bool LoadDesignFile(wxFileName const& file, wxString const& kind, wxString const& xmlEntry, DesignReader const& read,
                    wxString* problem) {
    wxString const path = file.GetFullPath();
    wxString const shown = wxutil::ShownName(path);
    // Returns false so that each check below can end the load in one statement; the text is
    // dropped when the caller passed no problem string.
    auto refuse = [&](wxString const& why) {
        if (problem != nullptr) *problem = "\"" + shown + "\" cannot be opened as a " + kind + ": " + why;
        return false;
    };
    wxXmlDocument document;
    // Holds back wx's own log messages until the function returns, also those raised inside read;
    // failures are told by the problem text or the exception instead.
    wxLogNull quiet;
    RemoveStaleTemporaries(path);
    if (!wxFileName::FileExists(path)) return refuse("there is no such file.");
    // Not a FIFO, which would wait for a writer, nor a device without end.
    std::unique_ptr<wxFileInputStream> stream = wxutil::OpenRegularFileStream(path);
    if (!stream || !stream->IsOk()) return refuse("it is no regular file that can be read.");
    wxString const noZip = "it is no zip file holding \"" + xmlEntry + "\".";
    // Read through a window: each of the many entries is opened by a seek.
    wxutil::CWindowedFileInputStream windowed(stream->GetFile()->fd());
    wxZipInputStream zip(windowed, wxConvLocal);
    if (!zip.IsOk()) return refuse(noZip);
    graphics::CZipCatalogue catalogue(&zip);
    // What the file may unpack to and build, by the bytes of its XML.
    catalogue.SetXmlBudgetOfFile();
    wxutil::XmlLoad const loaded = catalogue.LoadXmlEntry(xmlEntry, document);
    wxString const damaged = "it is damaged: ";
    // The order of these checks decides what the user is told. Damage comes first, since a damaged
    // entry may also look unreadable or malformed; then a missing entry, then the refusals, which
    // throw, and last malformed XML, which returns false like the first two.
    if (catalogue.IsDamaged()) return refuse(damaged + catalogue.GetDamage() + ".");
    if (loaded == wxutil::XmlLoad::Unreadable) return refuse(noZip);
    // A text refused before it is read refuses the file by name; malformed
    // XML is the plain failure of an unreadable file.
    if (!catalogue.GetRefusal().empty())
        throw wxutil::CWXError("\"" + shown + "\" cannot be read: " + catalogue.GetRefusal() + ".");
    if (wxutil::XmlRefused(loaded)) {
        throw wxutil::CWXError("\"" + shown + "\" cannot be read: its \"" + xmlEntry + "\" " +
                               wxutil::XmlLoadProblem(loaded) + ".");
    }
    if (loaded != wxutil::XmlLoad::Loaded || document.GetRoot() == nullptr)
        return refuse("its \"" + xmlEntry + "\" is no well-formed XML.");
    try {
        // The target may already be filled when the damage check after this returns false, so a
        // caller must not take false to mean that its object is unchanged.
        read(document.GetRoot(), catalogue);
    } catch (...) {
        // A refusal noted by the catalogue replaces whatever read threw, because its message names
        // the file and the reason. Without one the original exception goes on with its type
        // intact.
        wxString const refusal = catalogue.GetRefusal();
        if (refusal.empty()) throw;
        throw wxutil::CWXError("\"" + shown + "\" cannot be read: " + refusal + ".");
    }
    // An entry that did not read whole: what was read is not to be used.
    if (catalogue.IsDamaged()) return refuse(damaged + catalogue.GetDamage() + ".");
    return true;
}

bool KeepUnknownPart(wxXmlNode* child, graphics::IResourceInputStore& store, std::vector<graphics::CKeptXml>& kept) {
    if (child == nullptr || IsXmlValidItemType(child->GetName())) return false;
    kept.emplace_back(*child, store);
    store.NoteKept(graphics::UnknownKind::Part, child->GetName());
    return true;
}

void WriteKeptParts(wxXmlNode* root, graphics::IResourceOutputStore& store,
                    std::vector<graphics::CKeptXml> const& kept) {
    if (root == nullptr) return;
    // A part that yields no node is left out; the root owns the nodes added to it.
    for (graphics::CKeptXml const& part : kept)
        if (wxXmlNode* node = part.Write(store)) root->AddChild(node);
}

std::vector<wxString> KeptPartNames(std::vector<graphics::CKeptXml> const& kept) {
    std::vector<wxString> names;
    for (graphics::CKeptXml const& part : kept) names.push_back(part.GetName());
    return names;
}

std::vector<wxString> ListDesignFiles(wxString const& folder, wxString const& pattern) {
    std::vector<wxString> names;
    wxLogNull quiet;
    if (!wxDirExists(folder)) return names;
    wxDir dir(folder);
    if (!dir.IsOpened()) return names;
    wxString name;
    // Without wxDIR_HIDDEN in the flags hidden files are passed over. The directory gives names in
    // no fixed order, hence the sort afterwards.
    for (bool more = dir.GetFirst(&name, pattern, wxDIR_FILES); more; more = dir.GetNext(&name))
        names.push_back(name);
    std::sort(names.begin(), names.end(), wxutil::NameBefore);
    return names;
}

int AddListImage(wxImageList* images, wxBitmap const* bitmap) {
    // Must match the image size the list was created with.
    int const width = 128;
    int const height = 96;
    wxBitmap const* source = bitmap;
    if (source == nullptr || !source->IsOk()) source = CSkinManager::Get()->GetBitmap(BITMAP_THUMB_EMPTY, true);
    wxImage image;
    if (source != nullptr && source->IsOk()) image = source->ConvertToImage();
    if (!image.IsOk()) {
        // Create clears the pixels to black and InitAlpha makes them opaque, so the 128 * 96 =
        // 12288 alpha bytes are set to 0 to make the image fully transparent.
        image.Create(width, height, true);
        image.InitAlpha();
        std::fill(image.GetAlpha(), image.GetAlpha() + width * height, 0);
    }
    // One image per entry: a wider picture would be split into several.
    if (image.GetWidth() != width || image.GetHeight() != height) image.Rescale(width, height, wxIMAGE_QUALITY_HIGH);
    return images->Add(wxBitmap(image));
}

bool ReadListed(wxString const& path, std::function<bool(wxString* problem)> const& read, wxString& note) {
    wxString problem;
    // Nothing thrown by the reader gets past this function, so one bad file cannot stop the
    // listing of the others.
    try {
        if (read(&problem)) return true;
    } catch (std::exception const& error) {
        // The framework's exceptions carry their message in getText; others are read from what()
        // as UTF-8. Bytes that are not valid UTF-8 convert to an empty string, which ends in the
        // note without a reason.
        auto const* framework = dynamic_cast<zuvo::CException const*>(&error);
        problem = framework != nullptr ? wxutil::toWXString(framework->getText()) : wxString::FromUTF8(error.what());
    } catch (...) {
        problem.clear();
    }
    // A reader's text that names the file already says which one.
    if (problem.empty()) note = "The file \"" + path + "\" could not be read.";
    else if (problem.Contains(path)) note = problem;
    else note = "The file \"" + path + "\" could not be read: " + problem;
    return false;
}

bool CSkippedFiles::Add(wxString const& path, wxString const& note) {
    // The first note for a path stays; a later one with another reason is dropped.
    if (std::find(m_paths.begin(), m_paths.end(), path) != m_paths.end()) return false;
    m_paths.push_back(path);
    m_notes.push_back(note);
    return true;
}

void CSkippedFiles::Log() {
    zuvo::P<zuvo::ILogManager> logs = zuvo::ILogManager::getGlobalInstance();
    // m_logged is the index of the first note not yet logged. With three notes and m_logged at 2
    // only the third is written, and a second call writes nothing.
    for (; m_logged < m_notes.size(); ++m_logged) {
        std::wstring const text(m_notes[m_logged].wc_str());
        logs->logWarning(zuvo::String("slv"), zuvo::String(text.data()));
    }
}

bool CheckDesignItems(std::vector<SCheckedItem> const& items, wxString const& keyPrefix) {
    wxString errors;
    for (SCheckedItem const& item : items) {
        if (!item.document || item.document->IsEmpty()) continue;
        graphics::SRect const box = item.document->GetContentBox();
        graphics::SRect bounds = item.document->GetBoundingRect();
        // After the union a design that stays inside its content box has bounds equal to the box,
        // so only what sticks out can differ below. A corner coordinate off by 0.5 still passes,
        // one off by 0.6 puts the item on the list.
        bounds.Union(box);
        // Strictly more than half a millimetre; the epsilon only absorbs
        // the rounding of the measures themselves.
        double const limit = 0.5 + 1e-9;
        bool exact = true;
        for (int corner = 0; corner < 2; ++corner) {
            graphics::SPoint const a = bounds.GetPoint(corner);
            graphics::SPoint const b = box.GetPoint(corner);
            if (std::fabs(a.x - b.x) > limit || std::fabs(a.y - b.y) > limit) exact = false;
        }
        if (exact) continue;
        if (!errors.empty()) errors += "\n";
        errors += graphics::CFormatString(
            wxutil::_wx(Key(keyPrefix + ".NotExact"), "The value \"%VALUE%\" is not exact"), "VALUE",
            item.displayName);
    }
    if (errors.empty()) return true;
    wxString const caption = wxutil::_wx(Key(keyPrefix + ".Warning"), "Warning");
    wxString const message = graphics::CFormatString(
        wxutil::_wx(Key(keyPrefix + ".ErrorsFound"), "The following errors were found:\n%ERRORS%\n Save anyway?"),
        "ERRORS", errors);
    long const style = wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION;
    CheckPrompt const& prompt = Prompt();
    int const answer = prompt ? prompt(message, caption, style) : AskWithDialog(message, caption, style);
    // Every answer other than Yes counts as a decision not to save, which suits the style's
    // default button, No.
    return answer == wxID_YES;
}

} // namespace detail

} // namespace slv
