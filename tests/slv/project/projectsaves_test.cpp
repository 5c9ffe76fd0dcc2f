// What a project's save keeps, and what an open keeps of its pictures: a
// failing save (a full disk, a read-only file) keeps the old file, the
// temporaries of interrupted saves go, pictures kept byte for byte through
// saves, those that do not decode or cost too much kept as they were, and
// texts with characters XML cannot hold saved readable.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "ProjectFixtures.h"
#include "graphics/storage/ZipResources.h"
#include "slv/Content.h"
#include "support/build_paths.h"
#include "support/child_run.h"
#include "support/element_pictures.h"
#include "support/file_size_limit.h"
#include "support/picture_files.h"
#include "wxutil/WXString.h"
#include "zuvo/core/Errors.h"

using namespace projecttest;
using slv::CProject;
using slvtest::listFolder;
using slvtest::newFolder;
using slvtest::readFile;
using slvtest::writeFile;

using testsupport::CFileSizeLimit;

namespace {

std::string ErrorOfSave(zuvo::P<CProject> const& project, wxFileName const& file) {
    try {
        project->SaveToFile(file);
    } catch (wxutil::CWXError const& error) {
        return slvtest::utf8(error.getText());
    }
    return "no error";
}

std::string EntryBytes(std::string const& path, std::string const& name) {
    for (auto const& entry : projecttest::ZipEntries(path))
        if (entry.first == name) return entry.second;
    return "missing";
}

// A photograph with fine detail, as a JPEG file.
wxImage Photo(int width, int height) {
    wxImage image(width, height);
    unsigned seed = 7;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            image.SetRGB(x, y, static_cast<unsigned char>(x * 3 + (seed >> 24) % 40),
                         static_cast<unsigned char>(y * 2 + (seed >> 16) % 40), static_cast<unsigned char>(seed >> 8));
        }
    return image;
}

zuvo::P<graphics::CGraphicImage> FirstImage(zuvo::P<CProject> const& project) {
    zuvo::P<graphics::CGraphicDocument> page =
        project->GetDocument(slv::TargetTypeDisc)->GetItem(0)->GetGraphicDocument();
    for (int i = 0; i < page->GetItemCount(); ++i)
        if (auto* image = dynamic_cast<graphics::CGraphicImage*>(page->GetItem(i).get()))
            return zuvo::P<graphics::CGraphicImage>(image);
    return nullptr;
}

} // namespace

TEST(ProjectSaves, ASaveOnAFullDiskStopsWithTheCauseAndKeepsTheOldFile) {
    std::string const folder = newFolder("fulldisk");
    zuvo::P<CProject> project = JewelCaseProject();
    project->GetDocument(slv::TargetTypeJewelCase)->GetItem(0)->GetGraphicDocument()->Add(
        ImageElement(wxBitmap(Photo(400, 300)), 50, 50).get());
    wxFileName const file = FileIn(folder, "big.slvprj");
    project->SaveToFile(file);
    std::string const path = utf8(file.GetFullPath());
    std::string const old = readFile(path);
    ASSERT_GT(old.size(), 40000u);

    project->GetContent()->SetTitle("changed");
    std::string error;
    {
        CFileSizeLimit limit(old.size() / 2);
        error = ErrorOfSave(project, file);
    }
    EXPECT_EQ(error, "Could not write the project to \"" + path +
                         "\": the file would be larger than the disk or the system lets it be (" +
                         std::strerror(EFBIG) + "). Save it on another disk.");
    EXPECT_EQ(readFile(path), old);
    EXPECT_EQ(listFolder(folder), (std::vector<std::string>{"big.slvprj"}));
    EXPECT_EQ(utf8(project->GetFileName()), path);
    // With room again the same project saves.
    project->SaveToFile(file);
    zuvo::P<CProject> back = zuvo::newObj<CProject>();
    back->LoadFromFile(file);
    EXPECT_EQ(utf8(back->GetContent()->GetTitle()), "changed");
}

TEST(ProjectSaves, AReadOnlyFileIsNotReplaced) {
    std::string const folder = newFolder("readonly");
    zuvo::P<CProject> project = JewelCaseProject();
    wxFileName const file = FileIn(folder, "kept.slvprj");
    project->SaveToFile(file);
    std::string const path = utf8(file.GetFullPath());
    std::string const old = readFile(path);
    ::chmod(path.c_str(), 0444);
    project->GetContent()->SetTitle("changed");
    EXPECT_EQ(ErrorOfSave(project, file), "Could not write the project to \"" + path +
                                              "\": you may not write to this file or to its folder (" +
                                              std::strerror(EACCES) + "). Save it under another name, in a folder "
                                              "of yours.");
    EXPECT_THROW(project->ExportToFile(file), wxutil::CWXError);
    ::chmod(path.c_str(), 0644);
    EXPECT_EQ(readFile(path), old);
    EXPECT_EQ(listFolder(folder), (std::vector<std::string>{"kept.slvprj"}));
}

