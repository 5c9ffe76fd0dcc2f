// Shared fixtures of the template and theme tests: a scratch folder, zip
// files written by hand, item elements built from real formats and
// documents, the outside tools that look at written files and the texts of
// the process-wide localizer.
#ifndef TESTS_SLV_THEME_THEMEFIXTURES_H
#define TESTS_SLV_THEME_THEMEFIXTURES_H

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/sstream.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicPrimitives.h"
#include "graphics/storage/Base64Resources.h"
#include "graphics/text/XmlProperty.h"
#include "slv/format/SheetItemFormat.h"
#include "slv/skin/SkinFixture.h"
#include "support/temp_folder.h"
#include "zuvo/values/StringLocalizer.h"

namespace themetest {

using skintest::Capture;

inline std::string utf8(wxString const& text) {
    return std::string(text.utf8_str());
}

// A fresh folder, removed with everything in it.
class CFolder {
public:
    CFolder() : m_path(wxString::FromUTF8(testsupport::makeTempFolder("slv-theme-test"))) {}
    ~CFolder() {
        if (!m_path.empty()) testsupport::removeTree(m_path.utf8_string());
    }
    CFolder(CFolder const&) = delete;
    CFolder& operator=(CFolder const&) = delete;

    bool ok() const { return !m_path.empty(); }
    wxString Path() const { return m_path; }
    wxFileName Dir() const { return wxFileName::DirName(m_path); }
    wxFileName File(wxString const& name) const { return wxFileName(m_path, name); }
    std::string FilePath(wxString const& name) const { return utf8(File(name).GetFullPath()); }
    // Every name in the folder, hidden ones too, sorted.
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        wxDir dir(m_path);
        wxString name;
        for (bool more = dir.GetFirst(&name, wxString(), wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN); more;
             more = dir.GetNext(&name))
            names.push_back(utf8(name));
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    wxString m_path;
};

// The test skin: the placeholder is green (0, 200, 0) at alpha 200; the
// background blue (10, 20, 250) with an alpha that changes over the picture.
inline unsigned char BackgroundAlpha(int x, int y) {
    return static_cast<unsigned char>(55 + (x * 3 + y) % 200);
}

inline void MakeSkin(wxString const& folder) {
    wxImage placeholder(128, 96);
    placeholder.SetRGB(wxRect(0, 0, 128, 96), 0, 200, 0);
    placeholder.InitAlpha();
    std::fill(placeholder.GetAlpha(), placeholder.GetAlpha() + 128 * 96, 200);
    placeholder.SaveFile(folder + "/theme_empty_thumb.PNG", wxBITMAP_TYPE_PNG);
    wxImage background(128, 96);
    background.SetRGB(wxRect(0, 0, 128, 96), 10, 20, 250);
    background.InitAlpha();
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 128; ++x) background.SetAlpha(x, y, BackgroundAlpha(x, y));
    background.SaveFile(folder + "/template_background.png", wxBITMAP_TYPE_PNG);
}

// Writes a zip file of the given entries (name, bytes), deflated.
inline void WriteZip(wxFileName const& file, std::vector<std::pair<std::string, std::string>> const& entries) {
    wxFileOutputStream out(file.GetFullPath());
    wxZipOutputStream zip(out);
    for (auto const& entry : entries) {
        zip.PutNextEntry(wxString::FromUTF8(entry.first.c_str()));
        zip.Write(entry.second.data(), entry.second.size());
    }
    zip.Close();
}

inline void WriteBytes(wxFileName const& file, std::string const& bytes) {
    wxFileOutputStream out(file.GetFullPath());
    out.Write(bytes.data(), bytes.size());
}

inline std::string ReadBytes(wxFileName const& file) {
    std::string bytes;
    wxFileInputStream in(file.GetFullPath());
    if (!in.IsOk()) return bytes;
    char buffer[4096];
    while (!in.Eof()) {
        in.Read(buffer, sizeof buffer);
        bytes.append(buffer, in.LastRead());
        if (in.LastRead() == 0) break;
    }
    return bytes;
}

// A rectangle spanning the given millimetres by its bounding rectangle.
inline zuvo::P<graphics::CGraphicRectangle> Rect(graphics::SRect const& r) {
    zuvo::P<graphics::CGraphicRectangle> e = zuvo::newObj<graphics::CGraphicRectangle>();
    e->SetSize(graphics::SSize(r.width, r.height));
    graphics::SRect const at = e->GetBoundingRect();
    graphics::SPoint const p = e->GetPosition();
    e->SetPosition(graphics::SPoint(p.x + r.x - at.x, p.y + r.y - at.y));
    return e;
}

