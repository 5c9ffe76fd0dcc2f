// The drop list: items and selection kept by the facade, selection listeners
// told newest first, items that move between lists, a core that is told of
// every change, and indices that are checked before anything changes.
#include <gtest/gtest.h>

#include <functional>

#include "zuvo/gui/controls/DropListItem.h"

#include "MoreControlTests.h"

using namespace gui_test;

namespace {

// An item that writes "<text>:adding" and "<text>:removing" before it does
// what the standard item does.
class CLoggingItem : public CDropListItem {
public:
    CLoggingItem(char const* text, Log* log) : CDropListItem(String(text)), m_log(log) {}

    void onAddingToDropList(IDropList* list) override {
        m_log->push_back(str(getText()) + ":adding");
        CDropListItem::onAddingToDropList(list);
    }
    void onRemovingFromDropList(IDropList* list) override {
        m_log->push_back(str(getText()) + ":removing");
        CDropListItem::onRemovingFromDropList(list);
    }

private:
    Log* m_log;
};

// The texts of a list's items in order: "a b c".
std::string texts(IDropList* list) {
    std::string out;
    P<IEnum> items = list->getItemEnum();
    while (items->hasMore()) {
        P<IBase> next = items->next();
        out += (out.empty() ? "" : " ") + str(cast<IDropListItem>(next.get())->getText());
    }
    return out;
}

// A list "d" with the items a, b, c and the listener L, linked to a core or not.
struct SList {
    explicit SList(bool linked) : listener(newObj<CFieldListener>("L", &heard)) {
        if (linked) {
            list = f.add<CDropList>("d");
        } else {
            list = newObj<CDropList>();
            list->setID(String("d"));
        }
        for (char const* text : {"a", "b", "c"}) add(text);
        list->addSelectionListenerStrong(listener);
        f.lines().clear();
    }
    P<IDropListItem> add(char const* text) {
        P<IDropListItem> item = list->newItem(String(text));
        list->addItem(item);
        return item;
    }
    IDropListItem* at(int index) { return P<IDropListItem>(list->getItemAt(index)).get(); }

    Log heard;
    SMoreControlFrame f;
    P<CDropList> list;
    P<CFieldListener> listener;
};

} // namespace

TEST(DropList, NewListIsEmptyAndNewItemAddsNothing) {
    P<CDropList> list = newObj<CDropList>();
    EXPECT_EQ(0, list->getItemCount());
    EXPECT_EQ(-1, list->getSelectedItemIndex());
    EXPECT_TRUE(list->getSelectedItem().isNull());
    P<IDropListItem> item = list->newItem(String("x"));
    EXPECT_EQ("x", str(item->getText()));
    EXPECT_EQ(0, list->getItemCount());
    EXPECT_TRUE(item->getParentDropList().isNull());
    EXPECT_EQ(-1, list->findItem(item));
    // The full form under no parent: an empty text, no core.
    P<CDropList> placed = newObj<CDropList>(static_cast<IWindow*>(nullptr));
    EXPECT_EQ("", str(placed->getText()));
    EXPECT_FALSE(placed->hasDisplayLink());
}

