// The project file: what a save writes into the zip and its "project.xml",
// what an open reads back or refuses, and the XML export (what saves keep:
// projectsaves_test.cpp; texts: projecttexts_test.cpp).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>
#include <wx/xml/xml.h>

#include "ProjectFixtures.h"
#include "graphics/richtext/RichTextXml.h"
#include "graphics/storage/ZipResources.h"
#include "slv/Content.h"
#include "slv/EntityExpansion.h"
#include "slv/theme/Theme.h"
#include "slv/theme/ThemeManager.h"
#include "support/child_run.h"
#include "support/element_pictures.h"
#include "support/picture_files.h"
#include "wxutil/WXString.h"
#include "zuvo/core/Errors.h"

using namespace projecttest;
using slv::CProject;
using slvtest::listFolder;
using slvtest::newFolder;
using slvtest::readFile;
using slvtest::writeFile;

namespace {

// The bytes of a project of tests/fuzz/regressions/project/.
std::string Regression(std::string const& name) {
    return readFile(buildpaths::sourceDir() + "/tests/fuzz/regressions/project/" + name);
}

// The sizes of the pictures of the disc label's image elements, in order
// ((0, 0) for one without a picture or that does not decode).
std::vector<std::pair<int, int>> PictureSizes(CProject const& project) {
    std::vector<std::pair<int, int>> sizes;
    for (graphics::CGraphicImage* image : ImagesOf(project)) {
        graphics::PictureRef const& picture = image->GetPicture();
        bool const shown = picture && picture->Decodes() && picture->GetWhole().IsOk();
        sizes.emplace_back(shown ? picture->GetSize().x : 0, shown ? picture->GetSize().y : 0);
    }
    return sizes;
}

// The plain texts of the disc label's text elements, in order.
std::vector<std::string> LabelTexts(CProject const& project) {
    std::vector<std::string> texts;
    zuvo::P<graphics::CGraphicDocument> page =
        project.GetDocument(slv::TargetTypeDisc)->GetItem(0)->GetGraphicDocument();
    for (int i = 0; i < page->GetItemCount(); ++i)
        if (auto* text = dynamic_cast<graphics::CGraphicText*>(page->GetItem(i).get()))
            texts.push_back(text->GetRichTextBuffer() ? utf8(text->GetRichTextBuffer()->GetText()) : "-");
    return texts;
}

// The lines python prints about a saved project file.
std::string const ZipFacts = R"(
import sys, zipfile, xml.etree.ElementTree as ET
z = zipfile.ZipFile(sys.argv[1])
print(",".join(i.filename for i in z.infolist()))
print(all(i.compress_type == zipfile.ZIP_DEFLATED for i in z.infolist()))
data = z.read("project.xml").decode("utf-8")
lines = data.splitlines()
print(lines[0])
root = ET.fromstring(data.encode("utf-8"))
print(root.tag + " " + ",".join(root.attrib.keys()))
print(" ".join(root.get(k) for k in ("version", "creator", "print-cutmarks", "print-coloured")))
print(",".join(c.tag for c in root))
print(",".join(f.get("id") for f in root.find("formats")))
print(",".join(str(len(l) - len(l.lstrip(" "))) for l in lines[1:4]))
box = root.find("jewel-case/jewel-case-front/graphic-document/content-box")
print(box.get("width") if box is not None else "-")
)";

} // namespace