// Whatever the system refuses, the failed save says in the program's words
// what happened, the system's reason beside it, and what the user can do;
// the file there stays as it was.
TEST(ProjectSaves, AFailedSaveSaysWhatHappenedAndWhatTheUserCanDo) {
    struct SCase {
        char const* name;
        // Makes the target fail in the folder; returns its path.
        std::function<std::string(std::string const& folder, zuvo::P<CProject> const& project)> make;
        int error;
        char const* happened;
        char const* remedy;
    } const cases[] = {
        {"a symbolic link that leads to itself",
         [](std::string const& folder, zuvo::P<CProject> const&) {
             std::string const path = folder + "/loop.slvprj";
             EXPECT_EQ(::symlink("loop.slvprj", path.c_str()), 0);
             return path;
         },
         ELOOP, "its name leads through symbolic links that go round in a circle, or through too many of them",
         "Save it under another name"},
        {"a full disk",
         [](std::string const& folder, zuvo::P<CProject> const& project) {
             std::string const path = folder + "/full.slvprj";
             project->SaveToFile(FileIn(folder, "full.slvprj"));
             project->SetFileWriter([](int, char const*, size_t) {
                 errno = ENOSPC;
                 return false;
             });
             return path;
         },
         ENOSPC, "the disk is full", "Free some space on it, or save it on another disk"},
        {"a folder that is gone",
         [](std::string const& folder, zuvo::P<CProject> const&) { return folder + "/gone/p.slvprj"; }, ENOENT,
         "the folder it belongs in is not there", "Save it in a folder that is there"},
        {"a file where its folder would be",
         [](std::string const& folder, zuvo::P<CProject> const&) {
             writeFile(folder + "/plain", "a file, not a folder");
             return folder + "/plain/p.slvprj";
         },
         ENOTDIR, "a part of the way to it is a file, not a folder", "Save it under another name, in another folder"},
        {"a folder of the name",
         [](std::string const& folder, zuvo::P<CProject> const&) {
             std::string const path = folder + "/taken.slvprj";
             EXPECT_EQ(::mkdir(path.c_str(), 0755), 0);
             return path;
         },
         EISDIR, "a folder has that name", "Save it under another name"},
        {"a name longer than the disk takes",
         [](std::string const& folder, zuvo::P<CProject> const&) {
             return folder + "/" + std::string(300, 'n') + ".slvprj";
         },
         ENAMETOOLONG, "its name is longer than the disk allows", "Save it under a shorter name"},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        std::string const folder = newFolder("refused");
        zuvo::P<CProject> project = JewelCaseProject();
        std::string const path = c.make(folder, project);
        std::vector<std::string> const listing = listFolder(folder);
        // What is at the name, if it is a file.
        auto const held = [&path] {
            std::error_code ignored;
            return std::filesystem::is_regular_file(path, ignored) ? readFile(path) : std::string("no file");
        };
        std::string const before = held();
        project->GetContent()->SetTitle("changed");
        std::string const error = ErrorOfSave(project, wxFileName(wxString::FromUTF8(path)));
        EXPECT_EQ(error, "Could not write the project to \"" + path + "\": " + c.happened + " (" +
                             std::strerror(c.error) + "). " + c.remedy + ".");
        EXPECT_EQ(held(), before);
        EXPECT_EQ(listFolder(folder), listing);
    }
}

TEST(ProjectSaves, OpeningRemovesTemporariesOfInterruptedSaves) {
    std::string const folder = newFolder("stale");
    zuvo::P<CProject> project = JewelCaseProject();
    wxFileName const file = FileIn(folder, "p.slvprj");
    project->SaveToFile(file);
    std::string const stale = folder + "/.p.slvprj.5a5a5a5a.tmp";
    writeFile(stale, "PK half");
    struct timeval times[2];
    gettimeofday(&times[0], nullptr);
    times[0].tv_sec -= 600;
    times[1] = times[0];
    ASSERT_EQ(::utimes(stale.c_str(), times), 0);
    zuvo::P<CProject> opened = zuvo::newObj<CProject>();
    opened->LoadFromFile(file);
    EXPECT_EQ(listFolder(folder), (std::vector<std::string>{"p.slvprj"}));
}