TEST(DropList, SelectionFollowsInsertionsAndRemovalsAndNotifiesOnlyItsChanges) {
    P<IDropListItem> foreign = newObj<CDropListItem>(String("f"));
    P<CDropList> other = newObj<CDropList>();
    other->addItem(foreign);
    struct Step {
        char const* what;
        std::function<void(SList&)> run;
        char const* items;
        int selected;
        Log heard;
    };
    std::vector<Step> const steps = {
        {"selectItemAt(1)", [](SList& s) { s.list->selectItemAt(1); }, "a b c", 1, {"L@d=1"}},
        {"selectItemAt(1) again", [](SList& s) { s.list->selectItemAt(1); }, "a b c", 1, {}},
        {"insertItemAt(0, x)", [](SList& s) { s.list->insertItemAt(0, s.list->newItem(String("x"))); }, "x a b c", 2,
         {}},
        {"insertItemAt(2, y) at the selection", [](SList& s) { s.list->insertItemAt(2, s.list->newItem(String("y"))); },
         "x a y b c", 3, {}},
        {"selectItemAt(2)", [](SList& s) { s.list->selectItemAt(2); }, "x a y b c", 2, {"L@d=2"}},
        {"removeItemAt(0) below", [](SList& s) { s.list->removeItemAt(0); }, "a y b c", 1, {}},
        {"removeItemAt(3) above", [](SList& s) { s.list->removeItemAt(3); }, "a y b", 1, {}},
        {"removeItemAt(1) the selected", [](SList& s) { s.list->removeItemAt(1); }, "a b", -1, {"L@d=-1"}},
        {"selectItem(b)", [](SList& s) { s.list->selectItem(s.at(1)); }, "a b", 1, {"L@d=1"}},
        {"removeItem(b) the selected", [](SList& s) { s.list->removeItem(s.at(1)); }, "a", -1, {"L@d=-1"}},
        {"removeItem of another list's item", [&](SList& s) { s.list->removeItem(foreign); }, "a", -1, {}},
        {"selectItemAt(0)", [](SList& s) { s.list->selectItemAt(0); }, "a", 0, {"L@d=0"}},
        {"selectItem of another list's item", [&](SList& s) { s.list->selectItem(foreign); }, "a", -1, {"L@d=-1"}},
        {"selectItemAt(0) again", [](SList& s) { s.list->selectItemAt(0); }, "a", 0, {"L@d=0"}},
        {"selectItem(null)", [](SList& s) { s.list->selectItem(nullptr); }, "a", -1, {"L@d=-1"}},
        {"selectItem(null) again", [](SList& s) { s.list->selectItem(nullptr); }, "a", -1, {}},
        {"removeAllItems without selection", [](SList& s) { s.list->removeAllItems(); }, "", -1, {}},
        {"two more, the second selected",
         [](SList& s) {
             s.add("p");
             s.list->selectItem(s.add("q"));
         },
         "p q", 1, {"L@d=1"}},
        {"removeAllItems with selection", [](SList& s) { s.list->removeAllItems(); }, "", -1, {"L@d=-1"}},
    };
    for (bool linked : {false, true}) {
        SList s(linked);
        for (Step const& step : steps) {
            SCOPED_TRACE(std::string(step.what) + (linked ? " linked" : " unlinked"));
            s.heard.clear();
            step.run(s);
            EXPECT_EQ(step.items, texts(s.list));
            EXPECT_EQ(step.selected, s.list->getSelectedItemIndex());
            EXPECT_EQ(step.heard, s.heard);
            P<IDropListItem> selected = s.list->getSelectedItem();
            if (step.selected >= 0) {
                ASSERT_FALSE(selected.isNull());
                EXPECT_EQ(s.at(step.selected), selected.get());
            } else {
                EXPECT_TRUE(selected.isNull());
            }
        }
    }
    EXPECT_EQ(static_cast<IDropList*>(other.get()), foreign->getParentDropList().get());
}

TEST(DropList, RemoveAllTellsTheItemsInIndexOrderAndALinkedCoreEvenWhenEmpty) {
    Log told;
    SMoreControlFrame f;
    P<CDropList> list = f.add<CDropList>("d");
    P<CLoggingItem> items[] = {newObj<CLoggingItem>("a", &told), newObj<CLoggingItem>("b", &told),
                               newObj<CLoggingItem>("c", &told)};
    for (P<CLoggingItem> const& item : items) list->addItem(item);
    told.clear();
    f.lines().clear();
    list->removeAllItems();
    EXPECT_EQ((Log{"a:removing", "b:removing", "c:removing"}), told);
    EXPECT_EQ((Log{"d:removingAllItems/3", "d:removedAllItems/0"}), f.lines());
    for (P<CLoggingItem> const& item : items) {
        EXPECT_TRUE(item->getParentDropList().isNull());
        EXPECT_EQ(1, item->getRefCount());
    }
    f.lines().clear();
    list->removeAllItems();
    EXPECT_EQ((Log{"d:removingAllItems/0", "d:removedAllItems/0"}), f.lines());
}

