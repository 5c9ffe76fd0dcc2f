// The key trigger manager over fake triggers, a test clock and a fake keyboard.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Fakes.h"
#include "zuvo/core/Errors.h"
#include "zuvo/services/KeyTriggerManager.h"
#include "zuvo/services/WorkerManager.h"

using namespace zuvo;
using services_test::FakeKeys;
using services_test::FakeTime;

namespace {

const int Ctrl = -2;
const int Shift = -3;
const int K = 'k';
const int D = 'd';

class CCombination : public CObject, public virtual IKeyCombination {
public:
    explicit CCombination(std::vector<int> keys) : m_keys(std::move(keys)) {}
    int getKeyCount() const override { return static_cast<int>(m_keys.size()); }
    int getKey(int index) const override { return m_keys[static_cast<size_t>(index)]; }

private:
    std::vector<int> m_keys;
};

typedef std::vector<std::string> Journal;

// A sequence of combinations; its handler writes its name into the journal.
class CTrigger : public CObject, public virtual IKeyTrigger {
public:
    CTrigger(std::string name, Journal* journal, std::vector<std::vector<int>> const& steps, long long maxDelay = 1000)
        : m_name(std::move(name)), m_journal(*journal), m_maxDelay(maxDelay) {
        for (std::vector<int> const& keys : steps) m_steps.push_back(newObj<CCombination>(keys));
        m_handlers.add(TKeyTriggerDelegate(this, &CTrigger::onFired, false));
    }

    void setEnabled(bool enabled) override { m_enabled = enabled; }
    void setMaxDelay(long long millis) override { m_maxDelay = millis; }
    bool isEnabled() const override { return m_enabled; }
    int getKeyCombinationCount() const override { return m_count >= 0 ? m_count : static_cast<int>(m_steps.size()); }
    PT<IKeyCombination> getKeyCombination(int index) const override {
        if (index >= static_cast<int>(m_steps.size())) return nullptr;
        return m_steps[static_cast<size_t>(index)];
    }
    long long getMaxDelay() const override { return m_maxDelay; }
    TKeyTriggerDelegateGroup& handlers() override { return m_handlers; }

    void onFired(IKeyTrigger* trigger) {
        EXPECT_EQ(trigger, static_cast<IKeyTrigger*>(this));
        m_journal.push_back(m_name);
        if (action) action();
    }

    std::function<void()> action;
    // A count other than the number of steps, when not -1.
    int m_count = -1;

private:
    std::string m_name;
    Journal& m_journal;
    std::vector<P<IKeyCombination>> m_steps;
    long long m_maxDelay;
    bool m_enabled = true;
    TKeyTriggerDelegateGroup m_handlers;
};

struct KeyTriggers : ::testing::Test {
    Journal fired;
    P<CKeyTriggerManager> manager = newObj<CKeyTriggerManager>(false);

