// The darkening overlay: it stands for the parent window itself; with a timer
// its ticks fade a frame's opacity up to the ceiling and down until hidden, and
// the last release waits for the fade-out, bounded.
#include <string>

#include <gtest/gtest.h>

#include "rar_izoz/channels/Message.h"
#include "rar_izoz/channels/UpdateMessage.h"
#include "rar_izoz/gui/DarkParentWindow.h"
#include "rar_izoz/updates/MessageDialogFactory.h"
#include "rar_izoz/updates/MessageProcessor.h"
#include "windows_support.h"
#include "zuvo/core/Exception.h"
#include "zuvo/gui/controls/Button.h"
#include "zuvo/services/System.h"
#include "zuvo/services/Timer.h"
#include "zuvo/services/WorkerManager.h"

namespace {

using rar_izoz::CDarkParentWindow;
using zuvo::CRect;
using zuvo::P;
using zuvo::gui::IFrameWindow;
using zuvo::gui::IWindow;

// A timer that expires only when the test says so, or, when `real` is set,
// from a framework timer of the same delay.
class CManualTimer : public zuvo::CObject, public virtual zuvo::ITimer {
public:
    void setDelay(int delay) override {
        m_delay = delay;
        if (m_real) m_real->setDelay(delay);
    }
    int getDelay() const override { return m_delay; }
    zuvo::TDelegateGroup1V<zuvo::ITimer*>& handlers() override { return m_handlers; }
    void startSingle() override { start(); }
    void start() override {
        m_running = true;
        ++starts;
        if (m_real) m_real->start();
    }
    void stop() override {
        m_running = false;
        ++stops;
        if (m_real) m_real->stop();
    }
    bool isRunning() const override { return m_running; }

    // One expiry.
    void tick() { m_handlers.call(this); }
    // Expiries driven by a framework timer from now on.
    void driveByRealTimer() {
        m_real = zuvo::ITimerManager::getGlobalInstance()->createTimer();
        m_real->setDelay(m_delay);
        m_real->handlers().add(zuvo::TDelegate1V<zuvo::ITimer*>(this, &CManualTimer::onReal, false));
    }
    ~CManualTimer() override {
        if (m_real) m_real->stop();
    }

    int starts = 0;
    int stops = 0;

private:
    void onReal(zuvo::ITimer*) { tick(); }

