// Builders for the project tests: paper formats in the formats database,
// pictures, texts, zip files, a python3 helper that reads what was written,
// and projects opened and painted in a child.
#ifndef TESTS_SLV_PROJECT_PROJECTFIXTURES_H
#define TESTS_SLV_PROJECT_PROJECTFIXTURES_H

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicImage.h"
#include "graphics/elements/GraphicText.h"
#include "graphics/geometry/Matrix.h"
#include "graphics/render/ViewContext.h"
#include "graphics/storage/Base64Resources.h"
#include "slv/document/Document.h"
#include "slv/format/FormatsManager.h"
#include "slv/format/SheetItemFormats.h"
#include "slv/project/Project.h"
#include "slv/support.h"
#include "support/build_paths.h"
#include "support/child_run.h"
#include "support/design_paint.h"
#include "support/picture_files.h"
#include "wxutil/WXString.h"

namespace projecttest {

using slvtest::utf8;

// A new format in the formats database, with places of the types on its
// first sheet; ids are made unique per call.
inline zuvo::P<slv::CDocumentFormat> AddFormat(std::string const& stem, std::vector<slv::ItemType> const& types,
                                              double width = 120, double height = 120) {
    static int counter = 0;
    zuvo::P<slv::CDocumentFormat> format = zuvo::newObj<slv::CDocumentFormat>();
    format->SetId(wxString::FromUTF8(stem) + wxString::Format(".%d", ++counter));
    format->SetName("Test format");
    for (slv::ItemType type : types) {
        zuvo::P<slv::CSheetItemFormat> item = slv::CSheetItemFormat::NewInstance(type);
        item->SetWidth(width);
        item->SetHeight(height);
        format->GetSheet(0)->Add(item.get());
    }
    slv::CFormatsManager::Get()->AddFormat(format.get());
    return format;
}

// An opaque picture (stored as JPEG) or one with alpha (stored as PNG).
inline wxBitmap Picture(int width, int height, bool alpha = false) {
    wxImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetRGB(x, y, static_cast<unsigned char>(x * 7), static_cast<unsigned char>(y * 5), 90);
    if (alpha) {
        image.SetAlpha();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) image.SetAlpha(x, y, static_cast<unsigned char>((x + y) % 256));
    }
    return wxBitmap(image);
}

inline zuvo::P<graphics::CGraphicImage> ImageElement(wxBitmap const& bitmap, double x, double y) {
    zuvo::P<graphics::CGraphicImage> image = zuvo::newObj<graphics::CGraphicImage>();
    image->SetBitmap(bitmap);
    image->SetPosition(graphics::SPoint(x, y));
    image->SetSize(graphics::SSize(30, 20));
    return image;
}

inline zuvo::P<graphics::CGraphicText> TextElement(wxString const& text, double x, double y) {
    zuvo::P<graphics::CGraphicText> t = zuvo::newObj<graphics::CGraphicText>();
    t->SetRawText(text, false);
    t->SetPosition(graphics::SPoint(x, y));
    t->SetSize(graphics::SSize(40, 10));
    return t;
}