TEST(ProjectSaves, TenOpenSaveCyclesKeepEveryPictureByteForByte) {
    std::string const folder = newFolder("cycles");
    std::string const jpeg = ImageBytes(Photo(96, 64), wxBITMAP_TYPE_JPEG);
    zuvo::P<CProject> project = DiscProject(ImageElement(wxBitmap(Photo(96, 64)), 10, 10).get());
    // An opaque picture from a lossless file is stored lossless.
    zuvo::P<graphics::CGraphicImage> scan = ImageElement(Picture(20, 10), 40, 40);
    scan->SetFilename(wxFileName("/pictures/scan.png"));
    project->GetDocument(slv::TargetTypeDisc)->GetItem(0)->GetGraphicDocument()->Add(scan.get());
    wxFileName const file = FileIn(folder, "cycles.slvprj");
    project->SaveToFile(file);
    std::string const path = utf8(file.GetFullPath());
    std::vector<std::pair<std::string, std::string>> const first = projecttest::ZipEntries(path);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].first, "image0.jpg");
    EXPECT_EQ(first[1].first, "image1.png");
    for (int cycle = 0; cycle < 10; ++cycle) {
        zuvo::P<CProject> opened = zuvo::newObj<CProject>();
        opened->LoadFromFile(file);
        ASSERT_TRUE(opened->GetUndecodablePictures().empty());
        opened->SaveToFile(file);
        std::vector<std::pair<std::string, std::string>> const again = projecttest::ZipEntries(path);
        ASSERT_EQ(again.size(), 3u);
        EXPECT_EQ(again[0], first[0]) << "cycle " << cycle;
        EXPECT_EQ(again[1], first[1]) << "cycle " << cycle;
    }
    // New pixels are encoded anew.
    zuvo::P<CProject> opened = zuvo::newObj<CProject>();
    opened->LoadFromFile(file);
    FirstImage(opened)->SetBitmap(Picture(12, 12));
    opened->SaveToFile(file);
    EXPECT_NE(EntryBytes(path, "image0.jpg"), first[0].second);
}

TEST(ProjectSaves, APictureThatDoesNotDecodeIsKeptAndSavedAsItWas) {
    std::string const folder = newFolder("undecodable");
    zuvo::P<graphics::CGraphicImage> image = ImageElement(Picture(10, 10), 10, 10);
    image->SetName("holiday.jpg");
    zuvo::P<CProject> project = DiscProject(image.get());
    wxFileName const file = FileIn(folder, "broken.slvprj");
    project->SaveToFile(file);
    std::string const path = utf8(file.GetFullPath());
    // The picture's entry holds what no decoder takes: a JPEG that claims
    // 9000 × 9000 pixels, above the limit, and then breaks off.
    std::string const broken("\xFF\xD8\xFF\xC0\x00\x11\x08\x23\x28\x23\x28\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01"
                             "garbage",
                             28);
    std::vector<std::pair<std::string, std::string>> entries = projecttest::ZipEntries(path);
    ASSERT_EQ(entries.front().first, "image0.jpg");
    entries.front().second = broken;
    WriteZip(path, entries);

    zuvo::P<CProject> opened = zuvo::newObj<CProject>();
    opened->LoadFromFile(file);
    EXPECT_EQ(opened->GetUndecodablePictures(), (std::vector<wxString>{"\"holiday.jpg\" (image0.jpg)"}));
    zuvo::P<graphics::CGraphicImage> kept = FirstImage(opened);
    ASSERT_TRUE(kept);
    ASSERT_NE(kept->GetPicture(), nullptr);
    EXPECT_FALSE(kept->GetPicture()->Decodes());
    EXPECT_TRUE(kept->IsEmpty());
    opened->SaveToFile(file);
    EXPECT_EQ(EntryBytes(path, "image0.jpg"), broken);
    // Read again: still there, still the same.
    zuvo::P<CProject> again = zuvo::newObj<CProject>();
    again->LoadFromFile(file);
    EXPECT_EQ(again->GetUndecodablePictures().size(), 1u);
    again->SaveToFile(file);
    EXPECT_EQ(EntryBytes(path, "image0.jpg"), broken);
}

