// The observable value list: delegation to the inner list and notifications.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Fakes.h"
#include "zuvo/containers/ObservableValueList.h"
#include "zuvo/text/Values.h"

using namespace zuvo;
using services_test::str;
using services_test::utf8;

namespace {

typedef std::vector<std::string> Journal;

// Writes "<id>:<event>:<name>" for every notice; an optional action runs
// inside the notice.
class CRecorder : public CObject, public virtual IValueListListener {
public:
    CRecorder(std::string id, Journal* journal) : m_id(std::move(id)), m_journal(*journal) {}

    void onValueChanged(IObservableValueList* list, String const& name) override { note(list, "changed", name); }
    void onValueAdded(IObservableValueList* list, String const& name) override { note(list, "added", name); }
    void onValueRemoved(IObservableValueList* list, String const& name) override { note(list, "removed", name); }
    void onAllValuesRemoved(IObservableValueList* list) override { note(list, "all", String()); }

    std::function<void()> action;
    IObservableValueList* lastList = nullptr;

private:
    void note(IObservableValueList* list, char const* event, String const& name) {
        lastList = list;
        std::string entry = m_id + ":" + event;
        if (!name->isEmpty()) entry += ":" + utf8(name);
        m_journal.push_back(entry);
        if (action) action();
    }

    std::string m_id;
    Journal& m_journal;
};

struct ObservableValueList : ::testing::Test {
    P<CObservableValueList> list = newObj<CObservableValueList>();
    Journal journal;
    P<CRecorder> a = newObj<CRecorder>("A", &journal);
    P<CRecorder> b = newObj<CRecorder>("B", &journal);
    P<CRecorder> c = newObj<CRecorder>("C", &journal);

