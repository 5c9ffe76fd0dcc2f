/*
 * Tests CFormatsManager, the database of paper formats: reading the user's and the built-in
 * formats.xml, writing the user's formats back, and adding, deleting and finding formats. The
 * FormatsFile tests each work in a folder of their own and start the manager through ManagerIn,
 * which reads the files at once, so a test writes its input before that call. Saves are checked by
 * comparing bytes or by starting a second manager on the same folder. The FormatsDatabase tests
 * never call Init and work on formats held in memory.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstring>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "FormatFiles.h"
#include "graphics/graphics_test_tools.h"
#include "graphics/text/XmlProperty.h"
#include <wx/xml/xml.h>
#include "slv/format/FormatsManager.h"
#include "slv/format/SheetItemFormats.h"
#include "wxutil/WXString.h"

using formattest::CFolder;
using formattest::ReadFile;
using formattest::WriteFile;
using slv::CDocumentFormat;
using slv::CFormatsManager;
using slv::CSheetItemFormat;

namespace {

// Gives a format with one item on its default sheet, enough for the searches by target, paper and
// item type. The id doubles as the name and may be empty, which AddFormat then refuses.
zuvo::P<CDocumentFormat> MakeFormat(wxString const& id, bool isDefault = false, bool standard = false,
                                    slv::ItemType type = slv::ItemTypeDisc, wxPaperSize paper = wxPAPER_A4) {
    zuvo::P<CDocumentFormat> f = zuvo::newObj<CDocumentFormat>();
    f->SetId(id);
    f->SetName(id);
    f->SetDefault(isDefault);
    f->SetStandard(standard);
    f->GetSheet(0)->SetPaperFormat(paper);
    f->GetSheet(0)->Add(CSheetItemFormat::NewInstance(type).get());
    return f;
}

// Init reads both files here, so they must be in place before the call. The built-in file is
// looked for in "data" below the user's folder; tests that do not create it get the user's formats
// alone.
zuvo::P<CFormatsManager> ManagerIn(CFolder const& folder) {
    zuvo::P<CFormatsManager> m = zuvo::newObj<CFormatsManager>();
    m->Init(wxFileName::DirName(folder.file("data")), wxFileName::DirName(folder.path()));
    return m;
}

// The exact bytes Save must give: attribute order, indentation and escaping all count. Flags,
// vendor and printer appear only when set, while zero measures are written out. Sizes that
// FillGoldenDatabase does not set, such as 117 for the disc, are those a new item starts with. A
// change to the writer's layout has to be repeated here.
std::string const Golden =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<formats version=\"1\">\n"
    " <format id=\"Ann.1\" name=\"Labels &amp; more\" media-type=\"label\" default=\"true\" vendor=\"V\" "
    "printer-name=\"P\">\n"
    "  <sheet orientation=\"Portrait\" wx-format=\"3\" width=\"210\" height=\"297\">\n"
    "   <item type=\"disc\" top-distance=\"12.5\" left-distance=\"20\" width=\"117\" height=\"117\" "
    "inner-diameter=\"0\" background-overlap=\"0\"/>\n"
    "   <item type=\"dvd-case\" top-distance=\"0\" left-distance=\"0\" width=\"273\" height=\"183\" "
    "width-fold=\"0\" background-overlap=\"1.5\"/>\n"
    "  </sheet>\n"
    " </format>\n"
    " <format id=\"Ann.2\" name=\"Second\" media-type=\"paper\" standard=\"true\">\n"
    "  <sheet orientation=\"Landscape\" wx-format=\"0\" width=\"100\" height=\"50\"/>\n"
    " </format>\n"
    "</formats>\n";

// Fills the database the golden file shows, plus formats that are not saved.
void FillGoldenDatabase(CFormatsManager* m) {
    zuvo::P<CDocumentFormat> first = zuvo::newObj<CDocumentFormat>();
    first->SetId("Ann.1");
    first->SetName("Labels & more");
    first->SetMediaType(slv::MediaTypeLabel);
    first->SetDefault(true);
    first->SetVendor("V");
    first->SetPrinterName("P");
    zuvo::P<CSheetItemFormat> disc = CSheetItemFormat::NewInstance(slv::ItemTypeDisc);
    // A fraction is needed for the locale test: with a decimal comma it would be written as 12,5.
    disc->SetTopDistance(12.5);
    disc->SetLeftDistance(20);
    disc->SetInnerDiameter(0);
    first->GetSheet(0)->Add(disc.get());
    zuvo::P<CSheetItemFormat> dvd = CSheetItemFormat::NewInstance(slv::ItemTypeDVDCase);
    // Zero is set on purpose. A DVD case read without a fold gets 16, so a zero left out of the
    // file would come back as 16.
    dvd->SetWidthFold(0);
    dvd->SetBackgroundOverlap(1.5);
    first->GetSheet(0)->Add(dvd.get());
    m->AddFormat(first.get());

    // The two formats that must not be saved go in between the two that must, so that skipping
    // them is shown to keep the order of the rest.
    zuvo::P<CDocumentFormat> readOnly = MakeFormat("builtin");
    readOnly->SetReadonly(true);
    m->AddFormat(readOnly.get());
    zuvo::P<CDocumentFormat> temporary = MakeFormat("project");
    temporary->SetTemporary(true);
    m->AddFormat(temporary.get());

    zuvo::P<CDocumentFormat> second = zuvo::newObj<CDocumentFormat>();
    second->SetId("Ann.2");
    second->SetName("Second");
    second->SetStandard(true);
    second->GetSheet(0)->SetOrientation(wxLANDSCAPE);
    // Written as wx-format 0, with the sheet's own width and height beside it; A4 is written as 3.
    second->GetSheet(0)->SetPaperFormat(wxPAPER_NONE);
    second->GetSheet(0)->SetWidth(100);
    second->GetSheet(0)->SetHeight(50);
    m->AddFormat(second.get());
}

} // namespace

TEST(FormatsFile, SaveWritesTheGoldenFile) {
    CFolder folder;
    zuvo::P<CFormatsManager> m = ManagerIn(folder);
    FillGoldenDatabase(m.get());
    m->Save();
    std::string const written = ReadFile(folder.file("formats.xml"));
    EXPECT_EQ(written, Golden);
    // Two parsers that are not the program's own also read the file: xmllint for its form, Python
    // for its content.
    EXPECT_EQ(graphicstest::runTool({"xmllint", "--noout", folder.file("formats.xml")}), 0);
    // The path arrives as the script's first argument. A failed assert ends Python with a non-zero
    // exit code, and r[0][0][0] is the first item of the first sheet of the first format.
    std::string const script = "import sys, xml.etree.ElementTree as E\n"
                               "r = E.parse(sys.argv[1]).getroot()\n"
                               "assert r.tag == 'formats' and r.get('version') == '1'\n"
                               "assert [f.get('id') for f in r] == ['Ann.1', 'Ann.2']\n"
                               "assert r[0].get('name') == 'Labels & more'\n"
                               "assert r[0][0][0].get('top-distance') == '12.5'\n";
    EXPECT_EQ(graphicstest::runTool({"python3", "-c", script, folder.file("formats.xml")}), 0);
    // Only the formats file stays: no temporary file beside it.
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"formats.xml"}));
}

TEST(FormatsFile, DecimalPointIsADotUnderAGermanLocale) {
    CFolder folder;
    zuvo::P<CFormatsManager> m = ManagerIn(folder);
    FillGoldenDatabase(m.get());
    {
        // The block limits the German locale to the save. The result must be the same golden
        // bytes, with 12.5 and 1.5 and no comma.
        graphicstest::CScopedLocale german("de_DE.UTF-8", true);
        ASSERT_TRUE(german.ok());
        m->Save();
    }
    EXPECT_EQ(ReadFile(folder.file("formats.xml")), Golden);
}

TEST(FormatsFile, ZeroMeasuresReloadAsZero) {
    CFolder folder;
    {
        // The first manager is gone before the second one loads, so the values checked below can
        // come only from the file.
        zuvo::P<CFormatsManager> m = ManagerIn(folder);
        FillGoldenDatabase(m.get());
        m->Save();
    }
    zuvo::P<CFormatsManager> m = ManagerIn(folder);
    // Four formats were added, but the read-only and the temporary one were not saved.
    ASSERT_EQ(m->GetCount(), 2);
    zuvo::P<slv::CSheetFormat> sheet = m->GetItem(0)->GetSheet(0);
    ASSERT_EQ(sheet->GetItemCount(), 2);
    EXPECT_EQ(sheet->GetItem(0)->GetType(), slv::ItemTypeDisc);
    EXPECT_DOUBLE_EQ(sheet->GetItem(0)->GetInnerDiameter(), 0);
    EXPECT_DOUBLE_EQ(sheet->GetItem(0)->GetTopDistance(), 12.5);
    EXPECT_EQ(sheet->GetItem(1)->GetType(), slv::ItemTypeDVDCase);
    EXPECT_DOUBLE_EQ(sheet->GetItem(1)->GetWidthFold(), 0);
    EXPECT_DOUBLE_EQ(sheet->GetItem(1)->GetBackgroundOverlap(), 1.5);
    EXPECT_EQ(m->GetItem(1)->GetSheet(0)->GetOrientation(), wxLANDSCAPE);
    EXPECT_EQ(m->GetItem(0)->GetName(), "Labels & more");
    EXPECT_TRUE(m->GetItem(0)->IsDefault());
}

TEST(FormatsFile, UserFileFirstThenBuiltInReadOnly) {
    CFolder folder;
    // This is the folder ManagerIn hands to Init as the data folder; the name must stay the same
    // in both places.
    std::string const data = folder.sub("data");
    WriteFile(folder.file("formats.xml"), "<formats version='1'><format id='u1'/><format id='u2'/></formats>");
    WriteFile(data + "/formats.xml", "<formats version='1'><!-- built in --><format id='b1'/></formats>");
    zuvo::P<CFormatsManager> m = ManagerIn(folder);
    ASSERT_EQ(m->GetCount(), 3);
    EXPECT_EQ(m->GetItem(0)->GetId(), "u1");
    EXPECT_EQ(m->GetItem(1)->GetId(), "u2");
    EXPECT_EQ(m->GetItem(2)->GetId(), "b1");
    EXPECT_FALSE(m->GetItem(0)->IsReadonly());
    EXPECT_TRUE(m->GetItem(2)->IsReadonly());
    // A second Init, even with other folders, changes nothing.
    CFolder other;
    WriteFile(other.file("formats.xml"), "<formats><format id='o'/></formats>");
    // Were this call to load anything, the format "o" would raise the count, and a later save
    // would go to the other folder.
    m->Init(wxFileName::DirName(other.path()), wxFileName::DirName(other.path()));
    EXPECT_EQ(m->GetCount(), 3);
    EXPECT_EQ(m->GetUserFile().GetFullPath(), wxString(folder.file("formats.xml")));
    // Saving writes the user's formats only, an added one after them.
    m->AddFormat(MakeFormat("added").get());
    m->Save();
    zuvo::P<CFormatsManager> again = ManagerIn(folder);
    // The order is u1, u2, added, b1. In the first manager the added format stood after b1; on
    // reloading it comes before, because the user's file is read first.
    ASSERT_EQ(again->GetCount(), 4);
    EXPECT_EQ(again->GetItem(2)->GetId(), "added");
    EXPECT_EQ(again->GetItem(3)->GetId(), "b1");
    // The text is searched as well, because a built-in format written into the user's file would
    // from then on be loaded as the user's own.
    EXPECT_EQ(ReadFile(folder.file("formats.xml")).find("b1"), std::string::npos);
}

TEST(FormatsFile, ReadingRules) {
    CFolder folder;
    // Each odd value here has a check below: a missing orientation, a decimal comma, a height that
    // is no number, an unknown item type, an item without a type, and names in capitals.
    WriteFile(folder.file("formats.xml"),
              "<?xml version='1.0' encoding='UTF-8'?>\n<formats version='1'>\n"
              "<!-- a comment -->\n"
              "<format id='f'>\n"
              " <sheet wx-format='9' width='12,5' height='abc'>\n"
              "  <item type='bogus' top-distance='1'/>\n"
              "  <!-- no item -->\n"
              "  <item width='7'/>\n"
              "  <item type='DISC'/>\n"
              " </sheet>\n"
              " <sheet orientation='PORTRAIT'/>\n"
              "</format>\n"
              "</formats>\n");
    zuvo::P<CFormatsManager> m = ManagerIn(folder);
    ASSERT_EQ(m->GetCount(), 1);
    zuvo::P<CDocumentFormat> f = m->GetItem(0);
    ASSERT_EQ(f->GetSheetCount(), 2);
    zuvo::P<slv::CSheetFormat> sheet = f->GetSheet(0);
    // A sheet read without an orientation is landscape, although a newly made sheet is portrait.
    EXPECT_EQ(sheet->GetOrientation(), wxLANDSCAPE);
    // The number is taken over as the paper size as it stands.
    EXPECT_EQ(sheet->GetPaperFormat(), static_cast<wxPaperSize>(9));
    // A comma is read as a decimal point too, though Save writes a point. Text that is no number
    // gives 0, as the height shows.
    EXPECT_DOUBLE_EQ(sheet->GetWidth(), 12.5);
    EXPECT_DOUBLE_EQ(sheet->GetHeight(), 0);
    // A place of a type this version does not know is kept apart, as it is;
    // one without a type is a DVD case's.
    ASSERT_EQ(sheet->GetItemCount(), 2);
    // Of the three item elements two become items; the unknown one leaves only its type name here
    // and takes no index among the items.
    EXPECT_EQ(sheet->GetUnknownItemTypes(), std::vector<wxString>{"bogus"});
    zuvo::P<CSheetItemFormat> item = sheet->GetItem(0);
    EXPECT_EQ(item->GetType(), slv::ItemTypeDVDCase);
    // Only the width was given, as 7, so the height and the fold keep a DVD case's own 183 and 16.
    EXPECT_DOUBLE_EQ(item->GetHeight(), 183);
    EXPECT_DOUBLE_EQ(item->GetWidthFold(), 16);
    EXPECT_DOUBLE_EQ(sheet->GetItem(0)->GetWidth(), 7);
    EXPECT_EQ(sheet->GetItem(1)->GetType(), slv::ItemTypeDisc);
    EXPECT_EQ(f->GetSheet(1)->GetOrientation(), wxPORTRAIT);
}

TEST(FormatsFile, MalformedFileGivesNoFormats) {
    CFolder folder;
    // The format element is never closed. The whole file then counts for nothing: not even format
    // "a" is taken.
    WriteFile(folder.file("formats.xml"), "<formats version='1'><format id='a'></formats>");
    // Silences the log while the broken file is read, so it has to stand before ManagerIn.
    wxLogNull quiet;
    zuvo::P<CFormatsManager> m = ManagerIn(folder);
    EXPECT_EQ(m->GetCount(), 0);
}

// Entities of a document type are never expanded: the file is refused with
// a warning naming it.
TEST(FormatsFile, ADocumentTypeWithASubsetIsRefusedByName) {
    // A log target that collects the text of warnings and drops messages of any other level.
    struct SWarnings : wxLog {
        std::string texts;
        void DoLogRecord(wxLogLevel level, wxString const& msg, wxLogRecordInfo const&) override {
            if (level == wxLOG_Warning) texts += msg.utf8_string() + "\n";
        }
    } warnings;
    CFolder folder;
    WriteFile(folder.file("formats.xml"), "<!DOCTYPE formats [<!ENTITY n \"Entity\">]>"
                                          "<formats version='1'><format id='a' name='&n;'/></formats>");
    wxLog* const previous = wxLog::SetActiveTarget(&warnings);
    zuvo::P<CFormatsManager> m = ManagerIn(folder);
    // The previous target must be back before the test ends: warnings is a local object, and wxLog
    // would otherwise keep a pointer to it after it is gone.
    wxLog::SetActiveTarget(previous);
    EXPECT_EQ(m->GetCount(), 0);
    // Only the part from the quoted path onwards is compared; how the message begins is left open.
    EXPECT_NE(warnings.texts.find("\"" + folder.file("formats.xml") +
                                  "\" are not read: the file has a document type with an internal subset."),
              std::string::npos)
        << warnings.texts;
}

TEST(FormatsFile, SaveOntoAFolderReportsItAndLeavesNoTemporaryFile) {
    CFolder folder;
    // A folder now bears the name of the file, so the save cannot put a file there.
    folder.sub("formats.xml");
    zuvo::P<CFormatsManager> m = ManagerIn(folder);
    m->AddFormat(MakeFormat("a.1").get());
    try {
        m->Save();
        FAIL() << "no error";
    } catch (wxutil::CWXError const& e) {
        // The error has to name the path, so that the user can tell which file is meant.
        EXPECT_NE(wxutil::toWXString(e.getText()).find(wxString(folder.file("formats.xml"))), wxString::npos)
            << wxutil::toWXString(e.getText());
    }
    // The folder that was in the way is still there, and nothing has been left beside it.
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"formats.xml"}));
    EXPECT_EQ(m->GetCount(), 1);
}

TEST(FormatsFile, FailureMidwayKeepsTheOldFile) {
    CFolder folder;
    zuvo::P<CFormatsManager> m = ManagerIn(folder);
    m->AddFormat(MakeFormat("a.1").get());
    m->Save();
    std::string const before = ReadFile(folder.file("formats.xml"));
    m->AddFormat(MakeFormat("a.2").get());
    // A file writer gets an open descriptor and all the bytes, and reports success by its return
    // value. On failure the manager takes the reason from errno, which is how the "disk is full"
    // text below comes about.
    m->SetFileWriter([](int fd, std::string const& bytes) {
        // Half the bytes, then the disk is full.
        bool const written = ::write(fd, bytes.data(), bytes.size() / 2) >= 0;
        // Set after the write, which could change errno itself.
        errno = ENOSPC;
        // False whatever write returned, so the save counts as failed.
        return written && false;
    });
    std::string text = "no error";
    try {
        m->Save();
    } catch (wxutil::CWXError const& error) {
        text = error.what();
    }
    // The program keeps the file where it is: only room helps.
    EXPECT_EQ(text, "Could not write the paper formats to \"" + folder.file("formats.xml") + "\": the disk is full (" +
                        std::strerror(ENOSPC) + "). Free some space on the disk.");
    // The half-written bytes must not have touched the existing file, which still holds a.1 alone.
    EXPECT_EQ(ReadFile(folder.file("formats.xml")), before);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"formats.xml"}));
    EXPECT_EQ(m->GetCount(), 2);
    // An empty function brings back the manager's own way of writing. As a failed save leaves the
    // database as it was, a.2 can now be saved without being added again.
    m->SetFileWriter(CFormatsManager::FileWriter());
    m->Save();
    EXPECT_NE(ReadFile(folder.file("formats.xml")).find("a.2"), std::string::npos);
}

TEST(FormatsDatabase, AddFormatRejectsMissingAndTakenIds) {
    zuvo::P<CFormatsManager> m = zuvo::newObj<CFormatsManager>();
    m->AddFormat(MakeFormat("Ann.1").get());
    struct SCase {
        char const* id;
        char const* message;
    } const cases[] = {{"", "CFormatsManager.AddFormat: No Format Id defined"},
                       {"Ann.1", "CFormatsManager.AddFormat: Format Id already existing."},
                       {"aNN.1", "CFormatsManager.AddFormat: Format Id already existing."}};
    for (SCase const& c : cases) {
        try {
            m->AddFormat(MakeFormat(c.id).get());
            ADD_FAILURE() << "no error for " << c.id;
        } catch (wxutil::CWXError const& e) {
            EXPECT_EQ(std::string(wxutil::toWXString(e.getText()).utf8_str()), c.message);
        }
        // A refused format must not stay in the database.
        EXPECT_EQ(m->GetCount(), 1);
    }
    EXPECT_EQ(m->FindFormat("ANN.1"), m->GetItem(0).get());
    EXPECT_EQ(m->FindFormat("Ann.2"), nullptr);
}

TEST(FormatsDatabase, NextIdAndDelete) {
    zuvo::P<CFormatsManager> m = zuvo::newObj<CFormatsManager>();
    // A fixed user name makes the ids predictable; without one the manager takes a name from the
    // system.
    m->SetUserName("Ann");
    EXPECT_EQ(m->GetNextId(), "Ann.1");
    m->AddFormat(MakeFormat("Ann.1").get());
    m->AddFormat(MakeFormat("ann.2").get());
    // The id "ann.2" counts as taken in spite of its small letter, so the next number is 3.
    EXPECT_EQ(m->GetNextId(), "Ann.3");
    // Same id as a stored format but another object: DeleteFormat goes by the object, so nothing
    // is removed.
    zuvo::P<CDocumentFormat> stranger = MakeFormat("Ann.1");
    m->DeleteFormat(stranger.get());
    EXPECT_EQ(m->GetCount(), 2);
    m->DeleteFormat(m->GetItem(0).get());
    ASSERT_EQ(m->GetCount(), 1);
    // The lowest free number is used again. Counting formats would give 2, and going on from the
    // highest would give 3.
    EXPECT_EQ(m->GetNextId(), "Ann.1");
    // The system's name never leaves the id without a user part.
    zuvo::P<CFormatsManager> system = zuvo::newObj<CFormatsManager>();
    EXPECT_FALSE(system->GetNextId().StartsWith("."));
    // The second call gives number 1 again: asking for an id does not reserve it until a format
    // with it is added.
    EXPECT_TRUE(system->GetNextId().EndsWith(".1"));
}

TEST(FormatsDatabase, DefaultOrStandardFormat) {
    zuvo::P<CFormatsManager> m = zuvo::newObj<CFormatsManager>();
    zuvo::P<CDocumentFormat> letterDefault = MakeFormat("letter", true, true, slv::ItemTypeDisc, wxPAPER_LETTER);
    zuvo::P<CDocumentFormat> temporary = MakeFormat("temp", true);
    temporary->SetTemporary(true);
    zuvo::P<CDocumentFormat> standard = MakeFormat("std", false, true);
    zuvo::P<CDocumentFormat> bookletDefault = MakeFormat("booklet", true, false, slv::ItemTypeBooklet);
    zuvo::P<CDocumentFormat> discDefault = MakeFormat("default", true);
    // The format expected first is added last, so being first in the list cannot explain the
    // result.
    for (auto const& f : {letterDefault, temporary, standard, bookletDefault, discDefault}) m->AddFormat(f.get());
    // The others drop out one by one: the first is on Letter, the second is temporary, the third
    // is only standard, and the booklet does not fit a disc.
    EXPECT_EQ(m->FindDefaultOrStandardFormat(slv::TargetTypeDisc, wxPAPER_A4), discDefault.get());
    m->DeleteFormat(discDefault.get());
    EXPECT_EQ(m->FindDefaultOrStandardFormat(slv::TargetTypeDisc, wxPAPER_A4), standard.get());
    m->DeleteFormat(standard.get());
    // Two defaults on A4 are still there, but one is temporary and the other holds a booklet.
    // Neither is used as a last resort.
    EXPECT_EQ(m->FindDefaultOrStandardFormat(slv::TargetTypeDisc, wxPAPER_A4), nullptr);
    EXPECT_EQ(m->FindDefaultOrStandardFormat(slv::TargetTypeDisc, wxPAPER_LETTER), letterDefault.get());
    EXPECT_EQ(m->FindDefaultOrStandardFormat(slv::TargetTypeDisc, wxPAPER_A5), nullptr);
}

TEST(FormatsDatabase, SuitableFormat) {
    std::vector<slv::ItemType> const disc = {slv::ItemTypeDisc};
    // Runs parallel to the list of item types: one disc, not folded.
    std::vector<bool> const flat = {false};
    zuvo::P<CFormatsManager> m = zuvo::newObj<CFormatsManager>();
    zuvo::P<CDocumentFormat> noId = MakeFormat("x", true);
    // Emptied only after the format is made; it stays a suitable default in every other way, so
    // that the missing id alone can rule it out.
    noId->SetId("");
    zuvo::P<CDocumentFormat> temporary = MakeFormat("temp", true);
    temporary->SetTemporary(true);
    zuvo::P<CDocumentFormat> plain = MakeFormat("plain");
    zuvo::P<CDocumentFormat> standard = MakeFormat("std", false, true);
    zuvo::P<CDocumentFormat> unsuitableDefault = MakeFormat("booklet", true, false, slv::ItemTypeBooklet);
    zuvo::P<CDocumentFormat> suitableDefault = MakeFormat("default", true);
    // A null node is accepted and adds nothing: the six formats counted below are the five added
    // next and the one read from XML.
    m->LoadFromXml(nullptr, false);
    for (auto const& f : {temporary, plain, standard, unsuitableDefault, suitableDefault}) m->AddFormat(f.get());
    // Formats without id come only from files; put one in through the reader.
    wxXmlNode root(wxXML_ELEMENT_NODE, "formats");
    noId->SaveToXml(graphics::AddXmlChild(&root, "format"));
    m->LoadFromXml(&root, false);
    ASSERT_EQ(m->GetCount(), 6);
    // The choice goes by rank, not by position: a suitable default first, then a standard format,
    // then a plain one. Plain and standard stand earlier in the list and still lose.
    EXPECT_EQ(m->FindSuitableFormat(disc, flat), suitableDefault.get());
    m->DeleteFormat(suitableDefault.get());
    // The booklet default is still present; being a default does not help a format that lacks the
    // wanted item.
    EXPECT_EQ(m->FindSuitableFormat(disc, flat), standard.get());
    m->DeleteFormat(standard.get());
    EXPECT_EQ(m->FindSuitableFormat(disc, flat), plain.get());
    m->DeleteFormat(plain.get());
    // Left are the temporary format, the booklet and the one without an id. The first and the last
    // hold a flat disc and are defaults, yet neither is offered.
    EXPECT_EQ(m->FindSuitableFormat(disc, flat), nullptr);
}