TEST(DropList, ListenersAreToldNewestFirstAndStayInTheFacade) {
    Log heard;
    P<CFieldListener> l1 = newObj<CFieldListener>("l1", &heard);
    P<CFieldListener> l2 = newObj<CFieldListener>("l2", &heard);
    P<CFieldListener> l3 = newObj<CFieldListener>("l3", &heard);
    SList s(true);
    s.list->removeSelectionListener(s.listener);
    s.list->addSelectionListenerStrong(l1);
    s.list->addSelectionListenerWeak(l2);
    s.list->addSelectionListenerStrong(l3);
    EXPECT_EQ("l1:strong l2:weak l3:strong", holds(s.list->getSelectionListenerEnum()));
    // A listener that removes itself during the call, and one added meanwhile.
    P<CFieldListener> late = newObj<CFieldListener>("late", &heard);
    l2->action = [&] {
        s.list->removeSelectionListener(l2);
        s.list->addSelectionListenerWeak(late);
    };
    s.list->selectItemAt(2);
    EXPECT_EQ((Log{"l3@d=2", "l2@d=2", "l1@d=2"}), heard);
    EXPECT_EQ("l1:strong l3:strong late:weak", holds(s.list->getSelectionListenerEnum()));
    // The core heard of the selection only.
    EXPECT_EQ((Log{"d:selectItemAt(2)"}), s.f.lines());
    s.list->removeSelectionListener(late);
    s.list->removeSelectionListener(late);
    EXPECT_EQ("l1:strong l3:strong", holds(s.list->getSelectionListenerEnum()));
    EXPECT_THROW(s.list->addSelectionListenerWeak(nullptr), CInvalidArgError);
}

TEST(DropList, MovingTheSelectedItemToAnotherList) {
    Log heard;
    P<CFieldListener> la = newObj<CFieldListener>("LA", &heard);
    P<CFieldListener> lb = newObj<CFieldListener>("LB", &heard);
    SMoreControlFrame f;
    P<CDropList> a = f.add<CDropList>("A");
    P<CDropList> b = f.add<CDropList>("B");
    for (char const* text : {"a0", "a1", "a2"}) a->addItem(a->newItem(String(text)));
    b->addItem(b->newItem(String("b0")));
    a->selectItemAt(1);
    b->selectItemAt(0);
    a->addSelectionListenerWeak(la);
    b->addSelectionListenerWeak(lb);
    P<IDropListItem> moved = a->getItemAt(1);
    f.lines().clear();

    b->addItem(moved);
    EXPECT_EQ("a0 a2", texts(a));
    EXPECT_EQ("b0 a1", texts(b));
    EXPECT_EQ(-1, a->getSelectedItemIndex());
    EXPECT_EQ(0, b->getSelectedItemIndex());
    EXPECT_EQ((Log{"LA@A=-1"}), heard);
    EXPECT_EQ(static_cast<IDropList*>(b.get()), moved->getParentDropList().get());
    // B's core hears of the insertion around A's removal.
    EXPECT_EQ((Log{"B:insertingItemAt(1,a1)/1", "A:findItem(a1)", "A:facadeFound(1)", "A:removingItem(a1,1)/3",
                   "A:removedItem(a1,1)/2", "B:insertedItemAt(1,a1)/2"}),
              f.lines());
    // Held by B's array, the test and nothing else.
    EXPECT_EQ(2, refCount(moved));
}

TEST(DropList, FindItemIsTheCoresAnswerOrTheArraySearchWhenTheCoreAsksBack) {
    SList s(true);
    CFakeCoreDropList* core = fakeCoreOf<CFakeCoreDropList>(s.list);
    ASSERT_NE(nullptr, core);
    P<IDropListItem> c = s.list->getItemAt(2);
    EXPECT_EQ(2, s.list->findItem(c));
    EXPECT_EQ((Log{"d:findItem(c)", "d:facadeFound(2)"}), s.f.lines());
    core->findAnswer = 7;
    EXPECT_EQ(7, s.list->findItem(c));
    core->findAnswer = -1;
    EXPECT_EQ(-1, s.list->findItem(c));
    // Unlinked, the array answers; a null item is nowhere.
    s.f.frame->removeChild(s.list);
    s.f.lines().clear();
    EXPECT_EQ(2, s.list->findItem(c));
    EXPECT_EQ(-1, s.list->findItem(nullptr));
    EXPECT_TRUE(s.f.lines().empty());
}

