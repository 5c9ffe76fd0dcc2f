// The new-update notice: its construction, its place on the primary monitor,
// the fades stepped by hand and one run in real time, and the answers that
// need no download: remind later, do not update, the close request and the
// notice without a message.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "notice_support.h"
#include "rar_izoz/channels/ChannelManager.h"
#include "rar_izoz/channels/fixtures.h"
#include "rar_izoz/channels/InfoChannel.h"
#include "rar_izoz/channels/UpdateMessage.h"
#include "zuvo/core/Exception.h"
#include "zuvo/services/SystemInformation.h"

namespace {

using dialogtest::CNotice;
using dialogtest::SSteppedTime;
using dialogtest::TReceived;
using rar_izoz::CUpdateMessage;
using wintest::str;
using zuvo::P;
using namespace zuvo::gui;

typedef TReceived<CUpdateMessage> SUpdate;

char const* const UpdateHtml = "<html><body><p>Version 2 is ready.</p></body></html>";
char const* const Buttons[] = {"okButton", "dontUpdateButton", "remindLaterButton", "moreInfosButton", "closeButton"};

// The notice's layout with another frame opacity, as a message carries it.
std::string layoutWithOpacity(char const* opacity) {
    return std::string("<modalframe text=\"\" layout=\"growVert\" opacity=\"") + opacity +
           "\"><textarea id=\"topText\" text=\"Update\"/><button id=\"okButton\" text=\"Update Now\"/>"
           "<button id=\"remindLaterButton\" text=\"Later\"/><button id=\"closeButton\" text=\"X\"/></modalframe>";
}

// What the processor was asked to run, by a stand-in update handler.
std::vector<std::string> g_handled;
int recordHandler(IWindow*, CUpdateMessage* update, rar_izoz::CConfigManager*, rar_izoz::CLocale*) {
    g_handled.push_back(wxtest::text(update->getDisplayName()));
    return 0;
}

struct NewUpdate : ::testing::Test {
    void SetUp() override {
        wintest::startServices();
        g_handled.clear();
        rar_izoz::CMessageProcessor::setUpdateHandlerRun(&recordHandler);
    }
    void TearDown() override { rar_izoz::CMessageProcessor::setUpdateHandlerRun(nullptr); }

    P<rar_izoz::CChannel> channel() {
        P<rar_izoz::CChannel> made = zuvo::newObj<rar_izoz::CInfoChannel>(stores.config.get(), stores.locale.get());
        made->setID(str("-updates-"));
        return made;
    }
    P<CNotice> notice(CUpdateMessage* message, rar_izoz::CConfigManager* config = nullptr) {
        return zuvo::newObj<CNotice>(config, nullptr, nullptr, message, zuvo::nil);
    }

