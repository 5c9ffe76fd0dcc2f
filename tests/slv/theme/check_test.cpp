// The measure check before saving: what is reported, the question asked,
// and the answer on the real dialog.
#include <string>

#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include "ThemeFixtures.h"
#include "slv/theme/Template.h"
#include "slv/theme/Theme.h"
#include "zuvo/values/StringLocalizer.h"

using namespace themetest;

namespace {

struct SAsked {
    int count = 0;
    std::string message;
    std::string caption;
    long style = 0;
};

// Answers every question with the given id and records the last one.
class CAnswer {
public:
    explicit CAnswer(int answer) {
        slv::SetCheckPrompt([this, answer](wxString const& message, wxString const& caption, long style) {
            ++asked.count;
            asked.message = utf8(message);
            asked.caption = utf8(caption);
            asked.style = style;
            return answer;
        });
    }
    ~CAnswer() { slv::SetCheckPrompt(nullptr); }
    CAnswer(CAnswer const&) = delete;
    CAnswer& operator=(CAnswer const&) = delete;

    SAsked asked;
};

// A rectangle inside item index's area reaching past its right edge by beyond.
template <class TDesign> void PastRight(TDesign& design, int index, double beyond) {
    auto item = design.GetItem(index);
    double const width = item->GetFormat()->GetWidth();
    item->GetGraphicDocument()->Add(Rect(graphics::SRect(width - 20, 10, 20 + beyond, 10)).get());
}

} // namespace

TEST(MeasureCheck, HalfAMillimetreIsAllowed) {
    struct SCase {
        double beyond;
        bool reported;
    };
    for (SCase c : {SCase{0.0, false}, SCase{0.5, false}, SCase{0.51, true}, SCase{-5, false}}) {
        SCOPED_TRACE(c.beyond);
        CAnswer answer(wxID_NO);
        zuvo::P<slv::CTheme> theme = zuvo::newObj<slv::CTheme>();
        PastRight(*theme, 8, c.beyond);
        EXPECT_EQ(theme->CheckDialog(), !c.reported);
        EXPECT_EQ(answer.asked.count, c.reported ? 1 : 0);
    }
    // Every side counts, and something far inside passes.
    struct SRectCase {
        graphics::SRect rect;
        bool reported;
    };
    for (SRectCase c : {SRectCase{{-0.6, 5, 10, 10}, true}, SRectCase{{5, -0.6, 10, 10}, true},
                        SRectCase{{5, 100, 10, 30}, true}, SRectCase{{-0.5, -0.5, 10, 10}, false},
                        SRectCase{{40, 40, 0.5, 0.5}, false}}) {
        CAnswer answer(wxID_NO);
        zuvo::P<slv::CTemplate> tpl = zuvo::newObj<slv::CTemplate>();
        tpl->GetItem(8)->GetGraphicDocument()->Add(Rect(c.rect).get());
        EXPECT_EQ(tpl->CheckDialog(), !c.reported) << c.rect.x << "," << c.rect.y;
    }
}

TEST(MeasureCheck, QuestionNamesTheItemsInOrder) {
    zuvo::P<slv::CTheme> theme = zuvo::newObj<slv::CTheme>();
    PastRight(*theme, 2, 3);
    PastRight(*theme, 1, 1);
    for (int answerId : {wxID_NO, wxID_CANCEL, wxID_OK, wxID_YES}) {
        CAnswer answer(answerId);
        EXPECT_EQ(theme->CheckDialog(), answerId == wxID_YES);
        ASSERT_EQ(answer.asked.count, 1);
        EXPECT_EQ(answer.asked.caption, "Warning");
        EXPECT_EQ(answer.asked.message, "The following errors were found:\nThe value \"" +
                                            utf8(theme->GetItem(1)->GetDisplayName()) + "\" is not exact\nThe value \"" +
                                            utf8(theme->GetItem(2)->GetDisplayName()) +
                                            "\" is not exact\n Save anyway?");
        EXPECT_EQ(answer.asked.style, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    }
    // The check changes nothing.
    EXPECT_FALSE(theme->GetModified());
    EXPECT_EQ(theme->GetItem(1)->GetGraphicDocument()->GetItemCount(), 1);

    // Nothing to check: no question.
    CAnswer answer(wxID_NO);
    EXPECT_TRUE(zuvo::newObj<slv::CTheme>()->CheckDialog());
    EXPECT_TRUE(zuvo::newObj<slv::CTemplate>()->CheckDialog());
    EXPECT_EQ(answer.asked.count, 0);
}

TEST(MeasureCheck, TextsComeFromTheirOwnKeys) {
    SetText("slv.CTheme.NotExact", "theme: %VALUE%");
    SetText("slv.CTheme.Warning", "theme caption");
    SetText("slv.CTheme.ErrorsFound", "theme [%ERRORS%]");
    SetText("slv.CTemplate.NotExact", "template: %VALUE%");
    SetText("slv.CTemplate.Warning", "template caption");
    SetText("slv.CTemplate.ErrorsFound", "template [%ERRORS%] %ERRORS%");
    zuvo::P<slv::CTheme> theme = zuvo::newObj<slv::CTheme>();
    PastRight(*theme, 8, 1);
    zuvo::P<slv::CTemplate> tpl = zuvo::newObj<slv::CTemplate>();
    PastRight(*tpl, 8, 1);
    std::string const disc = utf8(tpl->GetItem(8)->GetDisplayName());
    {
        CAnswer answer(wxID_YES);
        EXPECT_TRUE(theme->CheckDialog());
        EXPECT_EQ(answer.asked.caption, "theme caption");
        EXPECT_EQ(answer.asked.message, "theme [theme: " + disc + "]");
    }
    {
        CAnswer answer(wxID_YES);
        EXPECT_TRUE(tpl->CheckDialog());
        EXPECT_EQ(answer.asked.caption, "template caption");
        EXPECT_EQ(answer.asked.message, "template [template: " + disc + "] template: " + disc);
    }
    zuvo::IStringLocalizer::getGlobalInstance()->clear();
}

TEST(MeasureCheck, ReturnOnTheRealDialogAnswersNo) {
    if (skintest::runTool({"xdotool", "version"}) != 0) GTEST_SKIP() << "xdotool is missing";
    skintest::CPointerLock lock;
    zuvo::P<slv::CTheme> theme = zuvo::newObj<slv::CTheme>();
    PastRight(*theme, 8, 2);
    // Presses Return in the question's window once it is there.
    int presses = 0;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&presses](wxTimerEvent&) {
        std::string const ids = Capture({"xdotool", "search", "--onlyvisible", "--name", "^Warning$"});
        if (ids == "<failed>" || ids.empty() || presses >= 20) return;
        std::string const id = ids.substr(0, ids.find('\n'));
        ++presses;
        skintest::FocusWindow(id);
        skintest::runTool({"xdotool", "key", "--clearmodifiers", "Return"});
    });
    timer.Start(300);
    bool const result = theme->CheckDialog();
    timer.Stop();
    EXPECT_GE(presses, 1);
    EXPECT_FALSE(result);
}