// Fifty BMPs of 1024 x 256 of one size and one CRC-32 that differ in a pixel
// each (made by tests/fuzz/make_zip_forms.py): the open inflated every
// earlier picture of that size and checksum for each new one to compare
// them, and the save did again for each pair (50 pictures took 3 s to open,
// 400 took 170 s). Now the content of a picture is told by the digest of
// its bytes, taken as they are read: the open and the save inflate nothing,
// each picture stays its own, and the saved file holds each once, as it was.
TEST(ProjectSaves, PicturesOfOneChecksumThatDifferStayApartWithoutBeingCompared) {
    std::string const folder = newFolder("one-checksum");
    wxFileName const file = RegressionIn(folder, "bmps-of-one-crc-50.slvprj");
    std::vector<std::pair<std::string, std::string>> const stored = ZipEntries(utf8(file.GetFullPath()));
    ASSERT_EQ(stored.size(), 51u);
    unsigned long long const inflated = graphics::CPicture::GetInflations();
    zuvo::P<CProject> project = zuvo::newObj<CProject>();
    project->LoadFromFile(file);
    std::vector<graphics::CGraphicImage*> const images = ImagesOf(*project);
    ASSERT_EQ(images.size(), 50u);
    std::set<graphics::CPicture const*> pictures;
    for (graphics::CGraphicImage* image : images) {
        ASSERT_TRUE(image->GetPicture() && image->GetPicture()->Decodes());
        EXPECT_EQ(image->GetPicture()->GetSize(), wxSize(1024, 256));
        pictures.insert(image->GetPicture().get());
    }
    EXPECT_EQ(pictures.size(), 50u);
    wxFileName const saved = FileIn(folder, "saved.slvprj");
    project->SaveToFile(saved);
    EXPECT_EQ(graphics::CPicture::GetInflations(), inflated);
    // The pixel that tells picture n apart: the n-th of the bottom row.
    for (int n : {0, 49}) {
        wxImage const whole = images[static_cast<size_t>(n)]->GetPicture()->GetWhole();
        ASSERT_TRUE(whole.IsOk());
        EXPECT_EQ(whole.GetBlue(n, 255), 0x20 + n);
        EXPECT_EQ(whole.GetBlue(n + 1, 255), 0);
    }
    std::vector<std::pair<std::string, std::string>> const written = ZipEntries(utf8(saved.GetFullPath()));
    ASSERT_EQ(written.size(), stored.size());
    for (size_t i = 0; i + 1 < written.size(); ++i) {
        SCOPED_TRACE(written[i].first);
        EXPECT_EQ(written[i].first, stored[i].first);
        EXPECT_TRUE(written[i].second == stored[i].second);
    }
}

// Pictures whose decoders took minutes or most of a gigabyte (a project of
// 663 bytes held 8192 x 8192 pixels in 1,000 scans without data and opened in
// seconds): the project opens in a child within the processor time and memory
// a refusal takes, the picture kept as it was and named as not decoded.
TEST(ProjectSaves, CostlyPicturesAreKeptUndecodedInLittleTimeAndMemory) {
    std::string const folder = newFolder("costly");
    zuvo::P<graphics::CGraphicImage> image = ImageElement(Picture(10, 10), 10, 10);
    image->SetName("holiday.jpg");
    zuvo::P<CProject> project = DiscProject(image.get());
    wxFileName const file = FileIn(folder, "costly.slvprj");
    project->SaveToFile(file);
    std::string const path = utf8(file.GetFullPath());
    std::vector<std::pair<std::string, std::string>> entries = projecttest::ZipEntries(path);
    ASSERT_EQ(entries.front().first, "image0.jpg");
    std::vector<picturetest::SNamedBytes> pictures = {
        {"1000 scans over 8192 x 8192", picturetest::JpegOfEmptyScans(8192, 8192, 3, true, 1000)}};
    for (picturetest::SNamedBytes const& costly : picturetest::CostlyPictures())
        if (wxFileName(costly.name).GetExt() == "jpg") pictures.push_back(costly);
    for (picturetest::SNamedBytes const& picture : pictures) {
        SCOPED_TRACE(picture.name);
        entries.front().second = picture.bytes;
        WriteZip(path, entries);
        childtest::SChildRun const run = childtest::RunInChild([&file] {
            zuvo::P<CProject> opened = zuvo::newObj<CProject>();
            try {
                opened->LoadFromFile(file);
            } catch (...) {
                return 2;
            }
            return opened->GetUndecodablePictures() == std::vector<wxString>{"\"holiday.jpg\" (image0.jpg)"} ? 0 : 1;
        });
        EXPECT_EQ(0, run.status) << "-1: ended by a signal, 1: decoded, 2: not opened";
        EXPECT_LT(run.cpuMillis, 3000);
        EXPECT_LT(run.growthKiB, 32 * 1024);
    }
}

