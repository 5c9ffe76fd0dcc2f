// The file sources of the image acquisition dialog: the wildcard and the
// remembered folder, pictures above the pixel limit, and picked files that are
// hostile, damaged or of every kind.
#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/xrc/xmlres.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "AcquireFixtures.h"
#include "EditorFixtures.h"
#include "graphics/elements/GraphicImage.h"
#include "graphics/pictures/Picture.h"
#include "slv/App.h"
#include "slv/acquire/AcquireImageDialog.h"
#include "support/build_paths.h"
#include "support/child_run.h"
#include "support/picture_files.h"

using editortest::CDialogAnswers;
using slv::CAcquireImageDialog;
using acquiretest::Plain;
using acquiretest::Scratch;

// Clicks the file button twice through a hook that picks a file outside the remembered folder,
// then loads files directly. The picks must leave the starting folder alone, and a failed load
// must leave the picture alone.
TEST(Sources, WildcardAndRememberedFolderEveryTime) {
    EXPECT_EQ(CAcquireImageDialog::GetFileWildcard(),
              "All valid formats (*.png,*.jpg,*.bmp,*.gif,*.tif)|*.png;*.jpg;*.bmp;*.gif;*.tif|All files (*.*)|*.*");
    // The trailing slash matters: the folder is compared further down with the full path of a
    // wxFileName::DirName, which ends in a separator.
    std::string const folder = editortest::ScratchFolder() + "/images/";
    // With -p the command also succeeds when the folder is already there.
    std::system(("mkdir -p " + folder).c_str());
    slv::CApp::getGlobalInstance()->SetDefaultPath(graphics::PathTypeLoadImages,
                                                   wxFileName::DirName(wxString::FromUTF8(folder)));
    // The picture lies one level above the remembered folder, so a dialog that took over the
    // folder of the last pick would open the second time in a different place.
    std::string const picture = editortest::ScratchFolder() + "/elsewhere.png";
    Plain(30, 20, *wxRED).SaveFile(wxString::FromUTF8(picture), wxBITMAP_TYPE_PNG);
    auto* dialog = new CAcquireImageDialog(nullptr, nullptr);
    CDialogAnswers answers;
    std::vector<wxString> folders;
    // The hook calls this instead of showing the dialog. The folder is noted before SetPath,
    // because setting a path can change the directory the dialog reports.
    answers.answer = [&](wxDialog* d) {
        auto* files = dynamic_cast<wxFileDialog*>(d);
        // Any dialog that is not a file chooser, such as an error box, is just confirmed, so it
        // adds no entry to folders.
        if (files == nullptr) return wxID_OK;
        folders.push_back(files->GetDirectory());
        EXPECT_EQ(files->GetWildcard(), CAcquireImageDialog::GetFileWildcard());
        files->SetPath(wxString::FromUTF8(picture));
        return wxID_OK;
    };
    wxCommandEvent click(wxEVT_BUTTON, XRCID("FromFileButton"));
    dialog->GetEventHandler()->ProcessEvent(click);
    // The same event is processed a second time to open a second chooser; its starting folder is
    // what shows whether the first pick changed the remembered one.
    dialog->GetEventHandler()->ProcessEvent(click);
    EXPECT_TRUE(dialog->LoadImageFile(wxString::FromUTF8(picture)));
    ASSERT_NE(dialog->GetAcquiredBitmap(), nullptr);
    EXPECT_EQ(dialog->GetAcquiredBitmap()->GetSize(), wxSize(30, 20));
    // Two clicks give two entries. The direct LoadImageFile call adds none, since it takes its
    // path as an argument.
    ASSERT_EQ(folders.size(), 2u);
    // Passing the directory through DirName evens out whether the dialog reports it with a
    // trailing separator or without one.
    EXPECT_EQ(wxFileName::DirName(folders[0]).GetFullPath(), wxString::FromUTF8(folder));
    EXPECT_EQ(folders[1], folders[0]);

    // A file that is no picture changes nothing and says so.
    std::string const broken = editortest::ScratchFolder() + "/broken.png";
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the load reads them.
    std::ofstream(broken) << "not a picture";
    answers.answer = [&](wxDialog* d) {
        if (auto* files = dynamic_cast<wxFileDialog*>(d)) files->SetPath(wxString::FromUTF8(broken));
        return wxID_OK;
    };
    wxBitmap* kept = dialog->GetAcquiredBitmap();
    // The two choosers above also left a title and an empty message each. Clearing them makes the
    // count below cover the failed load alone.
    answers.titles.clear();
    answers.messages.clear();
    EXPECT_FALSE(dialog->LoadImageFile(wxString::FromUTF8(broken)));
    EXPECT_EQ(dialog->GetAcquiredBitmap(), kept);
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.titles[0], "Error");
    EXPECT_EQ(answers.messages[0], "Image could not be loaded from the given location.");
    dialog->Destroy();
}