    int m_delay = 100;
    bool m_running = false;
    zuvo::TDelegateGroup1V<zuvo::ITimer*> m_handlers;
    P<zuvo::ITimer> m_real;
};

class CTimedOverlay : public CDarkParentWindow {
public:
    CTimedOverlay(IWindow* parent, zuvo::ITimer* timer) : CDarkParentWindow(nullptr, parent) {
        setFadeTimer(timer);
    }
};

struct Overlay : ::testing::Test {
    void SetUp() override { wintest::startServices(); }
};

TEST_F(Overlay, StandsForTheParentAndLeavesItAloneWithoutATimer) {
    P<IFrameWindow> host = wintest::makeHost(CRect(20, 20, 200, 150));
    host->setVisible(true);
    host->setOpacity(0.9);
    {
        P<CDarkParentWindow> overlay = zuvo::newObj<CDarkParentWindow>(nullptr, host.get());
        EXPECT_EQ(static_cast<IWindow*>(host.get()), overlay->getWindow().get());
        overlay->fadeIn();
        overlay->fadeOut();
        overlay->fadeOutAndWait();
        EXPECT_DOUBLE_EQ(0.9, host->getOpacity());
    }
    EXPECT_TRUE(host->isVisible());
    EXPECT_DOUBLE_EQ(0.9, host->getOpacity());
    // A null parent: no window, and a release that does nothing.
    P<CDarkParentWindow> none = zuvo::newObj<CDarkParentWindow>(nullptr, nullptr);
    EXPECT_FALSE(none->getWindow());
    none = nullptr;
    host->setVisible(false);
}

TEST_F(Overlay, TicksFadeInToTheCeilingAndOutUntilHidden) {
    P<IFrameWindow> host = wintest::makeHost(CRect(20, 20, 200, 150));
    host->setVisible(true);
    P<CManualTimer> timer = zuvo::newObj<CManualTimer>();
    P<CTimedOverlay> overlay = zuvo::newObj<CTimedOverlay>(host.get(), timer.get());

    host->setOpacity(0.0);
    overlay->fadeIn();
    EXPECT_EQ(10, timer->getDelay());
    EXPECT_TRUE(timer->isRunning());
    int ticks = 0;
    while (timer->isRunning() && ticks < 100) {
        timer->tick();
        ++ticks;
    }
    EXPECT_EQ(18, ticks);
    EXPECT_EQ(0.7, host->getOpacity()) << "exactly the ceiling";
    EXPECT_TRUE(host->isVisible()) << "a fade-in never hides";

    overlay->fadeOut();
    EXPECT_EQ(20, timer->getDelay());
    ticks = 0;
    while (timer->isRunning() && ticks < 100) {
        timer->tick();
        ++ticks;
        if (timer->isRunning()) { EXPECT_TRUE(host->isVisible()) << "tick " << ticks; }
    }
    EXPECT_EQ(9, ticks);
    EXPECT_EQ(0.0, host->getOpacity());
    EXPECT_FALSE(host->isVisible());

    // Just above the floor: hidden at the first tick.
    host->setVisible(true);
    host->setOpacity(0.05);
    overlay->fadeOut();
    timer->tick();
    EXPECT_FALSE(timer->isRunning());
    EXPECT_FALSE(host->isVisible());
    EXPECT_EQ(0.0, host->getOpacity());

    // A fade-in leaves a hidden window hidden.
    overlay->fadeIn();
    timer->tick();
    EXPECT_FALSE(host->isVisible());
    EXPECT_NEAR(0.04, host->getOpacity(), 1e-12);
}

TEST_F(Overlay, ATickOnAWindowThatIsNoFrameFailsAsACast) {
    P<IFrameWindow> host = wintest::makeHost(CRect(20, 20, 200, 150));
    P<IWindow> inner = host->findChildWithID(wintest::str("inner"), true);
    ASSERT_TRUE(inner);
    P<CManualTimer> timer = zuvo::newObj<CManualTimer>();
    P<CTimedOverlay> overlay = zuvo::newObj<CTimedOverlay>(inner.get(), timer.get());
    overlay->fadeIn();
    EXPECT_THROW(timer->tick(), zuvo::CCastError);
    // The release's fade-out fails the same way and is given up.
    inner->setVisible(false);
}

// Counts the system's worker steps taken while the window is hidden: each
// pass of the release's wait gives the system one.
class CHiddenSteps : public zuvo::CObject, public virtual zuvo::IWorker {
public:
    explicit CHiddenSteps(IWindow* window) : m_window(window) {}
    void work() override {
        ++all;
        if (!m_window->isVisible()) ++steps;
    }
    long long getLastWorkTime() const override { return 0; }
    int getPreferredWorkInterval() const override { return 0; }
    void onAddedToWorkerManager(zuvo::IWorkerManager*) override {}
    void onRemovingFromWorkerManager(zuvo::IWorkerManager*) override {}

