// A heavy page printed to a file through GTK's dialog and printing, as a user
// meets it: a status window names the page and the pictures done, the
// program's windows answer while the page is drawn and written, and the
// status window's button stops the print without a file or a message.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/image.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/xrc/xmlres.h>

#include "GtkPrintDialogAnswer.h"
#include "LabelSheet.h"
#include "PrintFixtures.h"
#include "slv/StatusFrame.h"
#include "slv/print/PrintProgress.h"
#include "slv/print/PrinterManager.h"
#include "support/loop_watch.h"
#include "wxutil/locale/packs.h"

using namespace printtest;

namespace {

// Distinct pictures at alpha 60, each of one colour, in a grid over the
// first label's design.
constexpr int Pictures = 400;

void AddPictures(SLabelSheet& labels) {
    zuvo::P<slv::CItem> item = labels.sheet->GetItem(0)->GetItem();
    zuvo::P<graphics::CGraphicDocument> design = item->GetGraphicDocument();
    graphics::SRect const box = item->GetFormat()->GetBoundingRect();
    for (int n = 0; n < Pictures; ++n) {
        wxImage picture(200, 200);
        picture.SetRGB(wxRect(0, 0, 200, 200), n % 256, n / 256 * 60, 255 - n % 256);
        picture.SetAlpha();
        std::fill(picture.GetAlpha(), picture.GetAlpha() + 200 * 200, 60);
        graphics::SRect const at(box.x + 5 + n % 20 * 5.5, box.y + 5 + n / 20 * 5.5, 5, 5);
        design->Add(zuvo::newObj<graphics::CGraphicImage>(at, wxBitmap(picture)).get());
    }
}

// The status window of the print, where one shows.
slv::CStatusFrame* StatusWindow() {
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* frame = dynamic_cast<slv::CStatusFrame*>(window))
            if (frame->IsShown()) return frame;
    return nullptr;
}

wxString StatusText(slv::CStatusFrame* frame) {
    auto* label = wxDynamicCast(frame->FindWindow(XRCID("StatusLabel")), wxStaticText);
    return label != nullptr ? label->GetLabel() : wxString();
}

// Looks at the program every few hundredths of a second from its own loop:
// what turns it runs only while the loop answers.
class CLookout : public wxTimer {
public:
    std::vector<wxString> texts;
    int turns = 0;
    int turnsWithStatus = 0;
    // Presses the status window's stop button once it shows.
    bool stop = false;
    bool stopped = false;

    void Notify() override {
        ++turns;
        slv::CStatusFrame* const frame = StatusWindow();
        if (frame == nullptr) return;
        ++turnsWithStatus;
        wxString const text = StatusText(frame);
        if (texts.empty() || texts.back() != text) texts.push_back(text);
        if (stop && !stopped) {
            stopped = true;
            wxWindow* button = frame->FindWindow(XRCID("AbortButton"));
            ASSERT_NE(button, nullptr);
            wxCommandEvent click(wxEVT_BUTTON, button->GetId());
            click.SetEventObject(button);
            button->GetEventHandler()->ProcessEvent(click);
        }
    }
};

class PrintProgressToPdf : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HasTool("pdfimages")) GTEST_SKIP() << "poppler-utils missing";
        folder = packtest::scratchFolder() + "/printprogress";
        pdf = folder + "/out.pdf";
        FreshPrinterStore(folder);
        slv::SetPrinterSeam(nullptr);
        // The status window shows at once, whatever the machine's speed.
        showAfter = slv::CPrintProgress::GetShowAfter();
        slv::CPrintProgress::SetShowAfter(std::chrono::milliseconds(0));
        wxImage photo(300, 300);
        photo.SetRGB(wxRect(0, 0, 300, 300), 0, 0, 255);
        ASSERT_TRUE(labels.Build(photo));
        AddPictures(labels);
    }

    void TearDown() override {
        slv::CPrintProgress::SetShowAfter(showAfter);
        std::filesystem::remove_all(folder);
    }

    // Prints the sheet to out.pdf with the lookout turning; the longest the
    // loop did not answer meanwhile.
    std::chrono::milliseconds Print() {
        CGtkPrintDialogAnswer dialog("file://" + pdf, 1);
        lookout.Start(20);
        testsupport::CLoopWatch watch;
        zuvo::newObj<slv::CPrintoutPrinter>()->PrintSheet(&wizard, wizard.frame, labels.sheet.get(), false, false,
                                                          true);
        watch.Stop();
        lookout.Stop();
        answers = watch.Answers();
        EXPECT_EQ(dialog.Answered(), 1);
        return watch.Longest();
    }

    std::string folder;
    std::string pdf;
    std::chrono::milliseconds showAfter{0};
    SLabelSheet labels;
    CCapsWizard wizard{0x10000};
    CLookout lookout;
    int answers = 0;
};

TEST_F(PrintProgressToPdf, ThePageAndItsPicturesShowWhileTheWindowsAnswer) {
    CDialogAnswers messages;
    std::chrono::milliseconds const longest = Print();
    RecordProperty("longest_unanswered_ms", static_cast<int>(longest.count()));
    // The loop turned while the page was drawn and written, the status
    // window up meanwhile, and it is gone with the print.
    EXPECT_GT(lookout.turnsWithStatus, 1);
    EXPECT_GT(answers, lookout.turnsWithStatus);
    EXPECT_EQ(StatusWindow(), nullptr);
    EXPECT_TRUE(messages.titles.empty());
    // The pictures done, as they were drawn, then the writing.
    bool pictures = false;
    bool partly = false;
    for (wxString const& text : lookout.texts) {
        if (!text.StartsWith("Printing page 1 of 1")) ADD_FAILURE() << text;
        int done = 0, all = 0;
        if (std::sscanf(text.utf8_str(), "Printing page 1 of 1: %d of %d pictures done", &done, &all) != 2) continue;
        pictures = true;
        // Both labels show the design: its pictures and the photo, twice.
        EXPECT_EQ(all, 2 * (Pictures + 1));
        if (done < all) partly = true;
    }
    EXPECT_TRUE(pictures);
    EXPECT_TRUE(partly);
    // Every picture reached the file, each at least at 150 pixels an inch
    // (5 mm: 30 pixels).
    ASSERT_TRUE(std::filesystem::exists(pdf));
    int images = 0;
    int narrowest = 1 << 30;
    for (SPdfImage const& image : PdfImages(pdf)) {
        if (image.type != "image") continue;
        ++images;
        narrowest = std::min(narrowest, image.width);
    }
    EXPECT_GE(images, Pictures);
    EXPECT_GE(narrowest, 30);
}

TEST_F(PrintProgressToPdf, StopEndsThePrintWithoutAFileOrAMessage) {
    CDialogAnswers messages;
    lookout.stop = true;
    Print();
    EXPECT_TRUE(lookout.stopped);
    EXPECT_EQ(StatusWindow(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_TRUE(messages.titles.empty());
    // The program prints again afterwards.
    lookout.stop = false;
    lookout.texts.clear();
    Print();
    EXPECT_TRUE(std::filesystem::exists(pdf));
}

} // namespace
