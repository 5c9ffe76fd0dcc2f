// The swap button holds the two places of a printout sheet whose items a
// click exchanges, and lets them go: the second place first, then the first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "slv/print/GraphicButtonSwap.h"
#include "slv/print/Printout.h"

namespace {

// Notes its release in the log.
class CLoggedItem : public slv::CPrintoutItem {
public:
    CLoggedItem(std::vector<std::string>* log, std::string name) : m_log(log), m_name(std::move(name)) {}
    ~CLoggedItem() override { m_log->push_back(m_name); }

private:
    std::vector<std::string>* m_log;
    std::string m_name;
};

} // namespace

TEST(SwapButton, ReleasesTheSecondPlaceThenTheFirst) {
    std::vector<std::string> released;
    zuvo::P<slv::CGraphicButtonSwap> button = zuvo::newObj<slv::CGraphicButtonSwap>();
    EXPECT_TRUE(button->GetItem1().isNull());
    EXPECT_TRUE(button->GetItem2().isNull());
    // Set in either order, held by the button alone.
    button->SetItem2(zuvo::newObj<CLoggedItem>(&released, "second").get());
    button->SetItem1(zuvo::newObj<CLoggedItem>(&released, "first").get());
    ASSERT_FALSE(button->GetItem1().isNull());
    ASSERT_FALSE(button->GetItem2().isNull());
    EXPECT_NE(button->GetItem1().get(), button->GetItem2().get());
    EXPECT_TRUE(released.empty());
    button = nullptr;
    EXPECT_EQ((std::vector<std::string>{"second", "first"}), released);
}

TEST(SwapButton, APlaceHeldElsewhereOutlivesTheButton) {
    std::vector<std::string> released;
    zuvo::P<CLoggedItem> kept = zuvo::newObj<CLoggedItem>(&released, "kept");
    zuvo::P<slv::CGraphicButtonSwap> button = zuvo::newObj<slv::CGraphicButtonSwap>();
    button->SetItem1(kept.get());
    button->SetItem2(zuvo::newObj<CLoggedItem>(&released, "second").get());
    EXPECT_EQ(kept.get(), button->GetItem1().get());
    button = nullptr;
    EXPECT_EQ(std::vector<std::string>{"second"}, released);
    EXPECT_EQ(1, kept->getRefCount());
}

// A place replaced (or set again) goes once, when no one holds it any more.
TEST(SwapButton, ReplacedPlacesAreReleasedOnce) {
    using Setter = void (slv::CGraphicButtonSwap::*)(slv::CPrintoutItem*);
    using Getter = zuvo::P<slv::CPrintoutItem> (slv::CGraphicButtonSwap::*)() const;
    struct SSlot {
        Setter set;
        Getter get;
        Getter other;
    } const slots[] = {
        {&slv::CGraphicButtonSwap::SetItem1, &slv::CGraphicButtonSwap::GetItem1, &slv::CGraphicButtonSwap::GetItem2},
        {&slv::CGraphicButtonSwap::SetItem2, &slv::CGraphicButtonSwap::GetItem2, &slv::CGraphicButtonSwap::GetItem1},
    };
    for (SSlot const& slot : slots) {
        std::vector<std::string> released;
        zuvo::P<slv::CGraphicButtonSwap> button = zuvo::newObj<slv::CGraphicButtonSwap>();
        ((*button).*slot.set)(zuvo::newObj<CLoggedItem>(&released, "old").get());
        // Setting the held place again keeps it.
        slv::CPrintoutItem* held = ((*button).*slot.get)().get();
        ((*button).*slot.set)(held);
        EXPECT_TRUE(released.empty());
        EXPECT_EQ(held, ((*button).*slot.get)().get());
        EXPECT_TRUE(((*button).*slot.other)().isNull());
        ((*button).*slot.set)(zuvo::newObj<CLoggedItem>(&released, "new").get());
        EXPECT_EQ(std::vector<std::string>{"old"}, released);
        ((*button).*slot.set)(nullptr);
        EXPECT_EQ((std::vector<std::string>{"old", "new"}), released);
        EXPECT_TRUE(((*button).*slot.get)().isNull());
        button = nullptr;
        EXPECT_EQ(2u, released.size());
    }
}