    int all = 0;
    int steps = 0;

private:
    IWindow* m_window;
};

TEST_F(Overlay, TheLastReleaseFadesOutAndWaitsUntilHidden) {
    P<IFrameWindow> host = wintest::makeHost(CRect(20, 20, 200, 150));
    host->setVisible(true);
    host->setOpacity(0.7);
    P<CManualTimer> timer = zuvo::newObj<CManualTimer>();
    timer->driveByRealTimer();
    P<CTimedOverlay> overlay = zuvo::newObj<CTimedOverlay>(host.get(), timer.get());
    P<CHiddenSteps> hidden = zuvo::newObj<CHiddenSteps>(host.get());
    zuvo::ISystem::getGlobalInstance()->addWorkerWeak(hidden);
    overlay = nullptr;
    zuvo::ISystem::getGlobalInstance()->removeWorker(hidden);
    EXPECT_FALSE(host->isVisible());
    EXPECT_EQ(0.0, host->getOpacity());
    // The fade ended the wait, not the limit: no further pass once the window
    // was hidden (one step may come from the loop's own dispatch of the tick
    // that hid it).
    EXPECT_GT(hidden->all, 0) << "the wait gave the system no step";
    EXPECT_LE(hidden->steps, 1) << "passes of the wait after the window was hidden";
    EXPECT_FALSE(timer->isRunning());
    EXPECT_TRUE(timer->handlers().isEmpty()) << "the overlay unbinds itself";
}

TEST_F(Overlay, TheWaitGivesUpWhenTheWindowIsNeverHidden) {
    P<IFrameWindow> host = wintest::makeHost(CRect(20, 20, 200, 150));
    host->setVisible(true);
    host->setOpacity(0.7);
    // A timer that never expires: the window stays visible.
    P<CManualTimer> timer = zuvo::newObj<CManualTimer>();
    P<CTimedOverlay> overlay = zuvo::newObj<CTimedOverlay>(host.get(), timer.get());
    wxLongLong const start = wxGetLocalTimeMillis();
    overlay = nullptr;
    // It returned: the limit ended the wait, and not before its time.
    EXPECT_GE(wxGetLocalTimeMillis() - start, CDarkParentWindow::FadeOutWaitLimit);
    EXPECT_TRUE(host->isVisible());
    host->setVisible(false);
}

// The processor's factory makes the overlay; a darkened message gets the
// parent itself as its dialog's parent, left unchanged.
TEST_F(Overlay, TheProcessorsFactoryMakesItAroundTheParent) {
    P<IFrameWindow> host = wintest::makeHost(CRect(20, 20, 200, 150));
    host->setVisible(true);
    rar_izoz::registerMessageDialogFactory();
    P<rar_izoz::CMessageProcessor> processor = zuvo::newObj<rar_izoz::CMessageProcessor>(nullptr, nullptr, nullptr);
    P<rar_izoz::IMessageDialogFactory> factory = processor->getDialogFactory();
    rar_izoz::CMessageProcessor::setDefaultDialogFactory(nullptr);
    ASSERT_TRUE(zuvo::tryCast<rar_izoz::CMessageDialogFactory>(factory.get()));
    {
        P<rar_izoz::IDarkOverlay> overlay = factory->createDarkOverlay(nullptr, host.get());
        EXPECT_EQ(static_cast<IWindow*>(host.get()), overlay->getWindow());
        P<rar_izoz::IDarkOverlay> none = factory->createDarkOverlay(nullptr, nullptr);
        EXPECT_EQ(nullptr, none->getWindow());
    }
    EXPECT_TRUE(host->isVisible());
    EXPECT_EQ(1.0, host->getOpacity());
    // The message dialogs are not this factory's: as without a factory.
    P<rar_izoz::CInfoMessage> news = zuvo::newObj<rar_izoz::CInfoMessage>(nullptr, nullptr);
    news->setEffect(rar_izoz::CMessage::EffectDarken);
    EXPECT_THROW(processor->showInfoDialog(news.get(), host.get()), zuvo::CError);
    EXPECT_THROW(factory->createUpdateDialog(nullptr, nullptr, nullptr, nullptr, nullptr), zuvo::CError);
    EXPECT_THROW(factory->createUpgradeDialog(nullptr, nullptr, nullptr, nullptr, nullptr), zuvo::CError);
    EXPECT_TRUE(host->isVisible());
    EXPECT_EQ(1.0, host->getOpacity());
    host->setVisible(false);
}

} // namespace
