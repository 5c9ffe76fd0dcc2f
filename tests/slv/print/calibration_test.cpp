// The printer calibration store: its file, the lookup of records and where
// it reads from and saves to.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>
#include <wx/xml/xml.h>

#include "slv/print/PrinterManager.h"
#include "slv/support.h"

using slv::CPrinterInfo;
using slv::CPrinterManager;
using slvtest::newFolder;
using slvtest::readFile;
using slvtest::utf8;
using slvtest::writeFile;

namespace {

// Tests build records with Info, add them to stores of their own and save or load these as XML in
// folders from newFolder. A saved file is read back both by Python's XML parser, which shows the
// attributes as they stand in the file, and by a second CPrinterManager. Outside the first test
// the shared store behind CPrinterManager::Get is left alone, so tests do not see each other's
// records. Init takes the data folder first and the user's folder second, and SaveToFile without a
// path needs it called before.
zuvo::P<CPrinterInfo> Info(wxString const& name, wxPaperSize paper, int orientation, double x = 0, double y = 0,
                           bool show = false) {
    zuvo::P<CPrinterInfo> info = zuvo::newObj<CPrinterInfo>();
    info->SetName(name);
    info->SetPaperID(paper);
    info->SetOrientation(orientation);
    info->SetCorrectionX(x);
    info->SetCorrectionY(y);
    info->SetShowCorrectionDialogBeforePrint(show);
    return info;
}

wxFileName Folder(std::string const& path) {
    return wxFileName::DirName(wxString::FromUTF8(path));
}

// The argument reaches the script as sys.argv[1]. A failing script is recorded with its error text
// but its output is still returned, so callers must check what they got before indexing into it.
std::string Python(std::string const& script, std::string const& arg) {
    chftest::ProgramResult const result =
        chftest::runProgram({"python3", "-c", script, arg}, packtest::scratchFolder());
    EXPECT_EQ(result.status, 0) << result.err;
    return result.out;
}

// Prints one line for the root, then two for each child: its attribute names and their values.
// Three records therefore give 1 + 3 * 2 = 7 lines.
std::string const Records = R"(
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
print(root.tag, ",".join(root.attrib.keys()), root.get("version"), len(root))
for r in root:
    print(r.tag, ",".join(r.attrib.keys()))
    print(" ".join(r.attrib.values()))
)";

} // namespace

TEST(PrinterCalibration, NewRecordAndSingleton) {
    CPrinterInfo info;
    EXPECT_EQ(info.GetName(), wxString());
    // 0 is neither wxPORTRAIT nor wxLANDSCAPE; the next test shows how such a record is saved and
    // read.
    EXPECT_EQ(info.GetOrientation(), 0);
    EXPECT_EQ(info.GetPaperID(), wxPAPER_A4);
    EXPECT_EQ(info.GetCorrectionX(), 0.0);
    EXPECT_EQ(info.GetCorrectionY(), 0.0);
    EXPECT_FALSE(info.GetShowCorrectionDialogBeforePrint());
    CPrinterManager* store = CPrinterManager::Get();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(CPrinterManager::Get(), store);
}