    P<CTrigger> add(char const* name, std::vector<std::vector<int>> const& steps, long long maxDelay = 1000) {
        P<CTrigger> trigger = newObj<CTrigger>(name, &fired, steps, maxDelay);
        manager->addTrigger(trigger);
        return trigger;
    }
    void press(std::vector<int> const& keys) {
        for (int key : keys) manager->onKeyDown(key);
    }
    void release(std::vector<int> const& keys) {
        for (int key : keys) manager->onKeyUp(key);
    }
    void later(long long millis) { FakeTime::now += millis; }
};

TEST_F(KeyTriggers, ASingleCombinationFiresOncePerPress) {
    add("save", {{Ctrl, K}});
    press({Ctrl, K});
    EXPECT_EQ(fired, (Journal{"save"}));
    EXPECT_TRUE(manager->hadActivatedTriggersInLastWork());
    // Held: neither a repeated key-down nor an evaluation fires it again.
    manager->onKeyDown(K);
    manager->work();
    press({Shift});
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_FALSE(manager->hadProgressInLastWork());
    release({K});
    press({K});
    EXPECT_EQ(fired, (Journal{"save", "save"}));
}

TEST_F(KeyTriggers, ARepeatedKeyDownEvaluatesNothing) {
    add("save", {{Ctrl, K}});
    press({Ctrl, K});
    ASSERT_TRUE(manager->hadProgressInLastWork());
    manager->onKeyDown(K);
    EXPECT_TRUE(manager->hadProgressInLastWork());
    EXPECT_TRUE(manager->hadActivatedTriggersInLastWork());
    // A key-up of a key that is not down still evaluates.
    manager->onKeyUp('z');
    EXPECT_FALSE(manager->hadProgressInLastWork());
    EXPECT_FALSE(manager->hadActivatedTriggersInLastWork());
}

TEST_F(KeyTriggers, ATwoStepSequenceFiresWithinTheDelay) {
    add("chord", {{Ctrl, K}, {Ctrl, D}}, 1000);
    press({Ctrl, K});
    EXPECT_TRUE(manager->hadProgressInLastWork());
    EXPECT_TRUE(fired.empty());
    release({K});
    later(900);
    press({D});
    EXPECT_EQ(fired, (Journal{"chord"}));

    // Too late: the sequence starts over.
    release({Ctrl, D});
    press({Ctrl, K});
    release({Ctrl, K});
    later(1001);
    press({Ctrl, D});
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(KeyTriggers, HoldingTheFirstStepRenewsTheProgressTime) {
    add("chord", {{Ctrl, K}, {D}}, 1000);
    press({Ctrl, K});
    for (int i = 0; i < 3; ++i) {
        later(800);
        manager->work();
    }
    release({Ctrl, K});
    later(800);
    press({D});
    EXPECT_EQ(fired, (Journal{"chord"}));
}

TEST_F(KeyTriggers, CombinationsAlreadyDownArePassedInOneEvaluation) {
    add("chord", {{Ctrl}, {Ctrl, K}});
    manager->onKeyDown(K);
    EXPECT_TRUE(fired.empty());
    manager->onKeyDown(Ctrl);
    EXPECT_EQ(fired, (Journal{"chord"}));
}

TEST_F(KeyTriggers, TriggersOnOneCombinationFireNewestFirst) {
    add("first", {{K}});
    P<CTrigger> second = add("second", {{K}});
    add("third", {{K}});
    manager->addTrigger(second);
    press({K});
    EXPECT_EQ(fired, (Journal{"second", "third", "second", "first"}));
    fired.clear();
    release({K});
    manager->removeTrigger(second);
    manager->removeTrigger(nullptr);
    manager->addTrigger(nullptr);
    press({K});
    EXPECT_EQ(fired, (Journal{"third", "second", "first"}));
}

TEST_F(KeyTriggers, ResetStateRearms) {
    add("save", {{Ctrl, K}});
    press({Ctrl, K});
    manager->resetState();
    // No key counts as down until it is reported again.
    manager->work();
    EXPECT_EQ(fired.size(), 1u);
    press({Ctrl, K});
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(KeyTriggers, DisabledEmptyAndKeylessTriggers) {
    P<CTrigger> disabled = add("disabled", {{K}});
    disabled->setEnabled(false);
    add("nothing", {});
    P<CTrigger> keyless = add("keyless", {{}});
    manager->work();
    EXPECT_EQ(fired, (Journal{"keyless"}));
    manager->work();
    press({K});
    EXPECT_EQ(fired, (Journal{"keyless"}));

    // Enabled while the key is held: it fires; disabled it loses the activation.
    disabled->setEnabled(true);
    manager->work();
    EXPECT_EQ(fired, (Journal{"keyless", "disabled"}));
    disabled->setEnabled(false);
    manager->work();
    disabled->setEnabled(true);
    manager->work();
    EXPECT_EQ(fired, (Journal{"keyless", "disabled", "disabled"}));
}

TEST_F(KeyTriggers, ASequenceThatGotShorterStartsOver) {
    P<CTrigger> chord = add("chord", {{Ctrl}, {K}, {D}});
    press({Ctrl});
    release({Ctrl});
    press({K});
    release({K});
    chord->m_count = 2;
    press({D});
    EXPECT_TRUE(fired.empty());
    chord->m_count = 5;
    EXPECT_THROW(press({Ctrl, K}), CInvalidObjectStateError);
}

TEST_F(KeyTriggers, DelegatesMayChangeTheManager) {
    P<CTrigger> once = add("once", {{K}});
    P<CTrigger> other = add("other", {{K}});
    once->action = [this, &once] {
        manager->removeTrigger(once);
        manager->addTrigger(newObj<CTrigger>("added", &fired, std::vector<std::vector<int>>{{D}}));
    };
    press({K});
    press({D});
    EXPECT_EQ(fired, (Journal{"other", "once", "added"}));
}

TEST_F(KeyTriggers, TriggersCallingBackWhileEvaluatedAreRefused) {
    class CMeddling : public CTrigger {
    public:
        using CTrigger::CTrigger;
        bool isEnabled() const override {
            if (meddle) meddle();
            return true;
        }
        std::function<void()> meddle;
    };
    P<CMeddling> meddling = newObj<CMeddling>("m", &fired, std::vector<std::vector<int>>{{K}});
    manager->addTrigger(meddling);
    meddling->meddle = [this] { manager->onKeyDown(D); };
    EXPECT_THROW(press({K}), CInvalidObjectStateError);
    meddling->meddle = nullptr;
    // The lock and the state are usable again.
    press({D});
    EXPECT_EQ(fired, (Journal{"m"}));
}

TEST_F(KeyTriggers, AsAWorker) {
    EXPECT_EQ(manager->getPreferredWorkInterval(), 50);
    P<CWorkerManager> workers = newObj<CWorkerManager>();
    workers->addWorkerStrong(manager);
    later(10);
    workers->work();
    EXPECT_EQ(manager->getLastWorkTime(), FakeTime::now.load());
    workers->removeWorker(manager);
}

TEST(KeyTriggersWithKeyboard, WorkFiresFromPolledKeyState) {
    Journal fired;
    P<CKeyTriggerManager> manager = newObj<CKeyTriggerManager>(true);
    P<CTrigger> trigger = newObj<CTrigger>("polled", &fired, std::vector<std::vector<int>>{{Ctrl, K}});
    manager->addTrigger(trigger);
    FakeKeys::set({Ctrl});
    manager->work();
    EXPECT_TRUE(fired.empty());
    FakeKeys::set({Ctrl, K});
    manager->work();
    EXPECT_EQ(fired, (Journal{"polled"}));
    manager->work();
    FakeKeys::set({});
    manager->work();
    FakeKeys::set({Ctrl, K});
    // The reported keys do not matter.
    manager->onKeyUp(K);
    EXPECT_EQ(fired, (Journal{"polled", "polled"}));
    FakeKeys::set({});
}

} // namespace