TEST(ProjectFile, SaveWritesResourcesFirstAndProjectXmlLast) {
    zuvo::P<slv::CDocumentFormat> format;
    zuvo::P<CProject> project = JewelCaseProject(&format);
    project->SetPrintCutmarks(true);
    std::string const folder = newFolder("save");
    wxFileName const file = FileIn(folder, "cover.slvprj");
    // Numbers keep "." whatever the locale.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
    project->SaveToFile(file);
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(utf8(project->GetFileName()), utf8(file.GetFullPath()));

    std::string const path = utf8(file.GetFullPath());
    chftest::ProgramResult const names = chftest::runProgram({"unzip", "-Z1", path}, packtest::scratchFolder());
    EXPECT_EQ(names.out, "image0.jpg\ntext1.xml\nimage2.png\nproject.xml\n");
    chftest::ProgramResult const info = chftest::runProgram({"zipinfo", path}, packtest::scratchFolder());
    int entries = 0;
    for (std::string const& line : Lines(info.out)) {
        for (char const* name : {"image0.jpg", "text1.xml", "image2.png", "project.xml"})
            if (line.size() > std::string(name).size() && line.compare(line.size() - std::string(name).size(),
                                                                       std::string::npos, name) == 0) {
                ++entries;
                EXPECT_NE(line.find(" def"), std::string::npos) << line;
            }
    }
    EXPECT_EQ(entries, 4) << info.out;

    std::vector<std::string> const facts = Lines(Python(ZipFacts, {path}));
    ASSERT_EQ(facts.size(), 9u);
    EXPECT_EQ(facts[0], "image0.jpg,text1.xml,image2.png,project.xml");
    EXPECT_EQ(facts[1], "True");
    EXPECT_EQ(facts[2], "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    EXPECT_EQ(facts[3], "project version,creator,print-cutmarks,print-coloured");
    EXPECT_EQ(facts[4], "2 ProjectTestApp true true");
    EXPECT_EQ(facts[5], "content,formats,jewel-case");
    EXPECT_EQ(facts[6], utf8(format->GetId()));
    EXPECT_EQ(facts[7], "0,1,2");
    EXPECT_EQ(facts[8], "120.5");
}

TEST(ProjectFile, FormatsOncePerIdAndEmptyWhenNothingIsDesigned) {
    std::string const folder = newFolder("formats");
    zuvo::P<CProject> empty = zuvo::newObj<CProject>();
    wxFileName const emptyFile = FileIn(folder, "empty.slvprj");
    empty->SaveToFile(emptyFile);
    std::vector<std::string> facts = Lines(Python(ZipFacts, {utf8(emptyFile.GetFullPath())}));
    ASSERT_EQ(facts.size(), 9u);
    EXPECT_EQ(facts[0], "project.xml");
    EXPECT_EQ(facts[4], "2 ProjectTestApp false true");
    EXPECT_EQ(facts[5], "content,formats");
    EXPECT_EQ(facts[6], "");

    zuvo::P<slv::CDocumentFormat> shared =
        AddFormat("shared", {slv::ItemTypeJewelCaseFront, slv::ItemTypeJewelCaseBack, slv::ItemTypeDisc});
    zuvo::P<slv::CDocumentFormat> dvd = AddFormat("dvd", {slv::ItemTypeDVDCase});
    zuvo::P<CProject> project = zuvo::newObj<CProject>();
    for (auto target : {slv::TargetTypeDisc, slv::TargetTypeJewelCase, slv::TargetTypeDVDCase}) {
        zuvo::P<slv::CDocument> document = project->GetDocument(target);
        document->SetDesign(true);
        document->SetFormat(target == slv::TargetTypeDVDCase ? dvd.get() : shared.get());
    }
    // A format of an undesigned target is not written.
    project->GetDocument(slv::TargetTypeBooklet)->SetFormat(AddFormat("unused", {slv::ItemTypeBooklet}).get());
    wxFileName const file = FileIn(folder, "three.slvprj");
    project->SaveToFile(file);
    facts = Lines(Python(ZipFacts, {utf8(file.GetFullPath())}));
    ASSERT_EQ(facts.size(), 9u);
    EXPECT_EQ(facts[5], "content,formats,dvd-case,jewel-case,disc");
    EXPECT_EQ(facts[6], utf8(dvd->GetId()) + "," + utf8(shared->GetId()));
}

TEST(ProjectFile, RoundTripKeepsDesignsThemesContentFlagsAndName) {
    zuvo::P<slv::CDocumentFormat> format;
    zuvo::P<CProject> project = JewelCaseProject(&format);
    // The installed themes: one file, "Ocean.slvtheme".
    std::string const themes = newFolder("themes");
    zuvo::newObj<slv::CTheme>()->SaveToFile(wxFileName(wxString::FromUTF8(themes), "Ocean.slvtheme"));
    slv::CThemeManager::Get()->Init(wxFileName::DirName(wxString::FromUTF8(themes)));
    ASSERT_TRUE(slv::CThemeManager::Get()->FindByName("Ocean"));
    {
        // The theme is remembered as a file names it.
        wxXmlNode node(wxXML_ELEMENT_NODE, "jewel-case-back");
        node.AddAttribute("theme-name", "Ocean");
        graphics::CBase64Resources store;
        project->GetDocument(slv::TargetTypeJewelCase)->GetItem(1)->LoadFromXML(&node, store);
    }
    zuvo::P<slv::CContent> content = project->GetContent();
    content->SetTitle("Album \u00e4");
    content->SetSubtitle("Live");
    content->SetType(slv::ContentTypeData);
    zuvo::P<slv::CContentItem> track = slv::CContentItem::NewInstance(slv::ContentTypeData);
    track->SetTitle("notes.txt");
    track->SetSize(2048);
    content->AddItem(track.get());
    project->SetPrintCutmarks(true);
    project->SetPrintColoured(false);
    std::string const folder = newFolder("roundtrip");
    wxFileName const file = FileIn(folder, "round.slvprj");
    project->SaveToFile(file);

    zuvo::P<CProject> read = zuvo::newObj<CProject>();
    read->SetModified(true);
    read->LoadFromFile(file);
    EXPECT_EQ(utf8(read->GetFileName()), utf8(file.GetFullPath()));
    EXPECT_FALSE(read->GetModified());
    EXPECT_TRUE(read->GetPrintCutmarks());
    EXPECT_FALSE(read->GetPrintColoured());
    for (int t = 0; t < CProject::TargetCount; ++t)
        EXPECT_EQ(read->GetDocument(static_cast<slv::TargetType>(t))->GetDesign(), t == slv::TargetTypeJewelCase);
    zuvo::P<slv::CDocument> jewel = read->GetDocument(slv::TargetTypeJewelCase);
    EXPECT_EQ(jewel->GetFormat().get(), format.get());
    ASSERT_EQ(jewel->GetItemCount(), 2);
    zuvo::P<graphics::CGraphicDocument> front = jewel->GetItem(0)->GetGraphicDocument();
    ASSERT_EQ(front->GetItemCount(), 2);
    auto* photo = dynamic_cast<graphics::CGraphicImage*>(front->GetItem(0).get());
    ASSERT_NE(photo, nullptr);
    ASSERT_NE(picturetest::BitmapOf(photo), nullptr);
    EXPECT_EQ(picturetest::BitmapOf(photo)->GetWidth(), 40);
    auto* text = dynamic_cast<graphics::CGraphicText*>(front->GetItem(1).get());
    ASSERT_NE(text, nullptr);
    ASSERT_NE(text->GetRichTextBuffer(), nullptr);
    EXPECT_EQ(utf8(text->GetRichTextBuffer()->GetText()), "Hello");
    auto* alpha = dynamic_cast<graphics::CGraphicImage*>(jewel->GetItem(1)->GetGraphicDocument()->GetItem(0).get());
    ASSERT_NE(alpha, nullptr);
    ASSERT_NE(picturetest::BitmapOf(alpha), nullptr);
    EXPECT_TRUE(picturetest::BitmapOf(alpha)->ConvertToImage().HasAlpha());
    EXPECT_FALSE(jewel->GetItem(0)->GetTheme());
    ASSERT_TRUE(jewel->GetItem(1)->GetTheme());
    EXPECT_EQ(utf8(jewel->GetItem(1)->GetTheme()->GetName()), "Ocean");
    zuvo::P<slv::CContent> readContent = read->GetContent();
    EXPECT_EQ(utf8(readContent->GetTitle()), "Album \u00e4");
    EXPECT_EQ(utf8(readContent->GetSubtitle()), "Live");
    EXPECT_EQ(readContent->GetType(), slv::ContentTypeData);
    ASSERT_EQ(readContent->GetItemCount(), 1);
    EXPECT_EQ(readContent->GetItem(0)->GetSize(), 2048);
    // The documents and the content are never replaced.
    EXPECT_EQ(read->GetContent().get(), readContent.get());
}

TEST(ProjectFile, FilesThatAreNoProjectChangeNothing) {
    std::string const folder = newFolder("bad");
    zuvo::P<CProject> project = JewelCaseProject();
    wxFileName const good = FileIn(folder, "good.slvprj");
    project->SaveToFile(good);
    project->GetContent()->SetTitle("Kept");
    project->SetModified(true);
    project->SetPrintCutmarks(true);

    writeFile(folder + "/text.slvprj", "just some text, no zip at all\n");
    WriteZip(folder + "/noproject.slvprj", {{"other.xml", "<project/>"}});
    WriteZip(folder + "/broken.slvprj", {{"project.xml", "<project><content></project"}});
    // A hundred thousand elements one in the other, deflated to a kilobyte.
    std::string deep = "<project>";
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    for (int i = 0; i < 100000; ++i) deep += "</a>";
    WriteZip(folder + "/deep.slvprj", {{"project.xml", deep + "</project>"}});
    // A million, 7 MB deflated to a few kilobytes: more than such a file holds.
    std::string deeper = "<project>";
    for (int i = 0; i < 1000000; ++i) deeper += "<a>";
    for (int i = 0; i < 1000000; ++i) deeper += "</a>";
    WriteZip(folder + "/deeper.slvprj", {{"project.xml", deeper + "</project>"}});
    WriteZip(folder + "/subset.slvprj", {{"project.xml", "<!DOCTYPE project [<!ENTITY t \"Other\">]>"
                                                         "<project><content title=\"&t;\"/></project>"}});
    std::map<std::string, std::string> why{
        {"missing.slvprj", "no such file"},
        {"text.slvprj", "no zip file"},
        {"noproject.slvprj", "no zip file holding \"project.xml\""},
        {"broken.slvprj", "no well-formed XML"},
        {"deep.slvprj", "its \"project.xml\" is nested more than 256 levels deep"},
        {"deeper.slvprj", "its XML is larger than 4 MiB in all, more than XML entries of "},
        {"subset.slvprj", "its \"project.xml\" has a document type with an internal subset"}};
    for (char const* name :
         {"missing.slvprj", "text.slvprj", "noproject.slvprj", "broken.slvprj", "deep.slvprj", "deeper.slvprj",
          "subset.slvprj"}) {
        SCOPED_TRACE(name);
        try {
            project->LoadFromFile(FileIn(folder, name));
            ADD_FAILURE() << "no error";
        } catch (wxutil::CWXError const& error) {
            std::string const text = slvtest::utf8(error.getText());
            EXPECT_NE(text.find(folder + "/" + name), std::string::npos) << text;
            EXPECT_NE(text.find(why[name]), std::string::npos) << text;
        }
        EXPECT_EQ(utf8(project->GetFileName()), utf8(good.GetFullPath()));
        EXPECT_TRUE(project->GetModified());
        EXPECT_TRUE(project->GetPrintCutmarks());
        EXPECT_EQ(utf8(project->GetContent()->GetTitle()), "Kept");
        EXPECT_TRUE(project->GetDocument(slv::TargetTypeJewelCase)->GetDesign());
        EXPECT_EQ(project->GetDocument(slv::TargetTypeJewelCase)->GetItem(0)->GetGraphicDocument()->GetItemCount(),
                  2);
    }
}

// Whether a project file reads whole, as the open reads it: the file as
// saved does, and so does one holding an entry it never names whose
// checksum is wrong (made by tests/fuzz/make_zip_forms.py; it was taken as
// damaged, and a kept copy of it was never offered back) or one with bytes
// between its directory and its end; one cut short, with a byte changed
// inside, with the new bytes over a longer old file's (all of them not cut
// to length, or half of them), or no project does not. The open agrees
// each time, and so does the check of a kept copy.
TEST(ProjectFile, AFileReadsWholeOnlyAsTheOpenWouldReadIt) {
    std::string const folder = newFolder("reads-whole");
    zuvo::P<CProject> project = JewelCaseProject();
    project->SaveToFile(FileIn(folder, "first.slvprj"));
    std::string const longer = readFile(folder + "/first.slvprj");
    zuvo::P<graphics::CGraphicDocument> back =
        project->GetDocument(slv::TargetTypeJewelCase)->GetItem(1)->GetGraphicDocument();
    ASSERT_TRUE(back->Remove(back->GetItem(0).get()));
    project->GetContent()->SetTitle("Shorter");
    project->SaveToFile(FileIn(folder, "second.slvprj"));
    std::string const whole = readFile(folder + "/second.slvprj");
    ASSERT_LT(whole.size(), longer.size());
    // Written in place over the longer file as far as halfway through where
    // the two differ: its "project.xml", the last entry, where the longer
    // holds the removed element's entry. (Their bytes differ earlier too
    // where the two saves took different times.)
    size_t const named = whole.find("project.xml");
    ASSERT_NE(named, std::string::npos);
    ASSERT_GE(named, 30u);
    size_t const differ = named - 30;
    size_t const half = differ + (whole.size() - differ) / 2;
    // Within the entries before "project.xml", the last.
    std::string changed = whole;
    changed[whole.size() / 4] = static_cast<char>(changed[whole.size() / 4] ^ 0x55);
    struct SCase {
        char const* name;
        std::string bytes;
        bool whole;
    } const cases[] = {
        {"as saved", whole, true},
        {"cut short", whole.substr(0, whole.size() / 2), false},
        {"a byte changed inside", changed, false},
        {"over a longer file, not cut", whole + longer.substr(whole.size()), false},
        {"over a longer file, half written", whole.substr(0, half) + longer.substr(half), false},
        {"no project", "just some text, no zip at all\n", false},
        {"empty", "", false},
        {"an entry nothing names of a wrong checksum", Regression("unnamed-entry-of-wrong-crc.slvprj"), true},
        {"bytes between its directory and its end", Regression("zip-directory-then-4-zero-bytes.slvprj"), true},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(folder + "/p.slvprj", c.bytes);
        EXPECT_EQ(c.whole, CProject::FileReadsWhole(wxString::FromUTF8(folder + "/p.slvprj")));
        int const fd = open((folder + "/p.slvprj").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(c.whole, CProject::KeptReadsWhole(fd, c.bytes.size()));
        close(fd);
        // What the open makes of it agrees.
        zuvo::P<CProject> opened = zuvo::newObj<CProject>();
        bool loaded = true;
        try {
            opened->LoadFromFile(FileIn(folder, "p.slvprj"));
        } catch (wxutil::CWXError const&) {
            loaded = false;
        }
        EXPECT_EQ(c.whole, loaded);
    }
    EXPECT_FALSE(CProject::FileReadsWhole(wxString::FromUTF8(folder + "/missing.slvprj")));
}

// Zero bytes between a project's zip directory and the directory's end
// record (the end record's size and offset of the directory right, or its
// size counting them; made by tests/fuzz/make_zip_forms.py): the zip reader
// of wxWidgets stops at them with an error, and every entry read through it
// went missing, the pictures without a word (their elements kept, empty),
// so that the next save wrote the project without them. Now each entry is
// read by its place in the checked directory, the damage is told, and the
// next save writes the project whole: it opens again without a word.
TEST(ProjectFile, BytesBetweenTheZipDirectoryAndItsEndAreToldAndEveryPartIsRead) {
    std::string const folder = newFolder("directory-gap");
    std::vector<std::pair<int, int>> const sizes = {{16, 16}, {8, 4}, {24, 8}};
    struct {
        char const* name;
        char const* told;
    } const cases[] = {
        {"zip-directory-then-1-zero-byte.slvprj", "1 byte that belongs to no entry lies"},
        {"zip-directory-then-4-zero-bytes.slvprj", "4 bytes that belong to no entry lie"},
        {"zip-directory-then-64-zero-bytes.slvprj", "64 bytes that belong to no entry lie"},
        {"zip-directory-size-over-4-zero-bytes.slvprj", "4 bytes that belong to no entry lie"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        zuvo::P<CProject> project = zuvo::newObj<CProject>();
        ASSERT_EQ(OpenError(project, RegressionIn(folder, c.name)), "no error");
        EXPECT_EQ(utf8(project->GetDamageReadPast()),
                  std::string(c.told) + " between its zip directory and the directory's end record");
        EXPECT_TRUE(project->GetUnreadParts().empty());
        EXPECT_EQ(PictureSizes(*project), sizes);
        EXPECT_EQ(LabelTexts(*project), std::vector<std::string>{"Kept"});

        wxFileName const saved = FileIn(folder, "saved.slvprj");
        project->SaveToFile(saved);
        zuvo::P<CProject> again = zuvo::newObj<CProject>();
        ASSERT_EQ(OpenError(again, saved), "no error");
        EXPECT_EQ(utf8(again->GetDamageReadPast()), "");
        EXPECT_EQ(PictureSizes(*again), sizes);
        EXPECT_EQ(LabelTexts(*again), std::vector<std::string>{"Kept"});
        EXPECT_EQ(ZipEntries(utf8(saved.GetFullPath())).size(), 5u);
    }
}

// Pictures and texts that a project's XML names but its file does not hold
// readably (an entry that is not in the file, a picture named as no JPEG,
// PNG or BMP file) went missing without a word, and the next save wrote the
// project without them. The open lists each once, by its element, as it
// lists the pictures that do not decode, and reads everything else.
TEST(ProjectFile, PartsTheFileDoesNotHoldReadablyAreNamedAtTheOpen) {
    std::string const folder = newFolder("unread-parts");
    std::vector<std::pair<std::string, std::string>> entries;
    {
        // wxWidgets' reader logs the bytes it stops at.
        wxLogNull quiet;
        entries = ZipEntries(utf8(RegressionIn(folder, "zip-directory-then-4-zero-bytes.slvprj").GetFullPath()));
    }
    ASSERT_EQ(entries.size(), 5u);
    ASSERT_EQ(entries[1].first, "image1.bmp");
    entries[1].first = "image1.gif";
    std::string& xml = entries.back().second;
    for (auto const& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"\"image1.bmp\"", "\"image1.gif\""}, {"\"text2.xml\"", "\"text9.xml\""}, {"\"image3.png\"", "\"image7.png\""}}) {
        size_t const at = xml.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        xml.replace(at, from.size(), to);
    }
    // A second element naming the missing picture: listed once.
    size_t const third = xml.find("<image name=\"third\"");
    ASSERT_NE(third, std::string::npos);
    xml.insert(third, xml.substr(third, xml.find("</image>", third) + 8 - third));
    std::string const path = folder + "/unread.slvprj";
    WriteZip(path, entries);

    zuvo::P<CProject> project = zuvo::newObj<CProject>();
    ASSERT_EQ(OpenError(project, FileIn(folder, "unread.slvprj")), "no error");
    std::vector<std::string> unread;
    for (wxString const& part : project->GetUnreadParts()) unread.push_back(utf8(part));
    EXPECT_EQ(unread, (std::vector<std::string>{"\"second\" (image1.gif): it is named as no JPEG, PNG or BMP file",
                                                "\"note\" (text9.xml): it is not in the file",
                                                "\"third\" (image7.png): it is not in the file"}));
    EXPECT_EQ(utf8(project->GetDamageReadPast()), "");
    EXPECT_EQ(PictureSizes(*project), (std::vector<std::pair<int, int>>{{16, 16}, {0, 0}, {0, 0}, {0, 0}}));
}

namespace {

// Opens a hostile "project.xml" and a plain one of the same size, each in a
// child: the plain one opens, the hostile one is refused naming the file with
// the reason, in not much more memory than the plain one takes.
void ExpectRefusedInLittleMemory(std::string const& folderName, std::string const& hostile, std::string const& reason) {
    std::string const folder = newFolder(folderName);
    WriteZip(folder + "/hostile.slvprj", {{"project.xml", hostile}});
    WriteZip(folder + "/plain.slvprj", {{"project.xml", slvtest::PlainXml("project", "content", hostile.size())}});
    // 0 opened, 1 refused by name for the reason, 2 refused otherwise.
    auto open = [&folder, &reason](std::string const& name) {
        return slvtest::RunInChild([&folder, &name, &reason] {
            zuvo::P<CProject> project = zuvo::newObj<CProject>();
            try {
                project->LoadFromFile(FileIn(folder, name));
                return 0;
            } catch (wxutil::CWXError const& error) {
                std::string const text = utf8(error.getText());
                return text.find(folder + "/" + name) != std::string::npos && text.find(reason) != std::string::npos
                           ? 1
                           : 2;
            } catch (...) {
                return 3;
            }
        });
    };
    slvtest::SChildRun const plain = open("plain.slvprj");
    slvtest::SChildRun const refused = open("hostile.slvprj");
    EXPECT_EQ(0, plain.status);
    EXPECT_EQ(1, refused.status);
    EXPECT_LE(refused.growthKiB, 2 * plain.growthKiB + 16 * 1024) << "plain: " << plain.growthKiB << " KiB";
}
} // namespace

// A "project.xml" of a few hundred bytes whose document type declares
// entities growing tenfold per level, one used in an attribute value: refused
// by name before it is parsed.
TEST(ProjectFile, EntitiesOfADocumentTypeAreRefusedInLittleMemory) {
    ExpectRefusedInLittleMemory("entities", slvtest::ExpandingXml("project", "content"),
                                "has a document type with an internal subset");
}

// The same document type behind a UTF-16 declaration naming an 8-bit
// encoding, which expat would follow while the check read 16-bit units: the
// file is refused as malformed.
TEST(ProjectFile, AUtf16ProjectDeclaringAnEightBitEncodingIsRefusedInLittleMemory) {
    ExpectRefusedInLittleMemory("utf16", slvtest::Utf16DeclaringLatin1("project", "content"),
                                "its \"project.xml\" is no well-formed XML");
}

TEST(ProjectFile, ReadsAnyRootAndTargetNamesInAnyCase) {
    zuvo::P<slv::CDocumentFormat> jewel = AddFormat("anyroot", {slv::ItemTypeJewelCaseFront});
    zuvo::P<slv::CDocumentFormat> discA = AddFormat("disc-a", {slv::ItemTypeDisc});
    zuvo::P<slv::CDocumentFormat> discB = AddFormat("disc-b", {slv::ItemTypeDisc});
    std::string const folder = newFolder("anyroot");
    std::string const xml = "<?xml version=\"1.0\"?>\n<foo version=\"3\" print-cutmarks=\"TRUE\" print-coloured=\"no\">"
                            "<!-- a note --><content title=\"Foo\"/><formats/>"
                            "<JEWEL-CASE format=\"" + utf8(jewel->GetId()) + "\"><jewel-case-front/></JEWEL-CASE>"
                            "<disc format=\"" + utf8(discA->GetId()) + "\"/>"
                            "<disc format=\"" + utf8(discB->GetId()) + "\"><disc/></disc>"
                            "<sleeve/></foo>";
    WriteZip(folder + "/foo.slvprj", {{"project.xml", xml}});
    zuvo::P<CProject> project = zuvo::newObj<CProject>();
    project->SetPrintColoured(true);
    project->LoadFromFile(FileIn(folder, "foo.slvprj"));
    EXPECT_EQ(utf8(project->GetFileName()), folder + "/foo.slvprj");
    EXPECT_TRUE(project->GetPrintCutmarks());
    EXPECT_FALSE(project->GetPrintColoured());
    EXPECT_EQ(utf8(project->GetContent()->GetTitle()), "Foo");
    zuvo::P<slv::CDocument> jewelDoc = project->GetDocument(slv::TargetTypeJewelCase);
    EXPECT_TRUE(jewelDoc->GetDesign());
    EXPECT_EQ(jewelDoc->GetFormat().get(), jewel.get());
    EXPECT_EQ(jewelDoc->GetItemCount(), 1);
    // The later element of a target wins.
    zuvo::P<slv::CDocument> disc = project->GetDocument(slv::TargetTypeDisc);
    EXPECT_TRUE(disc->GetDesign());
    EXPECT_EQ(disc->GetFormat().get(), discB.get());
    EXPECT_EQ(disc->GetItemCount(), 1);
    EXPECT_FALSE(project->GetDocument(slv::TargetTypeDVDCase)->GetDesign());
}

TEST(ProjectFile, FormatsOfTheFileJoinTheDatabaseAsTemporary) {
    zuvo::P<slv::CDocumentFormat> known = AddFormat("known", {slv::ItemTypeDisc});
    slv::CFormatsManager* manager = slv::CFormatsManager::Get();
    int const before = manager->GetCount();
    std::string const folder = newFolder("formatsin");
    std::string const unknownId = "from-file." + std::to_string(::getpid());
    std::string const xml =
        "<project version=\"2\"><content/><formats>"
        "<format id=\"" + utf8(known->GetId()) + "\" name=\"Changed\" media-type=\"paper\"/>"
        "<format name=\"No id\"/><format id=\"\" name=\"Empty id\"/><!-- not a format -->"
        "<format id=\"" + unknownId + "\" name=\"New one\" media-type=\"paper\">"
        "<sheet><item type=\"booklet\" width=\"120\" height=\"120\"/></sheet></format>"
        "</formats><booklet format=\"" + unknownId + "\"><booklet/></booklet>"
        "<disc format=\"" + utf8(known->GetId()) + "\"/></project>";
    WriteZip(folder + "/formats.slvprj", {{"project.xml", xml}});
    zuvo::P<CProject> project = zuvo::newObj<CProject>();
    CWarnings warnings;
    project->LoadFromFile(FileIn(folder, "formats.slvprj"));
    EXPECT_EQ(warnings.texts.size(), 2u);
    EXPECT_EQ(utf8(known->GetName()), "Test format");
    EXPECT_EQ(manager->GetCount(), before + 1);
    slv::CDocumentFormat* joined = manager->FindFormat(wxString::FromUTF8(unknownId));
    ASSERT_NE(joined, nullptr);
    EXPECT_TRUE(joined->IsTemporary());
    EXPECT_EQ(utf8(joined->GetName()), "New one");
    EXPECT_EQ(project->GetDocument(slv::TargetTypeBooklet)->GetFormat().get(), joined);
    EXPECT_EQ(project->GetDocument(slv::TargetTypeDisc)->GetFormat().get(), known.get());
    EXPECT_EQ(utf8(project->GetFileName()), folder + "/formats.slvprj");
    manager->DeleteFormat(joined);
}

TEST(ProjectFile, AReaderErrorLeavesAResetProjectWithoutName) {
    zuvo::P<slv::CDocumentFormat> format = AddFormat("throwing", {slv::ItemTypeDisc});
    std::string const folder = newFolder("throwing");
    std::string const xml = "<project version=\"2\" print-cutmarks=\"true\"><content title=\"Half\"><items>"
                            "<audio title=\"ok\"/><audio size=\"lots\"/></items></content><formats/>"
                            "<disc format=\"" + utf8(format->GetId()) + "\"/></project>";
    WriteZip(folder + "/throwing.slvprj", {{"project.xml", xml}});
    zuvo::P<CProject> project = JewelCaseProject();
    wxFileName const good = FileIn(folder, "good.slvprj");
    project->SaveToFile(good);
    EXPECT_THROW(project->LoadFromFile(FileIn(folder, "throwing.slvprj")), zuvo::CParseError);
    EXPECT_EQ(project->GetFileName(), wxString());
    EXPECT_FALSE(project->GetPrintCutmarks());
    EXPECT_EQ(project->GetContent()->GetItemCount(), 0);
    EXPECT_EQ(project->GetContent()->GetTitle(), wxString());
    for (int t = 0; t < CProject::TargetCount; ++t)
        EXPECT_FALSE(project->GetDocument(static_cast<slv::TargetType>(t))->GetDesign());
}

TEST(ProjectFile, AFailedSaveKeepsTheOldFileAndTheName) {
    std::string const folder = newFolder("failing");
    zuvo::P<CProject> project = JewelCaseProject();
    wxFileName const file = FileIn(folder, "kept.slvprj");
    project->SaveToFile(file);
    std::string const old = readFile(utf8(file.GetFullPath()));
    ASSERT_FALSE(old.empty());

    // The disk fills up in the middle of the zip: a larger picture makes a
    // file of several pieces, and the writer fails after the first.
    project->GetDocument(slv::TargetTypeJewelCase)->GetItem(0)->GetGraphicDocument()->Add(
        ImageElement(Picture(600, 400), 50, 50).get());
    int calls = 0;
    project->SetFileWriter([&calls](int fd, char const* data, size_t size) {
        if (++calls > 1) return false;
        return ::write(fd, data, size) == static_cast<ssize_t>(size);
    });
    project->GetContent()->SetTitle("changed");
    wxFileName const other = FileIn(folder, "other.slvprj");
    try {
        project->SaveToFile(file);
        ADD_FAILURE() << "no error";
    } catch (wxutil::CWXError const& error) {
        EXPECT_NE(slvtest::utf8(error.getText()).find(utf8(file.GetFullPath())), std::string::npos);
    }
    EXPECT_GT(calls, 1);
    EXPECT_EQ(readFile(utf8(file.GetFullPath())), old);
    EXPECT_THROW(project->ExportToFile(other), wxutil::CWXError);
    EXPECT_EQ(listFolder(folder), (std::vector<std::string>{"kept.slvprj"}));
    EXPECT_EQ(utf8(project->GetFileName()), utf8(file.GetFullPath()));
    project->SetFileWriter(CProject::FileWriter());

    // A folder that cannot take a new file.
    writeFile(folder + "/plain", "a file, not a folder");
    EXPECT_THROW(project->SaveToFile(FileIn(folder + "/plain", "p.slvprj")), wxutil::CWXError);
    EXPECT_EQ(utf8(project->GetFileName()), utf8(file.GetFullPath()));
    if (::geteuid() != 0) {
        ::chmod(folder.c_str(), 0555);
        EXPECT_THROW(project->SaveToFile(file), wxutil::CWXError);
        ::chmod(folder.c_str(), 0755);
        EXPECT_EQ(readFile(utf8(file.GetFullPath())), old);
    }
    EXPECT_EQ(listFolder(folder), (std::vector<std::string>{"kept.slvprj", "plain"}));
}

TEST(ProjectFile, ExportEmbedsEveryResourceAsBase64) {
    zuvo::P<CProject> project = JewelCaseProject();
    std::string const folder = newFolder("export");
    wxFileName const saved = FileIn(folder, "saved.slvprj");
    project->SaveToFile(saved);
    wxFileName const file = FileIn(folder, "export.xml");
    project->ExportToFile(file);
    EXPECT_EQ(utf8(project->GetFileName()), utf8(saved.GetFullPath()));
    std::string const xml = readFile(utf8(file.GetFullPath()));
    EXPECT_EQ(xml.compare(0, 38, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), 0);
    size_t sections = 0;
    for (size_t at = xml.find("<![CDATA["); at != std::string::npos; at = xml.find("<![CDATA[", at + 1)) ++sections;
    EXPECT_EQ(sections, 3u);
    std::string const script = R"(
import sys, base64, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
print(root.tag + " " + root.get("version"))
for e in root.iter():
    if e.get("extension") is not None:
        raw = e.text.strip()
        data = base64.b64decode(raw + "=" * (-len(raw) % 4))
        print(e.get("extension") + " " + data[:8].hex())
)";
    std::vector<std::string> const facts = Lines(Python(script, {utf8(file.GetFullPath())}));
    ASSERT_EQ(facts.size(), 3u);
    EXPECT_EQ(facts[0], "project 2");
    EXPECT_EQ(facts[1].substr(0, 8), "jpg ffd8");
    EXPECT_EQ(facts[2], "png 89504e470d0a1a0a");
    EXPECT_EQ(listFolder(folder), (std::vector<std::string>{"export.xml", "saved.slvprj"}));

    zuvo::P<CProject> fresh = zuvo::newObj<CProject>();
    fresh->ExportToFile(FileIn(folder, "fresh.xml"));
    EXPECT_EQ(fresh->GetFileName(), wxString());
}