// The three records cover a full one with the dialog flag set, one with a non-ASCII name and no
// corrections, and one whose orientation was never chosen.
TEST(PrinterCalibration, FileHoldsOneElementPerRecord) {
    zuvo::P<CPrinterManager> store = zuvo::newObj<CPrinterManager>();
    store->AddInfo(Info("Office Laser", wxPAPER_A4, wxPORTRAIT, 0.75, -1.5, true).get());
    store->AddInfo(Info("Photo \u00e9", wxPAPER_LETTER, wxLANDSCAPE).get());
    store->AddInfo(Info("Fresh", wxPAPER_A5, 0).get());
    std::string const folder = newFolder("calibration");
    wxFileName const file(wxString::FromUTF8(folder), "printers.xml");
    // Numbers keep "." whatever the locale.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
    // The result is kept until the locale is back: the locale belongs to the whole process, and a
    // failing ASSERT leaves the test at once.
    bool const saved = store->SaveToFile(file);
    std::setlocale(LC_NUMERIC, "C");
    ASSERT_TRUE(saved);
    std::string const path = utf8(file.GetFullPath());
    slvtest::expectXmllintReads(path);
    std::vector<std::string> lines;
    std::string const out = Python(Records, path);
    // Relies on the newline that print puts after each line: find then hits every time, and the
    // loop ends with at equal to out.size().
    for (size_t at = 0, end; at < out.size(); at = end + 1) {
        end = out.find('\n', at);
        lines.push_back(out.substr(at, end - at));
    }
    ASSERT_EQ(lines.size(), 7u) << out;
    EXPECT_EQ(lines[0], "printer version 2 3");
    // The file has correction-y before correction-x, the reverse of Info's parameters, so x 0.75
    // and y -1.5 appear as "-1.5 0.75". The dialog attribute follows only when the flag is true.
    std::string const keys = "printer name,wx-format,orientation,correction-y,correction-x";
    EXPECT_EQ(lines[1], keys + ",show-correction-dialog-before-print");
    EXPECT_EQ(lines[2], "Office Laser " + std::to_string(wxPAPER_A4) + " Portrait -1.5 0.75 true");
    EXPECT_EQ(lines[3], keys);
    EXPECT_EQ(lines[4], "Photo \u00e9 " + std::to_string(wxPAPER_LETTER) + " Landscape 0 0");
    EXPECT_EQ(lines[5], keys);
    EXPECT_EQ(lines[6], "Fresh " + std::to_string(wxPAPER_A5) + " unknown 0 0");
    // One blank per level.
    std::string const text = readFile(path);
    // Equal positions mean that the root element starts on the line directly after the XML
    // declaration, with nothing between them.
    EXPECT_EQ(text.find("\n<printer version=\"2\">\n <printer name=\"Office Laser\""), text.find("?>") + 2) << text;

    zuvo::P<CPrinterManager> read = zuvo::newObj<CPrinterManager>();
    ASSERT_TRUE(read->LoadFromFile(file));
    ASSERT_EQ(read->GetCount(), 3);
    zuvo::P<CPrinterInfo> first = read->GetInfo(0);
    EXPECT_EQ(utf8(first->GetName()), "Office Laser");
    EXPECT_EQ(first->GetPaperID(), wxPAPER_A4);
    EXPECT_EQ(first->GetOrientation(), wxPORTRAIT);
    EXPECT_DOUBLE_EQ(first->GetCorrectionX(), 0.75);
    EXPECT_DOUBLE_EQ(first->GetCorrectionY(), -1.5);
    EXPECT_TRUE(first->GetShowCorrectionDialogBeforePrint());
    // The second record was saved without the attribute, and its absence reads as false.
    EXPECT_FALSE(read->GetInfo(1)->GetShowCorrectionDialogBeforePrint());
    EXPECT_EQ(read->GetInfo(1)->GetOrientation(), wxLANDSCAPE);
    // "unknown" reads as landscape.
    EXPECT_EQ(read->GetInfo(2)->GetOrientation(), wxLANDSCAPE);
    // With three records the valid indexes are 0 to 2; an index equal to the count gives an empty
    // pointer.
    EXPECT_FALSE(read->GetInfo(3));
}

