// The swap button's pair of printout items and their references.
#include <gtest/gtest.h>

#include "slv/print/GraphicButtonSwap.h"
#include "slv/print/Printout.h"

namespace {

// Counts its destructions.
class CCountedItem : public slv::CPrintoutItem {
public:
    explicit CCountedItem(int* destroyed) : m_destroyed(destroyed) {}
    ~CCountedItem() override { ++*m_destroyed; }

private:
    int* m_destroyed;
};

} // namespace

TEST(SwapButton, UnsetItemsAreNull) {
    zuvo::P<slv::CGraphicButtonSwap> button = zuvo::newObj<slv::CGraphicButtonSwap>();
    EXPECT_TRUE(button->GetItem1().isNull());
    EXPECT_TRUE(button->GetItem2().isNull());
}

TEST(SwapButton, ReferencesOfBothSlots) {
    using Setter = void (slv::CGraphicButtonSwap::*)(slv::CPrintoutItem*);
    using Getter = zuvo::P<slv::CPrintoutItem> (slv::CGraphicButtonSwap::*)() const;
    struct Slot {
        Setter set;
        Getter get;
        Getter other;
    } const slots[] = {
        {&slv::CGraphicButtonSwap::SetItem1, &slv::CGraphicButtonSwap::GetItem1, &slv::CGraphicButtonSwap::GetItem2},
        {&slv::CGraphicButtonSwap::SetItem2, &slv::CGraphicButtonSwap::GetItem2, &slv::CGraphicButtonSwap::GetItem1},
    };
    for (auto const& slot : slots) {
        int firstGone = 0;
        int secondGone = 0;
        zuvo::P<slv::CGraphicButtonSwap> button = zuvo::newObj<slv::CGraphicButtonSwap>();
        {
            zuvo::P<CCountedItem> first = zuvo::newObj<CCountedItem>(&firstGone);
            ((*button).*slot.set)(first.get());
            EXPECT_EQ(first->getRefCount(), 2);
        }
        // Only the button holds the item now; setting it again keeps it alive.
        slv::CPrintoutItem* held = ((*button).*slot.get)().get();
        ((*button).*slot.set)(held);
        EXPECT_EQ(firstGone, 0);
        EXPECT_EQ(((*button).*slot.get)().get(), held);
        EXPECT_EQ(held->getRefCount(), 1);
        EXPECT_TRUE(((*button).*slot.other)().isNull());

        // Replacing releases the old one exactly once.
        {
            zuvo::P<CCountedItem> second = zuvo::newObj<CCountedItem>(&secondGone);
            ((*button).*slot.set)(second.get());
            EXPECT_EQ(firstGone, 1);
            EXPECT_EQ(second->getRefCount(), 2);
        }
        ((*button).*slot.set)(nullptr);
        EXPECT_EQ(secondGone, 1);
        EXPECT_EQ(firstGone, 1);
        EXPECT_TRUE(((*button).*slot.get)().isNull());

        // The button releases what it holds when it goes.
        int thirdGone = 0;
        ((*button).*slot.set)(zuvo::newObj<CCountedItem>(&thirdGone).get());
        button = nullptr;
        EXPECT_EQ(thirdGone, 1);
    }
}