// Projects of a few hundred bytes whose picture is a 16 x 16 BMP of runs past
// every edge, with a header that wxWidgets 3.2 read as 40 bytes whatever it
// said (16, 39) or a table it took as 17 colours for indices of 4 bits: its
// decoder wrote past the picture's buffer and File > Open ended the program.
// Made by tests/fuzz/make_regressions.py. Each opens in a child within the
// processor time and memory of a small project; a picture the reader refuses
// is kept and named as not decoded.
TEST(ProjectSaves, BmpsWxWidgetsWrotePastItsBufferOpenInLittleTimeAndMemory) {
    std::string const folder = newFolder("bmp-runs");
    struct {
        char const* name;
        bool decoded;
    } const cases[] = {
        // A 16-byte header has no compression: 4-bit rows.
        {"bmp-runs-of-4-bits-header-16.slvprj", true},
        {"bmp-runs-of-4-bits-17-colours.slvprj", true},
        {"bmp-runs-of-8-bits-header-39.slvprj", false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        std::string const bytes =
            readFile(buildpaths::sourceDir() + "/tests/fuzz/regressions/project/" + c.name);
        ASSERT_LT(bytes.size(), 2500u);
        wxFileName const file = FileIn(folder, c.name);
        writeFile(utf8(file.GetFullPath()), bytes);
        childtest::SChildRun const run = childtest::RunInChild(
            [&file, &c] {
                zuvo::P<CProject> opened = zuvo::newObj<CProject>();
                try {
                    opened->LoadFromFile(file);
                } catch (...) {
                    return 2;
                }
                zuvo::P<graphics::CGraphicImage> image = FirstImage(opened);
                if (!image) return 3;
                std::unique_ptr<wxBitmap> const bitmap = picturetest::BitmapOf(image);
                bool const decoded = bitmap != nullptr && bitmap->GetWidth() == 16 && bitmap->GetHeight() == 16;
                std::vector<wxString> const named = opened->GetUndecodablePictures();
                if (c.decoded) return decoded && named.empty() ? 0 : 1;
                return !decoded && named == std::vector<wxString>{"\"holiday.bmp\" (image0.bmp)"} ? 0 : 1;
            },
            10);
        EXPECT_EQ(0, run.status) << "-1: ended by a signal, 1: decoded otherwise, 2: not opened, 3: no image";
        EXPECT_LT(run.cpuMillis, 3000);
        EXPECT_LT(run.growthKiB, 32 * 1024);
    }
}

TEST(ProjectSaves, TextsWithCharactersXmlCannotHoldStillMakeAReadableFile) {
    std::string const folder = newFolder("xmlchars");
    // As a CD-Text pack or a CD database answer may bring them.
    wxString const odd = wxString::FromUTF8("A\x01" "B\x1f") + wxUniChar(0xFFFF) + wxUniChar(0xFFFE) + "C\tD";
    zuvo::P<graphics::CGraphicText> text = TextElement(wxString("x") + wxUniChar(0xFFFF) + "y\x02z", 10, 10);
    text->SetName(odd);
    zuvo::P<CProject> project = DiscProject(text.get());
    project->GetContent()->SetTitle(odd);
    project->GetContent()->SetSubtitle(odd);
    zuvo::P<slv::CContentItem> track = zuvo::newObj<slv::CContentItem>();
    track->SetTitle(odd);
    track->SetPerformer(odd);
    project->GetContent()->AddItem(track.get());
    wxFileName const file = FileIn(folder, "odd.slvprj");
    project->SaveToFile(file);

    zuvo::P<CProject> opened = zuvo::newObj<CProject>();
    ASSERT_NO_THROW(opened->LoadFromFile(file));
    EXPECT_EQ(utf8(opened->GetContent()->GetTitle()), "ABC\tD");
    EXPECT_EQ(utf8(opened->GetContent()->GetSubtitle()), "ABC\tD");
    ASSERT_EQ(opened->GetContent()->GetItemCount(), 1);
    EXPECT_EQ(utf8(opened->GetContent()->GetItem(0)->GetTitle()), "ABC\tD");
    EXPECT_EQ(utf8(opened->GetContent()->GetItem(0)->GetPerformer()), "ABC\tD");
    zuvo::P<graphics::CGraphicDocument> page =
        opened->GetDocument(slv::TargetTypeDisc)->GetItem(0)->GetGraphicDocument();
    ASSERT_EQ(page->GetItemCount(), 1);
    auto* back = dynamic_cast<graphics::CGraphicText*>(page->GetItem(0).get());
    ASSERT_NE(back, nullptr);
    // The rich text keeps every character it can hold, the symbol included.
    EXPECT_EQ(utf8(back->GetRawText()), "xy\x02z");
    EXPECT_EQ(utf8(back->CGraphicElement::GetName()), "ABC\tD");
}