TEST(PrinterCalibration, LookupIgnoresOnlyTheNamesCase) {
    zuvo::P<CPrinterManager> store = zuvo::newObj<CPrinterManager>();
    EXPECT_FALSE(store->FindPrinterInfo("Any", wxPAPER_A4, wxPORTRAIT));
    // Kept in a variable so that the lookup can be compared by address: the store must hand out
    // the very object it was given, not a copy.
    zuvo::P<CPrinterInfo> laser = Info("Office Laser", wxPAPER_A4, wxPORTRAIT, 1);
    store->AddInfo(laser.get());
    store->AddInfo(Info("Office Laser", wxPAPER_LETTER, wxPORTRAIT, 2).get());
    // Equal to the first record but for case, so both match the lookup below; the one added first
    // wins, and the correction of 3 does not come up.
    store->AddInfo(Info("office laser", wxPAPER_A4, wxPORTRAIT, 3).get());
    EXPECT_EQ(store->FindPrinterInfo("office laser", wxPAPER_A4, wxPORTRAIT).get(), laser.get());
    EXPECT_EQ(store->FindPrinterInfo("OFFICE LASER", wxPAPER_LETTER, wxPORTRAIT)->GetCorrectionX(), 2);
    EXPECT_FALSE(store->FindPrinterInfo("Office Laser", wxPAPER_A4, wxLANDSCAPE));
    EXPECT_FALSE(store->FindPrinterInfo("Office Laser", wxPAPER_A5, wxPORTRAIT));
    // The name must match as a whole; a leading part of it finds nothing.
    EXPECT_FALSE(store->FindPrinterInfo("Office", wxPAPER_A4, wxPORTRAIT));
}

TEST(PrinterCalibration, HandWrittenFiles) {
    std::string const folder = newFolder("handwritten");
    std::string const path = folder + "/printers.xml";
    // Reading goes by attributes, not by element names or the version: the root is "printers", one
    // child is "device", and a comment and loose text stand between the records. Attribute values
    // vary in case, and one number uses a decimal comma.
    writeFile(path, "<?xml version=\"1.0\"?>\n<printers version=\"7\"><!-- a comment -->\n"
                    "<device name=\"Ink\" wx-format=\"3\" orientation=\"PORTRAIT\" correction-x=\"1,5\" "
                    "show-correction-dialog-before-print=\"TRUE\"/>\n"
                    "<printer name=\"ink\" wx-format=\"3\" orientation=\"portrait\" correction-x=\"-4\"/>\n"
                    "<printer name=\"Bare\"/>text</printers>\n");
    zuvo::P<CPrinterManager> store = zuvo::newObj<CPrinterManager>();
    ASSERT_TRUE(store->LoadFromFile(wxFileName(wxString::FromUTF8(path))));
    ASSERT_EQ(store->GetCount(), 3);
    zuvo::P<CPrinterInfo> found = store->FindPrinterInfo("INK", wxPAPER_A4, wxPORTRAIT);
    ASSERT_TRUE(found);
    // The first and second records share name, paper and orientation apart from case; the earlier
    // one is returned, with "1,5" read as 1.5.
    EXPECT_EQ(found.get(), store->GetInfo(0).get());
    EXPECT_DOUBLE_EQ(found->GetCorrectionX(), 1.5);
    EXPECT_TRUE(found->GetShowCorrectionDialogBeforePrint());
    // Missing attributes fall back to A4 and zero corrections, but the orientation becomes
    // landscape, unlike the 0 of a newly made record.
    zuvo::P<CPrinterInfo> bare = store->GetInfo(2);
    EXPECT_EQ(bare->GetOrientation(), wxLANDSCAPE);
    EXPECT_EQ(bare->GetPaperID(), wxPAPER_A4);
    EXPECT_EQ(bare->GetCorrectionY(), 0.0);

    // Cut off inside a tag, so the XML parser rejects the whole file and no partial record may
    // remain.
    writeFile(path, "<printer version=\"2\"><printer name=\"x\"");
    zuvo::P<CPrinterManager> broken = zuvo::newObj<CPrinterManager>();
    EXPECT_FALSE(broken->LoadFromFile(wxFileName(wxString::FromUTF8(path))));
    EXPECT_EQ(broken->GetCount(), 0);
    // Both folders are the same here, so the user's file and the seed are the same broken one;
    // Init must come through with an empty store.
    broken->Init(Folder(folder), Folder(folder));
    EXPECT_EQ(broken->GetCount(), 0);
}