// ------------------------------------------------------------------ what a save must not lose

TEST(ProjectFile, FilesThatAreNoRegularFilesAreRefusedAtOnce) {
    std::string const folder = newFolder("special");
    std::string const fifo = folder + "/fifo.slvprj";
    ASSERT_TRUE(picturetest::MakeFifo(fifo));
    for (std::string const& path : {fifo, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        childtest::SChildRun const run = childtest::RunInChild([&path] {
            alarm(60);
            zuvo::P<CProject> project = zuvo::newObj<CProject>();
            try {
                project->LoadFromFile(wxFileName(wxString::FromUTF8(path)));
            } catch (wxutil::CWXError const& error) {
                std::string const text = utf8(error.getText());
                return text == "\"" + path + "\" cannot be opened as a project: it cannot be read." ? 0 : 2;
            }
            return 1;
        });
        EXPECT_EQ(0, run.status) << "-1: ended by a signal, 1: opened, 2: not the message";
        EXPECT_LT(run.growthKiB, 32 * 1024);
    }
    // A project file still opens.
    wxFileName const good = FileIn(folder, "good.slvprj");
    JewelCaseProject()->SaveToFile(good);
    zuvo::P<CProject> opened = zuvo::newObj<CProject>();
    ASSERT_NO_THROW(opened->LoadFromFile(good));
    EXPECT_TRUE(opened->GetDocument(slv::TargetTypeJewelCase)->GetDesign());
}

TEST(ProjectFile, AnEncodingWhoseNulIsWiderThanAByteIsReadWithinItsBytes) {
    std::string const folder = newFolder("encodings");
    struct {
        char const* encoding;
        bool opens;
    } const cases[] = {{"UCS-2", true}, {"UTF16", true}, {"UCS-4", false}, {"UTF-32BE", false}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.encoding);
        wxFileName const file = FileIn(folder, std::string(c.encoding) + ".slvprj");
        WriteZip(utf8(file.GetFullPath()),
                 {{"project.xml", "<?xml version=\"1.0\" encoding=\"" + std::string(c.encoding) +
                                      "\"?>\n<project version=\"2\"><content title=\"T\xe9\"/></project>\n"}});
        zuvo::P<CProject> opened = zuvo::newObj<CProject>();
        if (c.opens) {
            ASSERT_NO_THROW(opened->LoadFromFile(file));
            EXPECT_EQ("T\xc3\xa9", utf8(opened->GetContent()->GetTitle()));
        } else {
            EXPECT_EQ("\"" + utf8(file.GetFullPath()) +
                          "\" cannot be opened as a project: its \"project.xml\" is no well-formed XML.",
                      OpenError(opened, file));
        }
    }
}