    void addAll() {
        list->addValueListListenerWeak(a);
        list->addValueListListenerWeak(b);
        list->addValueListListenerWeak(c);
    }
    ~ObservableValueList() override {
        while (list->removeValueListListener(a) || list->removeValueListListener(b) ||
               list->removeValueListListener(c)) {
        }
    }
};

TEST_F(ObservableValueList, SetValueTellsAddedThenChangedEvenForTheSameObject) {
    list->addValueListListenerWeak(a);
    P<IBase> value = newObj<CInt>(5);
    EXPECT_TRUE(list->setValue(str("size"), value));
    EXPECT_FALSE(list->setValue(str("size"), value));
    EXPECT_EQ(journal, (Journal{"A:added:size", "A:changed:size"}));
    EXPECT_EQ(a->lastList, static_cast<IObservableValueList*>(list.get()));
    EXPECT_EQ(list->getValue(str("size")).get(), value.get());
}

TEST_F(ObservableValueList, NoticesCarryTheCallersNameAndSeeTheChangeMade) {
    list->addValueListListenerWeak(a);
    list->setValue(str("visible"), nullptr);
    journal.clear();
    bool seenGone = false;
    a->action = [&] { seenGone = !list->hasValue(str("VISIBLE")); };
    list->setValue(str("Visible"), newObj<CBool>(true));
    EXPECT_FALSE(seenGone);
    EXPECT_TRUE(list->removeValue(str("vIsible")));
    EXPECT_TRUE(seenGone);
    EXPECT_EQ(journal, (Journal{"A:changed:Visible", "A:removed:vIsible"}));
}

TEST_F(ObservableValueList, RemovalsNotifyOnlyWhatTheyRemoveButRemoveAllAlways) {
    addAll();
    EXPECT_FALSE(list->removeValue(str("missing")));
    EXPECT_TRUE(journal.empty());
    list->removeAllValues();
    EXPECT_EQ(journal, (Journal{"C:all", "B:all", "A:all"}));
}

TEST_F(ObservableValueList, TypedSettersAndAssignmentAreSilent) {
    addAll();
    EXPECT_TRUE(list->setIntValue(str("n"), 7));
    EXPECT_FALSE(list->setIntValue(str("n"), 8));
    list->setInt64Value(str("big"), 1LL << 40);
    list->setBoolValue(str("flag"), true);
    list->setDoubleValue(str("d"), 2.5);
    list->setFloatValue(str("f"), 1.5f);
    list->setStringValue(str("s"), str("text"));
    EXPECT_EQ(list->getIntValue(str("n"), 0), 8);
    EXPECT_EQ(list->getInt64Value(str("big"), 0), 1LL << 40);
    EXPECT_TRUE(list->getBoolValue(str("flag"), false));
    EXPECT_EQ(list->getDoubleValue(str("d"), 0), 2.5);
    EXPECT_EQ(list->getFloatValue(str("f"), 0), 1.5f);
    EXPECT_EQ(utf8(list->getStringValue(str("s"), String())), "text");

    CValueList other(true);
    other.setIntValue(str("Only"), 1);
    *list = static_cast<IValueList const&>(other);
    EXPECT_TRUE(list->isCaseSensitive());
    EXPECT_TRUE(list->hasValue(str("Only")));
    EXPECT_FALSE(list->hasValue(str("n")));
    EXPECT_TRUE(journal.empty());

    // The listeners are still there.
    list->setValue(str("x"), nullptr);
    EXPECT_EQ(journal, (Journal{"C:added:x", "B:added:x", "A:added:x"}));
}

TEST_F(ObservableValueList, SelfAssignmentKeepsEveryEntry) {
    list->setIntValue(str("a"), 1);
    list->setIntValue(str("b"), 2);
    *list = static_cast<IValueList const&>(*list);
    *list = static_cast<IObservableValueList const&>(*list);
    *list = *list;
    EXPECT_EQ(list->getIntValue(str("a"), 0), 1);
    EXPECT_EQ(list->getIntValue(str("b"), 0), 2);
}

TEST_F(ObservableValueList, CopiesAndClonesShareEntriesButNoListeners) {
    addAll();
    P<IBase> value = newObj<CInt>(3);
    list->setValue(str("k"), value);
    journal.clear();

    P<CObservableValueList> copy = newObj<CObservableValueList>(*list);
    P<IValueList> clone = list->clone();
    ASSERT_NE(nullptr, dynamic_cast<CObservableValueList*>(clone.get()));
    for (IValueList* made : {static_cast<IValueList*>(copy.get()), clone.get()}) {
        EXPECT_FALSE(made->isCaseSensitive());
        EXPECT_EQ(made->getValue(str("K")).get(), value.get());
        made->setValue(str("other"), nullptr);
        made->removeAllValues();
    }
    EXPECT_TRUE(journal.empty());

    CObservableValueList fromPlain(static_cast<IValueList const&>(CValueList(true)));
    EXPECT_TRUE(fromPlain.isCaseSensitive());
}

TEST_F(ObservableValueList, ListenersAreToldNewestFirstAndPerRegistration) {
    addAll();
    list->addValueListListenerStrong(a);
    list->setValue(str("x"), nullptr);
    EXPECT_EQ(journal, (Journal{"A:added:x", "C:added:x", "B:added:x", "A:added:x"}));

    journal.clear();
    EXPECT_TRUE(list->removeValueListListener(a));
    list->setValue(str("x"), nullptr);
    EXPECT_EQ(journal, (Journal{"A:changed:x", "C:changed:x", "B:changed:x"}));

    P<CRecorder> stranger = newObj<CRecorder>("S", &journal);
    EXPECT_FALSE(list->removeValueListListener(stranger));
    // Null registrations are ignored.
    list->addValueListListenerWeak(nullptr);
    list->addValueListListenerStrong(nullptr);
    EXPECT_FALSE(list->removeValueListListener(nullptr));
}

TEST_F(ObservableValueList, StrongEntriesKeepTheirListenerAlive) {
    Journal own;
    CRecorder* raw = new CRecorder("T", &own);
    list->addValueListListenerStrong(raw);
    raw->release();
    list->setValue(str("x"), nullptr);
    EXPECT_EQ(own, (Journal{"T:added:x"}));
    EXPECT_EQ(raw->getRefCount(), 1);
}

// A listener that removes itself or others while a notice runs: every listener
// still registered is told exactly once, a removed one not at all.
struct RemovalCase {
    char const* name;
    char const* actor;     // who acts
    char const* removes;   // whom it removes
    Journal expected;
};

class ObservableRemoval : public ObservableValueList, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(ObservableRemoval, EachRemainingListenerIsToldOnce) {
    RemovalCase const& p = GetParam();
    addAll();
    P<CRecorder> four = newObj<CRecorder>("D", &journal);
    list->addValueListListenerWeak(four);
    std::map<std::string, CRecorder*> byId{{"A", a}, {"B", b}, {"C", c}, {"D", four}};
    CRecorder* actor = byId[p.actor];
    CRecorder* victim = byId[p.removes];
    actor->action = [&] {
        list->removeValueListListener(victim);
        actor->action = nullptr;
    };
    list->setValue(str("x"), nullptr);
    EXPECT_EQ(journal, p.expected) << p.name;
    list->removeValueListListener(four);
}

INSTANTIATE_TEST_SUITE_P(
    Passes, ObservableRemoval,
    ::testing::Values(RemovalCase{"itself", "C", "C", {"D:added:x", "C:added:x", "B:added:x", "A:added:x"}},
                      RemovalCase{"an earlier one", "C", "A", {"D:added:x", "C:added:x", "B:added:x"}},
                      RemovalCase{"the next one", "C", "B", {"D:added:x", "C:added:x", "A:added:x"}},
                      RemovalCase{"one told already", "B", "D", {"D:added:x", "C:added:x", "B:added:x", "A:added:x"}}));

TEST_F(ObservableValueList, AListenerThatThrowsEndsThePassAfterTheChange) {
    addAll();
    b->action = [] { throw CError(String(L"listener failed"), nil); };
    EXPECT_THROW(list->setValue(str("x"), nullptr), CError);
    EXPECT_EQ(journal, (Journal{"C:added:x", "B:added:x"}));
    EXPECT_TRUE(list->hasValue(str("x")));
    b->action = nullptr;
}

TEST_F(ObservableValueList, AListenerMayReleaseTheLastReferenceToTheList) {
    list->addValueListListenerWeak(a);
    list->addValueListListenerWeak(b);
    IObservableValueList* raw = list.get();
    raw->addRef();
    list = nullptr;
    // B releases the list while it is told; A, registered earlier, is not told.
    b->action = [raw] { raw->release(); };
    raw->setValue(str("x"), nullptr);
    EXPECT_EQ(journal, (Journal{"B:added:x"}));
    b->action = nullptr;
    list = newObj<CObservableValueList>();
}

} // namespace