TEST(DropList, RemoveItemChecksTheCoresAnswerAgainstTheItems) {
    SList s(true);
    CFakeCoreDropList* core = fakeCoreOf<CFakeCoreDropList>(s.list);
    P<IDropListItem> b = s.list->getItemAt(1);
    P<IDropListItem> c = s.list->getItemAt(2);
    // Out of range, or where another item stands: the list finds the item itself.
    core->findAnswer = 9;
    s.list->removeItem(c);
    EXPECT_EQ("a b", texts(s.list));
    core->findAnswer = 0;
    s.list->removeItem(b);
    EXPECT_EQ("a", texts(s.list));
    EXPECT_TRUE(b->getParentDropList().isNull());
    // The core says the item is not there: nothing happens.
    core->findAnswer = -1;
    s.f.lines().clear();
    s.list->removeItem(s.at(0));
    EXPECT_EQ("a", texts(s.list));
    EXPECT_EQ((Log{"d:findItem(a)"}), s.f.lines());
}

TEST(DropList, CoreIsToldOfInsertionsRemovalsSelectionAndTextsButGetsNothingAtCreation) {
    SMoreControlFrame f;
    P<CDropList> list = newObj<CDropList>();
    list->setID(String("d"));
    list->addItem(list->newItem(String("a")));
    list->addItem(list->newItem(String("b")));
    list->selectItemAt(1);
    f.frame->addChild(list);
    CFakeCoreDropList* core = fakeCoreOf<CFakeCoreDropList>(list);
    ASSERT_NE(nullptr, core);
    EXPECT_EQ(2, core->itemsAtStart);
    EXPECT_EQ(1, core->selectionAtStart);
    EXPECT_EQ((Log{"d:create@fake"}), f.lines());

    f.lines().clear();
    P<IDropListItem> a = list->getItemAt(0);
    list->insertItemAt(1, list->newItem(String("x")));
    list->removeItemAt(0);
    list->selectItemAt(0);
    a->setText(String("a"));
    P<IDropListItem> x = list->getItemAt(0);
    x->setText(String("x"));
    x->setText(String("x"));
    EXPECT_EQ((Log{"d:insertingItemAt(1,x)/2", "d:insertedItemAt(1,x)/3", "d:removingItem(a,0)/3",
                   "d:removedItem(a,0)/2", "d:selectItemAt(0)", "d:itemTextChanged(x)", "d:itemTextChanged(x)"}),
              f.lines());
    // The shift of the selection was not passed on.
    EXPECT_EQ(0, list->getSelectedItemIndex());
}

TEST(DropList, AddingAMemberMovesItLastWithTheCountUnchanged) {
    Log told;
    SList s(true);
    P<CLoggingItem> d = newObj<CLoggingItem>("d", &told);
    s.list->addItem(d);
    s.list->selectItemAt(1);
    s.heard.clear();
    s.f.lines().clear();
    P<IDropListItem> a = s.list->getItemAt(0);
    s.list->addItem(a);
    EXPECT_EQ("b c d a", texts(s.list));
    EXPECT_EQ(4, s.list->getItemCount());
    // The selected b moved up with the removal of a.
    EXPECT_EQ(0, s.list->getSelectedItemIndex());
    EXPECT_TRUE(s.heard.empty());
    EXPECT_EQ(static_cast<IDropList*>(s.list.get()), a->getParentDropList().get());
    EXPECT_EQ((Log{"d:insertingItemAt(4,a)/4", "d:findItem(a)", "d:facadeFound(0)", "d:removingItem(a,0)/4",
                   "d:removedItem(a,0)/3", "d:insertedItemAt(3,a)/4"}),
              s.f.lines());
    // Into its own list at a given place: out first, then in there.
    told.clear();
    s.list->insertItemAt(0, d);
    EXPECT_EQ("d b c a", texts(s.list));
    EXPECT_EQ((Log{"d:adding", "d:removing"}), told);
    EXPECT_EQ(2, d->getRefCount());
}