struct SElement {
    std::string name;        // the element's name
    slv::ItemType type;      // the format's type
    bool folded = false;
    int rects = 1;           // elements of its document
    bool format = true;      // has a "format" child
    bool document = true;    // has a "graphic-document" child
};

// "template.xml" text: the root with one element per entry, each holding a
// real format and a document of rectangles.
inline std::string DesignXml(std::string const& root, std::vector<SElement> const& elements,
                             std::string const& rootAttributes = "version=\"2\"") {
    graphics::CBase64Resources store;
    wxXmlDocument document;
    wxXmlNode* top = new wxXmlNode(wxXML_ELEMENT_NODE, "root");
    document.SetRoot(top);
    for (SElement const& e : elements) {
        wxXmlNode* node = graphics::AddXmlChild(top, wxString::FromUTF8(e.name.c_str()));
        if (e.format) {
            zuvo::P<slv::CSheetItemFormat> format = slv::CSheetItemFormat::NewInstance(e.type);
            format->SetFolded(e.folded);
            format->SaveToXml(graphics::AddXmlChild(node, "format"));
        }
        if (e.document) {
            zuvo::P<graphics::CGraphicDocument> doc = zuvo::newObj<graphics::CGraphicDocument>();
            for (int i = 0; i < e.rects; ++i) doc->Add(Rect(graphics::SRect(1 + i, 1, 5, 5)).get());
            doc->SaveToXML(graphics::AddXmlChild(node, "graphic-document"), store);
        }
    }
    if (elements.empty()) return "<?xml version=\"1.0\"?>\n<" + root + " " + rootAttributes + "/>";
    wxStringOutputStream text;
    document.Save(text, 0);
    std::string xml = utf8(text.GetString());
    xml.replace(xml.find("<root>"), 6, "<" + root + " " + rootAttributes + ">");
    xml.replace(xml.rfind("</root>"), 7, "</" + root + ">");
    return xml;
}

// Runs a python program on the arguments; its output, "<failed>" on error.
inline std::string Python(std::string const& program, std::vector<std::string> const& args) {
    std::vector<std::string> command = {"python3", "-c", program};
    command.insert(command.end(), args.begin(), args.end());
    return Capture(command);
}

// The zip's entries in order, one line each: "name method" (8: deflate).
inline std::string ZipEntries(wxFileName const& file) {
    return Python("import sys,zipfile\n"
                  "for i in zipfile.ZipFile(sys.argv[1]).infolist(): print(i.filename, i.compress_type)",
                  {utf8(file.GetFullPath())});
}

// The zip's entries in order, one line each: "name", and of a picture
// "stored" or "deflated" as it takes the fewer bytes ("more" where it takes
// more than its own bytes), of anything else its method.
inline std::string ZipEntryKinds(wxFileName const& file) {
    return Python("import sys,zipfile\n"
                  "for i in zipfile.ZipFile(sys.argv[1]).infolist():\n"
                  "    if not i.filename.startswith('image'): print(i.filename, i.compress_type); continue\n"
                  "    fewer = i.compress_size <= i.file_size and (i.compress_type == 0 or i.compress_size < i.file_size)\n"
                  "    print(i.filename, ('stored' if i.compress_type == 0 else 'deflated') if fewer else 'more')",
                  {utf8(file.GetFullPath())});
}

// The XML entry's outline as python reads it: root tag and attributes, then
// per child "tag: grandchild tags", then per grandchild "format" the folded
// attribute.
inline std::string XmlOutline(wxFileName const& file, std::string const& entry) {
    return Python("import sys,zipfile,xml.etree.ElementTree as E\n"
                  "r=E.fromstring(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))\n"
                  "print(r.tag, sorted(r.attrib.items()), (r.text or '').strip()=='')\n"
                  "for c in r:\n"
                  "  f=c.find('format')\n"
                  "  print(c.tag+':', ' '.join(g.tag for g in c), '' if f is None else f.get('folded'))",
                  {utf8(file.GetFullPath()), entry});
}

// xmllint's verdict on the XML entry: "ok" when well-formed.
inline std::string XmlLint(wxFileName const& file, std::string const& entry, wxString const& scratch) {
    std::string const out = utf8(scratch + "/lint.xml");
    if (Python("import sys,zipfile\nopen(sys.argv[3],'wb').write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))",
               {utf8(file.GetFullPath()), entry, out}) == "<failed>")
        return "no entry";
    std::string const result = Capture({"xmllint", "--noout", out}) == "<failed>" ? "bad" : "ok";
    std::remove(out.c_str());
    return result;
}

// Sets the process-wide localizer's text of the key.
inline void SetText(char const* key, char const* text) {
    zuvo::IStringLocalizer::getGlobalInstance()->setLocalString(zuvo::String(key), zuvo::String(text));
}

} // namespace themetest

#endif