// The bytes of the picture saved as that type.
inline std::string ImageBytes(wxImage const& image, wxBitmapType type) {
    wxMemoryOutputStream out;
    image.SaveFile(out, type);
    std::string bytes(static_cast<size_t>(out.GetLength()), '\0');
    if (!bytes.empty()) out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

// A zip of the named entries, in order.
inline void WriteZip(std::string const& path, std::vector<std::pair<std::string, std::string>> const& entries) {
    wxFileOutputStream file(wxString::FromUTF8(path));
    wxZipOutputStream zip(file);
    for (auto const& entry : entries) {
        zip.PutNextEntry(wxString::FromUTF8(entry.first));
        zip.Write(entry.second.data(), entry.second.size());
    }
    zip.Close();
}

// The name and bytes of every entry of a zip file, in order.
inline std::vector<std::pair<std::string, std::string>> ZipEntries(std::string const& path) {
    std::vector<std::pair<std::string, std::string>> entries;
    wxFileInputStream file(wxString::FromUTF8(path));
    wxZipInputStream zip(file);
    while (wxZipEntry* entry = zip.GetNextEntry()) {
        std::string bytes;
        char piece[16384];
        while (zip.Read(piece, sizeof piece).LastRead() > 0) bytes.append(piece, zip.LastRead());
        entries.emplace_back(slvtest::utf8(entry->GetName()), bytes);
        delete entry;
    }
    return entries;
}

// The bytes the ".xml" entries take in the zip file, as its directory gives
// their compressed sizes: what the XML budget of the file follows.
// The bytes that each entry takes in the zip file, as its directory gives
// them, by name.
inline std::map<std::string, unsigned long long> CompressedBytesOfEntries(std::string const& path) {
    wxFileInputStream file(wxString::FromUTF8(path));
    wxZipInputStream zip(file);
    std::map<std::string, unsigned long long> bytes;
    while (wxZipEntry* entry = zip.GetNextEntry()) {
        bytes[std::string(entry->GetInternalName().utf8_str())] =
            static_cast<unsigned long long>(entry->GetCompressedSize());
        delete entry;
    }
    return bytes;
}

inline std::string XmlEntryBytesOf(std::string const& path) {
    wxFileInputStream file(wxString::FromUTF8(path));
    wxZipInputStream zip(file);
    unsigned long long bytes = 0;
    while (wxZipEntry* entry = zip.GetNextEntry()) {
        if (entry->GetInternalName().Lower().EndsWith(".xml"))
            bytes += static_cast<unsigned long long>(entry->GetCompressedSize());
        delete entry;
    }
    return std::to_string(bytes);
}

// Runs a python3 script with the arguments; its standard output, and a
// failure when it does not end well.
inline std::string Python(std::string const& script, std::vector<std::string> const& args) {
    std::vector<std::string> argv{"python3", "-c", script};
    argv.insert(argv.end(), args.begin(), args.end());
    chftest::ProgramResult const result = chftest::runProgram(argv, packtest::scratchFolder());
    EXPECT_EQ(result.status, 0) << result.err;
    return result.out;
}

inline std::vector<std::string> Lines(std::string const& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Collects warnings while it lives.
class CWarnings : public wxLog {
public:
    CWarnings() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~CWarnings() override { wxLog::SetActiveTarget(m_previous); }
    std::vector<std::string> texts;

protected:
    void DoLogRecord(wxLogLevel level, wxString const& msg, wxLogRecordInfo const&) override {
        if (level == wxLOG_Warning) texts.push_back(utf8(msg));
    }

private:
    wxLog* m_previous;
};

// The file of that name in the folder.
inline wxFileName FileIn(std::string const& folder, std::string const& name) {
    return wxFileName(wxString::FromUTF8(folder), wxString::FromUTF8(name));
}

// Runs `read` in a child within that much processor time: 0 when it read
// without a refusal, 1 when it was refused with exactly the message, 2 for
// another refusal (printed).
inline childtest::SChildRun RefusedInChild(std::string const& message, std::function<void()> const& read,
                                           long cpuSeconds = 600) {
    return childtest::RunInChild(
        [&] {
            try {
                read();
            } catch (wxutil::CWXError const& error) {
                std::string const text = wxutil::toWXString(error.getText()).utf8_str().data();
                if (text == message) return 1;
                std::fprintf(stderr, "refused: %s\n", text.c_str());
                return 2;
            }
            return 0;
        },
        cpuSeconds);
}

// The entries of a zip file with their names and the bytes they hold in it.
inline std::vector<std::pair<std::string, long long>> StoredSizes(std::string const& path) {
    std::vector<std::pair<std::string, long long>> sizes;
    wxFileInputStream file(wxString::FromUTF8(path));
    wxZipInputStream zip(file);
    while (wxZipEntry* entry = zip.GetNextEntry()) {
        sizes.emplace_back(utf8(entry->GetName()), static_cast<long long>(entry->GetCompressedSize()));
        delete entry;
    }
    return sizes;
}

// A project of tests/fuzz/regressions/project/ (each under 1 MiB) copied
// into the folder.
inline wxFileName RegressionIn(std::string const& folder, std::string const& name) {
    std::string const bytes = slvtest::readFile(buildpaths::sourceDir() + "/tests/fuzz/regressions/project/" + name);
    EXPECT_LT(bytes.size(), 1u << 20);
    wxFileName const file = FileIn(folder, name);
    slvtest::writeFile(utf8(file.GetFullPath()), bytes);
    return file;
}

// A grey PNG of its own bytes (by the seed) whose header declares 8192 x
// 8192 pixels in a few dozen bytes: a zip bomb's picture, taken and not
// decoded whole.
inline std::string ClaimingPng(int seed) {
    std::string const header = picturetest::Be32(8192) + picturetest::Be32(8192) + std::string("\x08\0\0\0\0", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + picturetest::PngChunk("IHDR", header) +
           picturetest::PngChunk("IDAT", picturetest::Deflated(std::to_string(seed))) +
           picturetest::PngChunk("IEND", "");
}

// The image elements of the project's disc label, in order.
inline std::vector<graphics::CGraphicImage*> ImagesOf(slv::CProject const& project) {
    std::vector<graphics::CGraphicImage*> images;
    zuvo::P<graphics::CGraphicDocument> page =
        project.GetDocument(slv::TargetTypeDisc)->GetItem(0)->GetGraphicDocument();
    for (int i = 0; i < page->GetItemCount(); ++i)
        if (auto* image = dynamic_cast<graphics::CGraphicImage*>(page->GetItem(i).get())) images.push_back(image);
    return images;
}

// Opens and paints the project in a child: 0 when it opened and painted, 1
// when it was refused with exactly the message, 2 for another refusal
// (printed), 3 when `opened` says no, 4 for anything else.
inline childtest::SChildRun OpenAndPaintInChild(wxFileName const& file, std::string const& message,
                                                std::function<bool(slv::CProject const&)> const& opened = nullptr) {
    return childtest::RunInChild(
        [&] {
            zuvo::P<slv::CProject> project = zuvo::newObj<slv::CProject>();
            try {
                project->LoadFromFile(file);
                if (opened && !opened(*project)) return 3;
                designpaint::PaintDesignsSmall(*project);
                return 0;
            } catch (wxutil::CWXError const& error) {
                std::string const text = utf8(error.getText());
                if (text == message) return 1;
                std::fprintf(stderr, "refused: %s\n", text.c_str());
                return 2;
            } catch (...) {
                return 4;
            }
        },
        120);
}

// A designed jewel case: an opaque photo and a text on the front, a picture
// with alpha on the back.
inline zuvo::P<slv::CProject> JewelCaseProject(zuvo::P<slv::CDocumentFormat>* formatOut = nullptr) {
    zuvo::P<slv::CDocumentFormat> format =
        AddFormat("jewel", {slv::ItemTypeJewelCaseFront, slv::ItemTypeJewelCaseBack}, 120.5, 118);
    zuvo::P<slv::CProject> project = zuvo::newObj<slv::CProject>();
    zuvo::P<slv::CDocument> jewel = project->GetDocument(slv::TargetTypeJewelCase);
    jewel->SetDesign(true);
    jewel->SetFormat(format.get());
    EXPECT_EQ(jewel->GetItemCount(), 2);
    zuvo::P<graphics::CGraphicDocument> front = jewel->GetItem(0)->GetGraphicDocument();
    front->Add(ImageElement(Picture(40, 30), 10.25, 5).get());
    front->Add(TextElement("Hello", 20, 60).get());
    jewel->GetItem(1)->GetGraphicDocument()->Add(ImageElement(Picture(16, 16, true), 3, 4).get());
    if (formatOut != nullptr) *formatOut = format;
    return project;
}

// A designed disc whose label holds the element.
inline zuvo::P<slv::CProject> DiscProject(graphics::CGraphicElement* element) {
    zuvo::P<slv::CDocumentFormat> format = AddFormat("disc", {slv::ItemTypeDisc});
    zuvo::P<slv::CProject> project = zuvo::newObj<slv::CProject>();
    zuvo::P<slv::CDocument> disc = project->GetDocument(slv::TargetTypeDisc);
    disc->SetDesign(true);
    disc->SetFormat(format.get());
    disc->GetItem(0)->GetGraphicDocument()->Add(element);
    return project;
}

// The first element of the disc label, when it is a text.
inline graphics::CGraphicText* FirstText(zuvo::P<slv::CProject> const& project) {
    zuvo::P<graphics::CGraphicDocument> page =
        project->GetDocument(slv::TargetTypeDisc)->GetItem(0)->GetGraphicDocument();
    return page->GetItemCount() > 0 ? dynamic_cast<graphics::CGraphicText*>(page->GetItem(0).get()) : nullptr;
}

// What an open of the file into the project says: its refusal, or "no error".
inline std::string OpenError(zuvo::P<slv::CProject> const& project, wxFileName const& file) {
    try {
        project->LoadFromFile(file);
    } catch (wxutil::CWXError const& error) {
        return utf8(error.getText());
    }
    return "no error";
}

} // namespace projecttest

#endif