// A project re-packed by Info-ZIP's zip writing to a pipe (the sums after
// each entry's data, the headers' checksum and compressed size left 0)
// opens whole; with a directory that gives "project.xml" another checksum
// than its data has, or another size, it is refused as damaged.
TEST(ProjectFile, AProjectRepackedByZipToAPipeOpens) {
    std::string const folder = newFolder("repacked");
    zuvo::P<CProject> project = DiscProject(TextElement("Repacked through a pipe", 10, 10).get());
    wxFileName const saved = FileIn(folder, "saved.slvprj");
    project->SaveToFile(saved);
    std::string const parts = folder + "/parts";
    ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(parts)));
    std::string names;
    for (auto const& entry : projecttest::ZipEntries(utf8(saved.GetFullPath()))) {
        writeFile(parts + "/" + entry.first, entry.second);
        names += " '" + entry.first + "'";
    }
    std::string const path = folder + "/streamed.slvprj";
    ASSERT_EQ(0, std::system(("cd '" + parts + "' && zip -q -X -" + names + " | cat > '" + path + "'").c_str()));
    std::string const bytes = readFile(path);
    ASSERT_GT(bytes.size(), 30u);
    ASSERT_NE(0, bytes[6] & 8) << "no sums after the data";
    zuvo::P<CProject> opened = zuvo::newObj<CProject>();
    ASSERT_EQ("no error", OpenError(opened, wxFileName(wxString::FromUTF8(path))));
    ASSERT_NE(nullptr, FirstText(opened));
    EXPECT_EQ("Repacked through a pipe", utf8(FirstText(opened)->GetRawText()));

    // The directory record of "project.xml": its checksum, then its size.
    size_t const record = bytes.rfind(std::string("PK\x01\x02", 4));
    ASSERT_NE(std::string::npos, record);
    ASSERT_EQ("project.xml", bytes.substr(record + 46, 11));
    for (size_t field : {16u, 24u}) {
        SCOPED_TRACE(field);
        std::string changed = bytes;
        changed[record + field] = static_cast<char>(changed[record + field] ^ 1);
        std::string const wrong = folder + "/wrong.slvprj";
        writeFile(wrong, changed);
        EXPECT_EQ("\"" + wrong +
                      "\" cannot be opened as a project: it is damaged: the entry \"project.xml\" does not match the "
                      "zip directory. A save that did not finish can leave a file so.",
                  OpenError(zuvo::newObj<CProject>(), wxFileName(wxString::FromUTF8(wrong))));
    }
}