TEST(DropList, IndicesOutOfRangeThrowAndChangeNothing) {
    SList s(true);
    s.list->selectItemAt(1);
    P<IDropListItem> extra = s.list->newItem(String("e"));
    struct Case {
        char const* what;
        std::function<void()> call;
    } const cases[] = {
        {"insertItemAt(-1)", [&] { s.list->insertItemAt(-1, extra); }},
        {"insertItemAt(count + 1)", [&] { s.list->insertItemAt(4, extra); }},
        {"insertItemAt(null)", [&] { s.list->insertItemAt(0, nullptr); }},
        {"addItem(null)", [&] { s.list->addItem(nullptr); }},
        {"removeItemAt(-1)", [&] { s.list->removeItemAt(-1); }},
        {"removeItemAt(count)", [&] { s.list->removeItemAt(3); }},
        {"getItemAt(-1)", [&] { s.list->getItemAt(-1); }},
        {"getItemAt(count)", [&] { s.list->getItemAt(3); }},
        {"selectItemAt(-2)", [&] { s.list->selectItemAt(-2); }},
        {"selectItemAt(count)", [&] { s.list->selectItemAt(3); }},
    };
    s.heard.clear();
    s.f.lines().clear();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(c.call(), CInvalidArgError);
        EXPECT_EQ("a b c", texts(s.list));
        EXPECT_EQ(1, s.list->getSelectedItemIndex());
        EXPECT_TRUE(s.f.lines().empty());
        EXPECT_TRUE(s.heard.empty());
        EXPECT_TRUE(extra->getParentDropList().isNull());
    }
    // A core answering an index out of range makes selectItem throw the same.
    fakeCoreOf<CFakeCoreDropList>(s.list)->findAnswer = 3;
    EXPECT_THROW(s.list->selectItem(s.at(0)), CInvalidArgError);
    EXPECT_EQ(1, s.list->getSelectedItemIndex());
    // The ends of the ranges are fine.
    s.list->insertItemAt(3, extra);
    EXPECT_EQ("a b c e", texts(s.list));
    s.list->selectItemAt(-1);
    EXPECT_EQ(-1, s.list->getSelectedItemIndex());
}

TEST(DropList, ItemsOutlivingTheirListForgetIt) {
    Log heard;
    P<CFieldListener> listener = newObj<CFieldListener>("L", &heard);
    P<IDropListItem> kept;
    P<IDropListItem> loose = newObj<CDropListItem>(String("loose"));
    {
        SMoreControlFrame f;
        P<CDropList> list = f.add<CDropList>("d");
        list->addItem(list->newItem(String("a")));
        kept = list->newItem(String("k"));
        list->addItem(kept);
        list->selectItemAt(1);
        list->addSelectionListenerWeak(listener);
        EXPECT_EQ(static_cast<IDropList*>(list.get()), kept->getParentDropList().get());
        f.frame->removeChild(list);
        f.lines().clear();
        list = nullptr;
        // The list told its items only: no listener, no core.
        EXPECT_TRUE(heard.empty());
        EXPECT_TRUE(f.lines().empty());
    }
    EXPECT_TRUE(kept->getParentDropList().isNull());
    EXPECT_EQ(1, refCount(kept));
    kept->setText(String("still here"));
    EXPECT_EQ("still here", str(kept->getText()));
    // An item without a list only keeps its text.
    loose->setText(String("free"));
    EXPECT_EQ("free", str(loose->getText()));
}

TEST(DropListItem, DataSlotsHoldTheirObjectsStrongly) {
    P<IDropListItem> item = newObj<CDropListItem>(String("i"));
    P<CObject> first = newObj<CObject>();
    P<CObject> second = newObj<CObject>();
    EXPECT_TRUE(item->getDropListData().isNull());
    EXPECT_TRUE(item->getUserData().isNull());
    item->setDropListData(first);
    item->setUserData(first);
    EXPECT_EQ(3, first->getRefCount());
    EXPECT_EQ(static_cast<IBase*>(first.get()), item->getDropListData().get());
    item->setUserData(first);
    EXPECT_EQ(3, first->getRefCount());
    item->setUserData(second);
    EXPECT_EQ(2, first->getRefCount());
    EXPECT_EQ(static_cast<IBase*>(second.get()), item->getUserData().get());
    item->setDropListData(nullptr);
    EXPECT_EQ(1, first->getRefCount());
    item = nullptr;
    EXPECT_EQ(1, second->getRefCount());
}