TEST(Sources, PicturesAboveTheLimitAreRefusedNamingIt) {
    // 8193 × 8192 pixels: one row more than 2^26 allows.
    std::string const picture = editortest::ScratchFolder() + "/panorama.png";
    {
        // The image holds three bytes per pixel, about 201 MB. The block around it frees that
        // before the dialog reads the file.
        wxImage huge(8193, 8192);
        ASSERT_TRUE(huge.SaveFile(wxString::FromUTF8(picture), wxBITMAP_TYPE_PNG));
    }
    auto* dialog = new CAcquireImageDialog(nullptr, nullptr);
    dialog->SetBitmap(Plain(30, 20), false);
    wxBitmap* kept = dialog->GetAcquiredBitmap();
    CDialogAnswers answers;
    // No answer function is set, so the hook answers the error box with wxID_CANCEL and still
    // notes its title and text.
    EXPECT_FALSE(dialog->LoadImageFile(wxString::FromUTF8(picture)));
    EXPECT_EQ(dialog->GetAcquiredBitmap(), kept);
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.titles[0], "Error");
    EXPECT_EQ(answers.messages[0], wxString::FromUTF8("The picture has 8193 \u00d7 8192 pixels. A picture may have at "
                                                      "most 67108864 pixels (for example 8192 \u00d7 8192); it was not "
                                                      "taken in."));
    // At the limit it is taken.
    EXPECT_FALSE(graphics::IsPictureTooLarge(8192, 8192));
    // 8193 * 8192 is 67117056, which is 8192 pixels over the limit of 67108864.
    EXPECT_TRUE(graphics::IsPictureTooLarge(8193, 8192));
    // The product is 4900000000, more than a 32-bit int can hold, and the picture must still count
    // as too large.
    EXPECT_TRUE(graphics::IsPictureTooLarge(70000, 70000));
    dialog->Destroy();
    std::remove(picture.c_str());
}

TEST(Sources, APickedPngWithAChunkPastItsBytesIsRefusedWithoutItsMemory) {
    std::string const good = editortest::ScratchFolder() + "/picked.png";
    ASSERT_TRUE(Plain(12, 7, *wxBLUE).SaveFile(wxString::FromUTF8(good), wxBITMAP_TYPE_PNG));
    // A PNG starts with an 8-byte signature and a 25-byte IHDR chunk, 33 bytes together. Taking
    // them from a valid file gives the damaged one a correct start, so the refusal has to come
    // from what follows.
    std::string header(33, '\0');
    std::ifstream(good, std::ios::binary).read(&header[0], 33);
    // libpng's own test file beside it: a chunk declaring 1 GiB after the
    // header with four bytes of it, then IEND.
    std::string const huge = editortest::ScratchFolder() + "/picked-huge.png";
    // The lengths are given explicitly because the literals contain zero bytes, at which a plain C
    // string would end.
    std::ofstream(huge, std::ios::binary) << header << std::string("\x40\0\0\0tEXt\0\0\0\0", 12)
                                          << std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    auto* dialog = new CAcquireImageDialog(nullptr, nullptr);
    dialog->SetBitmap(Plain(30, 20), false);
    wxBitmap* kept = dialog->GetAcquiredBitmap();
    CDialogAnswers answers;
    // In a child: refused, and its peak memory grows by less than 32 MiB.
    childtest::SChildRun const run =
        childtest::RunInChild([&] { return dialog->LoadImageFile(wxString::FromUTF8(huge)) ? 1 : 0; });
    EXPECT_EQ(0, run.status) << "1: loaded";
    // The growth is counted in KiB, so the bound is 32 MiB. Filling a buffer of the declared 1 GiB
    // would add 1048576 KiB.
    EXPECT_LT(run.growthKiB, 32 * 1024);
    // Here: the current picture stays and the user is told.
    EXPECT_FALSE(dialog->LoadImageFile(wxString::FromUTF8(huge)));
    EXPECT_EQ(dialog->GetAcquiredBitmap(), kept);
    // The load in the child also raises a message, but that is noted in the child's own memory, so
    // one entry is left here.
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0], "Image could not be loaded from the given location.");
    // The picture it was made from is taken.
    EXPECT_TRUE(dialog->LoadImageFile(wxString::FromUTF8(good)));
    ASSERT_NE(dialog->GetAcquiredBitmap(), nullptr);
    EXPECT_EQ(dialog->GetAcquiredBitmap()->GetSize(), wxSize(12, 7));
    // The count is still one, so the successful load raised no dialog.
    EXPECT_EQ(answers.messages.size(), 1u);
    dialog->Destroy();
}