    channeltest::CStores stores{"<value-store/>", "<value-store/>"};
};

// ---------------------------------------------------------------- construction

TEST_F(NewUpdate, ItsProcessorHoldsTheUpdateAndRemindLaterFollowsTheFlag) {
    SUpdate update(UpdateHtml);
    struct SCase {
        char const* name;
        bool message;
        bool config;
        int flags;
        bool laterShown;
    } const cases[] = {
        {"plain", true, true, 0, true},
        {"no remind later", true, true, 0x10, false},
        {"no configuration", true, false, 0x10, true},
        {"no message", false, true, 0x10, false},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        stores.config->setFlags(c.flags);
        P<CNotice> made = notice(c.message ? update.message.get() : nullptr, c.config ? stores.config.get() : nullptr);
        EXPECT_EQ("newUpdate", wxtest::text(made->frame()->getID()));
        ASSERT_TRUE(made->processor());
        ASSERT_EQ(c.message ? 1 : 0, made->processor()->getMessageCount());
        if (c.message) { EXPECT_EQ(update.message.get(), made->processor()->getMessage(0).get()); }
        P<IWindow> later = made->control("remindLaterButton");
        ASSERT_TRUE(later);
        EXPECT_EQ(c.laterShown, later->isVisible());
        EXPECT_EQ(c.laterShown, later->getParentLayoutGroup() != nullptr);
        for (char const* id : Buttons) EXPECT_TRUE(zuvo::tryCast<IButton>(made->control(id).get())) << id;
        EXPECT_TRUE(made->control("topText"));
        EXPECT_FALSE(made->frame()->getOwnerWindow());
        EXPECT_FALSE(made->ownerField());
        EXPECT_FALSE(made->timer()) << "no timer before it is shown";
        EXPECT_FALSE(made->frame()->isVisible());
        EXPECT_EQ(1.0, made->frame()->getOpacity()) << "the layout gives no opacity";
    }
}

TEST_F(NewUpdate, AMessagesOwnLayoutIsBuiltAndItsRootMustBeAModalFrame) {
    SUpdate own(UpdateHtml, layoutWithOpacity("0.9"));
    P<CNotice> made = notice(own.message.get());
    EXPECT_FALSE(made->control("moreInfosButton")) << "the message's layout, not \"newUpdate\"";
    EXPECT_TRUE(made->control("okButton"));
    EXPECT_DOUBLE_EQ(0.9, made->frame()->getOpacity());
    SUpdate broken(UpdateHtml, "<textarea text=\"no frame\"/>");
    EXPECT_THROW(notice(broken.message.get()), zuvo::CCastError);
    // A control of a button's ID that is no button is kept and gets nothing.
    SUpdate odd(UpdateHtml, "<modalframe text=\"\"><textfield id=\"okButton\" text=\"\"/></modalframe>");
    P<CNotice> oddNotice = notice(odd.message.get());
    EXPECT_TRUE(oddNotice->control("okButton"));
}

// ---------------------------------------------------------------- placement

TEST_F(NewUpdate, ItIsPlacedAtTheTopRightOfThePrimaryMonitor) {
    if (!wxtest::hasXdotool()) GTEST_SKIP() << "no xdotool";
    SSteppedTime time;
    int mx = -1, my = -1, mw = -1, mh = -1;
    zuvo::ISystemInformation::getGlobalInstance()->getPrimaryMonitorRect(mx, my, mw, mh);
    ASSERT_GT(mw, 0);
    SUpdate update(UpdateHtml);
    P<CNotice> made = notice(update.message.get());
    made->frame()->setText(str("Placed notice"));
    zuvo::CSize const size = made->frame()->getSize();
    made->show(0);
    time.tick();
    ASSERT_TRUE(wxtest::waitUntil([&] { return dialogtest::shownOnScreen("Placed notice"); }));
    int x = -1, y = -1, width = -1, height = -1;
    ASSERT_TRUE(wxtest::waitUntil([&] { return wintest::geometryOf("Placed notice", x, y, width, height); }));
    // The outer rectangle: a window manager's border not known before the
    // first window showed goes round its client area.
    EXPECT_GE(width, size.width);
    EXPECT_LE(width, size.width + 20);
    EXPECT_EQ(mx + mw - size.width - 10, x);
    EXPECT_EQ(my + 30, y);
    made->setVisible(false);
}

// ---------------------------------------------------------------- fades, stepped

TEST_F(NewUpdate, TheFadeInWaitsForTheShowTimeAndStopsAtTheTarget) {
    SSteppedTime time;
    SUpdate update(UpdateHtml);
    P<CNotice> made = notice(update.message.get());
    long long const start = time.clock->now;
    made->show(start + 500);
    EXPECT_EQ(0.0, made->frame()->getOpacity());
    EXPECT_FALSE(made->frame()->isVisible()) << "show leaves the frame hidden";
    ASSERT_TRUE(made->timer());
    EXPECT_EQ(10, made->timer()->getDelay());
    time.tick(5);
    time.clock->now = start + 499;
    time.tick();
    EXPECT_EQ(0.0, made->frame()->getOpacity()) << "before the show time nothing changes";
    EXPECT_FALSE(made->frame()->isVisible());
    time.clock->now = start + 500;
    for (int tick = 1; tick <= 49; ++tick) {
        time.tick();
        EXPECT_NEAR(0.02 * tick, made->frame()->getOpacity(), 1e-9) << tick;
        EXPECT_LT(made->frame()->getOpacity(), 1.0) << tick;
    }
    EXPECT_TRUE(made->frame()->isVisible());
    EXPECT_TRUE(time.running());
    time.tick();
    EXPECT_EQ(1.0, made->frame()->getOpacity()) << "tick 50 sets exactly the target";
    EXPECT_FALSE(time.running());
    made->setVisible(false);
}

TEST_F(NewUpdate, ALayoutOpacityIsTheTargetAndASecondShowStartsAgain) {
    SSteppedTime time;
    SUpdate own(UpdateHtml, layoutWithOpacity("0.9"));
    P<CNotice> made = notice(own.message.get());
    made->show(0);
    EXPECT_DOUBLE_EQ(0.9, made->target());
    time.tick(10);
    EXPECT_NEAR(0.2, made->frame()->getOpacity(), 1e-9);
    // Again: from 0.0, towards the target the first show took.
    made->show(0);
    EXPECT_EQ(0.0, made->frame()->getOpacity());
    EXPECT_DOUBLE_EQ(0.9, made->target());
    int ticks = 0;
    while (time.running() && ticks < 100) {
        time.tick();
        ++ticks;
    }
    EXPECT_EQ(45, ticks);
    EXPECT_EQ(0.9, made->frame()->getOpacity());
    EXPECT_EQ(1u, time.timers->timers.size()) << "the first show's timer is gone";
    made->setVisible(false);
}

TEST_F(NewUpdate, RemindLaterFadesOutFromWhereverTheFadeIs) {
    SSteppedTime time;
    SUpdate update(UpdateHtml);
    P<CNotice> made = notice(update.message.get());
    // From 1.0: the buttons go dim, and tick 50 ends the run with 3.
    made->show(0);
    time.tick(50);
    ASSERT_EQ(1.0, made->frame()->getOpacity());
    IButton* later = zuvo::cast<IButton>(made->control("remindLaterButton").get());
    later->handlersClicked().call(later);
    for (char const* id : Buttons) EXPECT_FALSE(made->control(id)->isEnabled()) << id;
    EXPECT_TRUE(made->control("topText")->isEnabled());
    for (int tick = 1; tick <= 49; ++tick) {
        time.tick();
        EXPECT_NEAR(1.0 - 0.02 * tick, made->frame()->getOpacity(), 1e-9) << tick;
        EXPECT_TRUE(made->frame()->isVisible()) << tick;
    }
    time.tick();
    EXPECT_FALSE(made->frame()->isVisible());
    EXPECT_EQ(0.0, made->frame()->getOpacity());
    EXPECT_FALSE(time.running());
    EXPECT_EQ(3, made->result());
    EXPECT_TRUE(g_handled.empty());

    // During the fade-in the fade turns at the opacity reached.
    P<CNotice> early = notice(update.message.get());
    early->show(0);
    time.tick(20);
    double const reached = early->frame()->getOpacity();
    IButton* never = zuvo::cast<IButton>(early->control("dontUpdateButton").get());
    never->handlersClicked().call(never);
    time.tick();
    EXPECT_NEAR(reached - 0.02, early->frame()->getOpacity(), 1e-9);
    int ticks = 1;
    while (time.running() && ticks < 100) {
        time.tick();
        ++ticks;
    }
    EXPECT_LE(ticks, 21);
    EXPECT_GE(ticks, 20);
    EXPECT_FALSE(early->frame()->isVisible());
    EXPECT_EQ(4, early->result());
}

TEST_F(NewUpdate, AHideBeforeTheShowTimeEndsOnTheFirstTickAfterIt) {
    SSteppedTime time;
    SUpdate update(UpdateHtml);
    P<CNotice> made = notice(update.message.get());
    long long const start = time.clock->now;
    made->show(start + 1000);
    made->hide(3);
    time.tick(10);
    EXPECT_TRUE(time.running());
    EXPECT_EQ(0.0, made->frame()->getOpacity());
    time.clock->now = start + 1000;
    time.tick();
    EXPECT_FALSE(time.running());
    EXPECT_FALSE(made->frame()->isVisible());
    EXPECT_EQ(3, made->result());
}

TEST_F(NewUpdate, BeforeTheFirstShowHideAndFadesDoNothing) {
    SSteppedTime time;
    SUpdate update(UpdateHtml);
    P<CNotice> made = notice(update.message.get());
    made->hide(4);
    made->fadeIn();
    made->fadeOut();
    made->onFrameWindowClose(made->frame());
    EXPECT_TRUE(time.timers->timers.empty());
    EXPECT_EQ(0, made->result());
    for (char const* id : Buttons) EXPECT_TRUE(made->control(id)->isEnabled()) << id;
    EXPECT_EQ(1.0, made->frame()->getOpacity());
    // Once shown they steer the fade without touching result or buttons.
    made->show(0);
    time.tick(10);
    made->fadeOut();
    time.tick();
    EXPECT_NEAR(0.18, made->frame()->getOpacity(), 1e-9);
    made->fadeIn();
    time.tick();
    EXPECT_NEAR(0.2, made->frame()->getOpacity(), 1e-9);
    EXPECT_EQ(0, made->result());
    for (char const* id : Buttons) EXPECT_TRUE(made->control(id)->isEnabled()) << id;
    made->setVisible(false);
}

// ---------------------------------------------------------------- modal runs

TEST_F(NewUpdate, InRealTimeItStaysTransparentUntilTheShowTime) {
    if (!wxtest::hasXdotool()) GTEST_SKIP() << "no xdotool";
    SUpdate update(UpdateHtml);
    P<CNotice> made = notice(update.message.get());
    struct SSample {
        long long at;
        double opacity;
    };
    std::vector<SSample> samples;
    wxTimer sampler;
    long long const start = zuvo::ITimeManager::getGlobalInstance()->getTimeMillis();
    sampler.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        samples.push_back({zuvo::ITimeManager::getGlobalInstance()->getTimeMillis() - start,
                           made->frame()->getOpacity()});
    });
    sampler.Start(15);
    int const result = made->runModal("Timed notice", start + 1000, [&] {
        wxtest::waitUntil([&] { return made->frame()->getOpacity() >= 1.0; }, 20000);
        EXPECT_TRUE(dialogtest::click(made->control("remindLaterButton").get()));
        // The fade-out ends the run; on a loaded machine it may take longer
        // than the script waits for a window that stays.
        wxtest::waitUntil([&] { return !made->frame()->isVisible(); }, 20000);
    });
    sampler.Stop();
    EXPECT_EQ(3, result);
    int early = 0;
    bool rose = false;
    for (SSample const& s : samples) {
        if (s.at < 990) {
            ++early;
            EXPECT_EQ(0.0, s.opacity) << "at " << s.at << " ms";
        } else if (s.opacity > 0.0) {
            rose = true;
        }
    }
    // Looked at before the show time (a loaded machine looks a few times only).
    EXPECT_GT(early, 0);
    EXPECT_TRUE(rose);
    EXPECT_EQ(0.0, made->frame()->getOpacity());
}