TEST(PrinterCalibration, UserFileFirstSeedOtherwiseSavesToTheUser) {
    std::string const data = newFolder("data");
    std::string const user = newFolder("user");
    std::string const seed = "<printer version=\"2\"><printer name=\"Seeded\" wx-format=\"9\" "
                             "orientation=\"Portrait\" correction-y=\"2\" correction-x=\"1\"/></printer>\n";
    writeFile(data + "/printers.xml", seed);

    zuvo::P<CPrinterManager> store = zuvo::newObj<CPrinterManager>();
    // Before Init the store knows no file to save to.
    EXPECT_FALSE(store->SaveToFile());
    store->Init(Folder(data), Folder(user));
    ASSERT_EQ(store->GetCount(), 1);
    // The records came from the data folder, yet the store already points at the user's file,
    // which keeps the seed untouched by the save below.
    EXPECT_EQ(utf8(store->GetFile().GetFullPath()), user + "/printers.xml");
    store->AddInfo(Info("Added", wxPAPER_A4, wxLANDSCAPE, -1.5).get());
    ASSERT_TRUE(store->SaveToFile());
    EXPECT_EQ(readFile(data + "/printers.xml"), seed);
    // Exactly one file: the save leaves no helper file beside it.
    EXPECT_EQ(slvtest::listFolder(user), std::vector<std::string>{"printers.xml"});

    // The user's own file wins over the seed.
    zuvo::P<CPrinterManager> again = zuvo::newObj<CPrinterManager>();
    again->Init(Folder(data), Folder(user));
    // Two records can only be the user's file: the seed alone would give 1, and both files merged
    // 3.
    ASSERT_EQ(again->GetCount(), 2);
    EXPECT_EQ(utf8(again->GetInfo(1)->GetName()), "Added");
    EXPECT_DOUBLE_EQ(again->GetInfo(1)->GetCorrectionX(), -1.5);

    // Neither file: an empty store that saves a new user file.
    std::string const other = newFolder("user-empty");
    zuvo::P<CPrinterManager> empty = zuvo::newObj<CPrinterManager>();
    empty->Init(Folder(newFolder("no-data")), Folder(other));
    EXPECT_EQ(empty->GetCount(), 0);
    EXPECT_TRUE(empty->SaveToFile());
    slvtest::expectXmllintReads(other + "/printers.xml");
}

TEST(PrinterCalibration, AnUnwritableFolderAnswersFalse) {
    std::string const folder = newFolder("unwritable");
    // A plain file used as the user folder makes the save fail with ENOTDIR even for root, whom
    // permission bits would not stop.
    writeFile(folder + "/plain", "a file, not a folder");
    zuvo::P<CPrinterManager> store = zuvo::newObj<CPrinterManager>();
    // Added before Init, which finds no printers.xml in either place and must leave the record in
    // memory, as must the failed save.
    store->AddInfo(Info("Kept", wxPAPER_A4, wxPORTRAIT).get());
    store->Init(Folder(folder), Folder(folder + "/plain"));
    int error = 0;
    EXPECT_FALSE(store->SaveToFile(&error));
    EXPECT_EQ(error, ENOTDIR);
    // What the print tells the user: the program keeps the file there.
    EXPECT_EQ(utf8(store->SaveFailureText(error)),
              "Could not save the printer adjustment to \"" + folder +
                  "/plain/printers.xml\": a part of the way to it is a file, not a folder (" +
                  std::strerror(ENOTDIR) + "). Move that file away, then try again.");
    EXPECT_EQ(store->GetCount(), 1);
    // Root may write into a folder of mode 0555, so this part runs only for other users. The mode
    // is restored afterwards so that the folder can be cleaned up.
    if (::geteuid() != 0) {
        std::string const locked = newFolder("locked");
        ::chmod(locked.c_str(), 0555);
        EXPECT_FALSE(store->SaveToFile(wxFileName(wxString::FromUTF8(locked), "printers.xml")));
        ::chmod(locked.c_str(), 0755);
    }
    EXPECT_EQ(slvtest::listFolder(folder), std::vector<std::string>{"plain"});
}