namespace {

// A hostile file and the message that refuses it.
struct SHostileFile {
    std::string path;
    // Compared as a whole text, so a file refused for the wrong reason fails the test too.
    wxString message;
};

// The files that are no picture or declare gigabytes, and files that are no
// regular files, written to the scratch folder.
std::vector<SHostileFile> HostileFiles() {
    wxString const notLoaded = "Image could not be loaded from the given location.";
    std::vector<SHostileFile> files;
    for (picturetest::SNamedBytes const& file : picturetest::NonPictures()) {
        // EXPECT is used rather than ASSERT because the ASSERT macros return without a value,
        // which a function returning a vector cannot do.
        EXPECT_TRUE(picturetest::WriteFile(Scratch(file.name), file.bytes));
        files.push_back({Scratch(file.name), notLoaded});
    }
    EXPECT_TRUE(picturetest::WriteFile(Scratch("claims.jpg"), picturetest::JpegClaiming(20000, 20000)));
    // The message must name the declared size: 20000 * 20000 is 400000000 pixels, far over the
    // limit of 67108864.
    files.push_back({Scratch("claims.jpg"), graphics::PictureTooLargeText(20000, 20000)});
    EXPECT_TRUE(picturetest::WriteFile(Scratch("claims.gif"), picturetest::GifClaiming(16384, 16384)));
    // 16384 * 16384 is 268435456 pixels, four times the limit.
    files.push_back({Scratch("claims.gif"), graphics::PictureTooLargeText(16384, 16384)});
    for (picturetest::SNamedBytes const& costly : picturetest::CostlyPictures()) {
        EXPECT_TRUE(picturetest::WriteFile(Scratch(costly.name), costly.bytes));
        files.push_back({Scratch(costly.name), notLoaded});
    }
    // 200 MB of zeros that take no room.
    EXPECT_TRUE(picturetest::WriteSparse(Scratch("large.png"), "", 200LL << 20));
    files.push_back({Scratch("large.png"), notLoaded});
    // A device whose reads never reach an end, so reading until end of file would not finish.
    files.push_back({"/dev/zero", notLoaded});
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here.
    EXPECT_TRUE(picturetest::MakeFifo(Scratch("fifo.png")));
    files.push_back({Scratch("fifo.png"), notLoaded});
    return files;
}

} // namespace

TEST(Sources, HostileFilesAreRefusedPromptlyInLittleMemoryAndSaySo) {
    picturetest::InstallHandlers();
    auto* dialog = new CAcquireImageDialog(nullptr, nullptr);
    dialog->SetBitmap(Plain(30, 20), false);
    wxBitmap* kept = dialog->GetAcquiredBitmap();
    for (SHostileFile const& file : HostileFiles()) {
        SCOPED_TRACE(file.path);
        // In a child that a minute ends: its peak memory grows by less than
        // 32 MiB.
        childtest::SChildRun const run = childtest::RunInChild([&] {
            // SIGALRM ends the child if a load hangs. A load blocked on the FIFO uses no processor
            // time, so the CPU bound below would not notice it.
            alarm(60);
            // Created inside the child for each file, so the list starts empty and a count of one
            // belongs to this file.
            CDialogAnswers answers;
            if (dialog->LoadImageFile(wxString::FromUTF8(file.path))) return 1;
            if (dialog->GetAcquiredBitmap() != kept) return 2;
            // The count is tested first, so messages[0] is read only when it exists.
            if (answers.messages.size() != 1 || answers.messages[0] != file.message) return 3;
            return 0;
        });
        EXPECT_EQ(0, run.status) << "-1: ended by a signal, 1: loaded, 2: picture changed, 3: not the message";
        EXPECT_LT(run.cpuMillis, 2000);
        EXPECT_LT(run.growthKiB, 32 * 1024);
    }
    dialog->Destroy();
}