TEST_F(NewUpdate, EachLocalAnswerEndsTheRunWithItsCode) {
    if (!wxtest::hasXdotool()) GTEST_SKIP() << "no xdotool";
    struct SCase {
        char const* name;
        char const* button; // null: the frame is asked to close
        int flags;
        int result;
        bool blocked;
    } const cases[] = {
        {"remind later", "remindLaterButton", 0, 3, false},
        {"close button", "closeButton", 0, 3, false},
        {"do not update", "dontUpdateButton", 0, 4, true},
        {"do not update, no blocking", "dontUpdateButton", 0x20, 4, false},
        {"close request", nullptr, 0, 0, false},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        stores.config->setFlags(c.flags);
        P<rar_izoz::CChannel> updates = channel();
        SUpdate update(UpdateHtml, "", stores.config.get(), updates.get());
        update.message->setUniqueID(str(std::string("u-") + c.name));
        P<CNotice> made = notice(update.message.get(), stores.config.get());
        bool dimmed = false;
        long long endedAfter = -1;
        int const result = made->runModal("Answered notice", 0, [&] {
            wxtest::waitUntil([&] { return made->frame()->getOpacity() >= 1.0; }, 20000);
            long long const clicked = zuvo::ITimeManager::getGlobalInstance()->getTimeMillis();
            if (c.button) {
                EXPECT_TRUE(dialogtest::click(made->control(c.button).get()));
                wxtest::waitUntil([&] { return !made->control("okButton")->isEnabled(); }, 20000);
                dimmed = true;
                for (char const* id : Buttons) dimmed = dimmed && !made->control(id)->isEnabled();
            } else {
                wxDialog* native = dynamic_cast<wxDialog*>(dialogtest::nativeOf(made->frame()));
                ASSERT_TRUE(native);
                native->Close();
                return;
            }
            wxtest::waitUntil([&] { return !made->frame()->isVisible(); }, 20000);
            endedAfter = zuvo::ITimeManager::getGlobalInstance()->getTimeMillis() - clicked;
        });
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(c.blocked, update.message->isBlocked());
        if (c.button) {
            EXPECT_TRUE(dimmed);
            EXPECT_GE(endedAfter, 400) << "the run ends after the fade-out";
        }
        EXPECT_TRUE(g_handled.empty());
    }
}

TEST_F(NewUpdate, WithoutAMessageTheAnswersReachNoProcessor) {
    if (!wxtest::hasXdotool()) GTEST_SKIP() << "no xdotool";
    struct SCase {
        char const* button;
        int result;
        bool fades;
    } const cases[] = {
        {"remindLaterButton", 3, true},
        {"dontUpdateButton", 4, true},
        {"okButton", 4, false},
        {"moreInfosButton", 4, false},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.button);
        P<CNotice> made = zuvo::newObj<CNotice>(nullptr, nullptr, nullptr, nullptr, zuvo::nil);
        long long endedAfter = -1;
        int const result = made->runModal("Empty notice", 0, [&] {
            wxtest::waitUntil([&] { return made->frame()->getOpacity() >= 1.0; }, 20000);
            long long const clicked = zuvo::ITimeManager::getGlobalInstance()->getTimeMillis();
            made->lowestShown = 1.0;
            EXPECT_TRUE(dialogtest::click(made->control(c.button).get()));
            wxtest::waitUntil([&] { return !made->frame()->isVisible(); }, 20000);
            endedAfter = zuvo::ITimeManager::getGlobalInstance()->getTimeMillis() - clicked;
        });
        // A fade shows in the opacity while the notice is still visible; a
        // notice hidden at once leaves it whole.
        double const lowest = made->lowestShown;
        EXPECT_EQ(c.result, result);
        if (c.fades) {
            EXPECT_GE(endedAfter, 400);
            EXPECT_LT(lowest, 1.0) << "hidden without fading";
        } else {
            EXPECT_EQ(1.0, lowest) << "faded before it was hidden";
            EXPECT_GE(made->frame()->getOpacity(), 1.0) << "hidden at once";
        }
        EXPECT_TRUE(g_handled.empty());
        EXPECT_EQ(0, made->processor()->getMessageCount());
    }
}

} // namespace