TEST(Sources, PicturesOfEveryKindLoadWhateverTheirName) {
    struct {
        char const* name;
        wxBitmapType type;
    } const kinds[] = {{"kind.png", wxBITMAP_TYPE_PNG}, {"kind.jpg", wxBITMAP_TYPE_JPEG},
                       {"kind.gif", wxBITMAP_TYPE_GIF}, {"kind.bmp", wxBITMAP_TYPE_BMP},
                       {"kind.tif", wxBITMAP_TYPE_TIFF}, {"png-named.jpg", wxBITMAP_TYPE_PNG}};
    auto* dialog = new CAcquireImageDialog(nullptr, nullptr);
    CDialogAnswers answers;
    for (auto const& kind : kinds) {
        SCOPED_TRACE(kind.name);
        ASSERT_TRUE(picturetest::WriteFile(Scratch(kind.name), picturetest::Encoded(13, 7, kind.type)));
        EXPECT_TRUE(dialog->LoadImageFile(wxString::FromUTF8(Scratch(kind.name))));
        ASSERT_NE(dialog->GetAcquiredBitmap(), nullptr);
        EXPECT_EQ(dialog->GetAcquiredBitmap()->GetSize(), wxSize(13, 7));
        // The list is shared by all rounds, so it must stay empty from the first kind to the last.
        EXPECT_TRUE(answers.messages.empty());
    }
    dialog->Destroy();
}
// A damaged picture is taken or refused as every decode of it answers: a GIF
// whose codes are cut short after a full table is taken and its levels show
// it; a TIFF one of whose strips does not decode is refused as a file that is
// no picture, the picture before it kept.
TEST(Sources, ADamagedPictureIsTakenOrRefusedAsItsLevelsShowIt) {
    picturetest::InstallHandlers();
    struct {
        char const* name;
        bool taken;
        wxSize size;
    } const cases[] = {{"gif-full-table-kept-codes-cut.gif", true, wxSize(96, 64)},
                       {"tiff-lzw-last-strip-one-byte-short.tif", false, wxSize(48, 32)}};
    auto* dialog = new CAcquireImageDialog(nullptr, nullptr);
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        std::string const path = buildpaths::sourceDir() + "/tests/fuzz/regressions/picture/" + c.name;
        std::ifstream in(path, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        std::string const bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty());
        graphics::PictureRef const picture =
            graphics::CPicture::OfBytes(std::make_shared<std::vector<char>>(bytes.begin(), bytes.end()));
        // Decodes holds for both files, also for the TIFF that is refused below, so it does not
        // settle whether a picture is taken.
        ASSERT_TRUE(picture && picture->Decodes());
        EXPECT_EQ(c.size, picture->GetSize());
        // Each round starts from a fresh plain picture, so the result of the round before cannot
        // pass for this one's.
        dialog->SetBitmap(Plain(30, 20), false);
        wxBitmap* kept = dialog->GetAcquiredBitmap();
        CDialogAnswers answers;
        EXPECT_EQ(c.taken, dialog->LoadImageFile(wxString::FromUTF8(path)));
        // Both directions are checked: for the GIF each of these levels must be valid, for the
        // TIFF none may be, whichever is asked for first.
        for (int level : {1, 2, 0}) EXPECT_EQ(c.taken, picture->GetLevel(level).IsOk()) << level;
        EXPECT_EQ(c.taken, picture->GetWhole().IsOk());
        if (c.taken) {
            ASSERT_NE(dialog->GetAcquiredBitmap(), nullptr);
            EXPECT_EQ(c.size, dialog->GetAcquiredBitmap()->GetSize());
            EXPECT_TRUE(answers.messages.empty());
        } else {
            // The same pointer shows that the refused load did not replace the bitmap, not even
            // with an equal one.
            EXPECT_EQ(dialog->GetAcquiredBitmap(), kept);
            ASSERT_EQ(answers.messages.size(), 1u);
            EXPECT_EQ(answers.messages[0], "Image could not be loaded from the given location.");
        }
    }
    dialog->Destroy();
}
