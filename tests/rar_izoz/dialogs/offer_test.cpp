// The update and upgrade offers: the answer of every button and click link,
// the remind-later button under NoRemindLater, offers without a message, the
// view and the layouts they build.
#include <string>

#include <gtest/gtest.h>

#include "dialogs_support.h"
#include "rar_izoz/channels/fixtures.h"
#include "rar_izoz/channels/UpdateMessage.h"
#include "rar_izoz/gui/UpdateInfoDialog.h"
#include "rar_izoz/gui/UpgradeInfoDialog.h"
#include "zuvo/core/Exception.h"
#include "zuvo/gui/layout/GrowLayout.h"

namespace {

using dialogtest::TOpen;
using dialogtest::TReceived;
using wintest::str;
using zuvo::P;
using namespace zuvo::gui;

// The typed tests run the same cases against two kinds of offer, each a dialog class paired with
// its message class. The cases about answers go through answer(), which builds a new message and
// dialog, shows the dialog modally, gives one answer from inside that run and returns the code it
// ended with. The tests of the view and of the layout names build dialogs without showing them.
// Services must be started before a dialog is built: the fixture does that for the typed tests,
// the plain test at the end does it itself.
char const* const OfferHtml = "<html><body><p>Version 2 is ready.</p></body></html>";
// A layout of the offer's own, with the abort button the named ones lack.
char const* const OwnLayout = R"(<modalframe text="" layout="growVert">
    <layoutgroup id="htmlView" layout="growVert" horzGrow="1" vertGrow="1"/>
    <layoutgroup layout="growHorz">
      <button id="okButton" text="Yes"/>
      <button id="remindLaterButton" text="Later"/>
      <button id="dontUpdateButton" text="Never"/>
      <button id="abortButton" text="Abort"/>
      <button id="closeButton" text="Close"/>
    </layoutgroup>
  </modalframe>)";

// How one answer is given: a real click on the control or a click link.
struct SAnswer {
    char const* id;
    bool link;
};

// Runs one offer dialog of the kind and answers it; the result (42: the
// answer ended nothing). `hiddenRemindLater` tells whether the button was
// out of the layout and invisible when shown.
template <class D, class M>
int answer(SAnswer const& how, bool message, bool ownLayout, rar_izoz::CConfigManager* config,
           bool* hiddenRemindLater = nullptr, std::string* layoutID = nullptr) {
    // Declared ahead of the dialog, so it is destroyed after it. With message false it is still
    // built, but the dialog gets null and the layout passed here has no bearing.
    TReceived<M> offer(OfferHtml, ownLayout ? OwnLayout : "");
    P<TOpen<D>> dialog =
        zuvo::newObj<TOpen<D>>(message ? offer.message.get() : nullptr, config, nullptr, nullptr, zuvo::nil);
    if (layoutID) *layoutID = wxtest::text(dialog->window()->getID());
    // The lambda runs while the dialog is up, and the code that the modal run ends with becomes
    // the result.
    return dialogtest::runShown(*dialog, "Offer", [&] {
        P<IWindow> later = dialog->control("remindLaterButton");
        // Read before the answer is given, because the answer may end the dialog. A button that is
        // missing altogether counts as not hidden; it has to exist, be invisible and have no
        // parent group.
        if (hiddenRemindLater) *hiddenRemindLater = later && !later->isVisible() && !later->getParentLayoutGroup();
        if (how.link) {
            dialog->view()->onLinkClicked(str(std::string("click://") + how.id), str(""));
        } else {
            EXPECT_TRUE(dialogtest::click(dialog->control(how.id).get())) << how.id;
        }
    });
}

// A typed test takes a single type parameter, so the dialog and its message travel together in
// this pair and are taken apart again at the top of each test.
template <class D, class M> struct TKind {
    typedef D Dialog;
    typedef M Message;
};

// Skips the test body when xdotool is missing, since the click cases need real clicks. This also
// skips typed tests that only use links or only build a dialog.
template <class K> struct OfferDialog : ::testing::Test {
    void SetUp() override {
        wintest::startServices();
        if (!wxtest::hasXdotool()) GTEST_SKIP() << "no xdotool";
    }
};

// The typedef keeps the commas of the list out of the macro below, which would split them into
// separate arguments.
typedef ::testing::Types<TKind<rar_izoz::CUpdateInfoDialog, rar_izoz::CUpdateMessage>,
                         TKind<rar_izoz::CUpgradeInfoDialog, rar_izoz::CUpgradeMessage>>
    Kinds;
TYPED_TEST_SUITE(OfferDialog, Kinds);

// A click and a link to the same button must give the same code, for example 5 for "okButton" both
// ways. An unknown ID must leave the dialog open, which shows as 42.
TYPED_TEST(OfferDialog, EachAnswerEndsWithItsCode) {
    typedef typename TypeParam::Dialog D;
    typedef typename TypeParam::Message M;
    struct SCase {
        SAnswer how;
        bool ownLayout;
        int result;
    } const cases[] = {
        {{"okButton", false}, false, 5},
        {{"remindLaterButton", false}, false, 3},
        {{"dontUpdateButton", false}, false, 4},
        {{"closeButton", false}, true, 0}, // remind later runs first, the close wins
        {{"abortButton", false}, true, 1},
        {{"okButton", true}, false, 5},
        {{"dontUpdateButton", true}, true, 4},
        {{"closeButton", true}, true, 0},
        {{"noSuchButton", true}, false, 42},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(std::string(c.how.id) + (c.how.link ? " by link" : " by click"));
        // The extra parentheses keep the comma in answer<D, M> from splitting the macro's
        // arguments.
        EXPECT_EQ(c.result, (answer<D, M>(c.how, true, c.ownLayout, nullptr)));
    }
}

// Taking the button away also disables links to it: the first row ends with 42, while the same
// link without the flag gives 3. With a null configuration the button stays and answers.
TYPED_TEST(OfferDialog, NoRemindLaterTakesTheButtonAwayWithAConfiguration) {
    typedef typename TypeParam::Dialog D;
    typedef typename TypeParam::Message M;
    channeltest::CStores stores("<value-store/>", "<value-store/>");
    struct SCase {
        char const* name;
        int flags;
        bool config;
        SAnswer how;
        bool ownLayout;
        bool hidden;
        int result;
    } const cases[] = {
        {"flag: a link to it does nothing", 0x10, true, {"remindLaterButton", true}, false, true, 42},
        {"flag: the close button still answers", 0x10, true, {"closeButton", false}, true, true, 0},
        {"flag: the others answer", 0x10, true, {"okButton", false}, false, true, 5},
        {"no flag", 0, true, {"remindLaterButton", true}, false, false, 3},
        {"flag, no configuration", 0x10, false, {"remindLaterButton", false}, false, false, 3},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        // The stores are shared by the rows, so each row writes its flags before its dialog is
        // built; the fourth writes 0 to drop the 0x10 of the rows before it.
        stores.config->setFlags(c.flags);
        // Starts as the opposite of the expected value, so the check below fails if answer() never
        // writes it.
        bool hidden = !c.hidden;
        EXPECT_EQ(c.result,
                  (answer<D, M>(c.how, true, c.ownLayout, c.config ? stores.config.get() : nullptr, &hidden)));
        EXPECT_EQ(c.hidden, hidden);
    }
}

TYPED_TEST(OfferDialog, WithoutAMessageOnlyTheStandardButtonsAct) {
    typedef typename TypeParam::Dialog D;
    typedef typename TypeParam::Message M;
    channeltest::CStores stores("<value-store/>", "<value-store/>");
    // Set for all the rows, so a remind-later button that is still visible shows that the flag had
    // no effect.
    stores.config->setFlags(0x10);
    struct SCase {
        SAnswer how;
        bool ownLayout;
        int result;
    } const cases[] = {
        {{"okButton", false}, false, 42}, {{"remindLaterButton", false}, false, 42},
        {{"dontUpdateButton", false}, false, 42}, {{"okButton", true}, false, 42},
        {{"closeButton", false}, true, 0},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.how.id);
        bool hidden = true;
        EXPECT_EQ(c.result, (answer<D, M>(c.how, false, c.ownLayout, stores.config.get(), &hidden)));
        EXPECT_FALSE(hidden) << "without a message the flag is not read";
    }
}

TYPED_TEST(OfferDialog, TheViewFillsItsGroupWithMarginsOfThree) {
    typedef typename TypeParam::Dialog D;
    typedef typename TypeParam::Message M;
    TReceived<M> offer(OfferHtml);
    // The cast gives both list elements the type M*; a bare nullptr would leave the loop's list
    // without a common type.
    for (M* message : {offer.message.get(), static_cast<M*>(nullptr)}) {
        P<TOpen<D>> dialog = zuvo::newObj<TOpen<D>>(message, nullptr, nullptr, nullptr, zuvo::nil);
        rar_izoz::CHTMLView* view = dialog->view();
        EXPECT_EQ(3, view->getHorzMargin());
        EXPECT_EQ(3, view->getVertMargin());
        P<IWindow> outer = view->getWindow();
        // Keeps a reference to the parameters while the raw pointer taken from them below is in
        // use.
        P<ILayoutParams> params = outer->getLayoutParams();
        IGrowLayoutParams* grow = zuvo::tryCast<IGrowLayoutParams>(params.get());
        ASSERT_TRUE(grow);
        EXPECT_EQ(1.0, grow->getHorzGrow());
        EXPECT_EQ(1.0, grow->getVertGrow());
        // With a message the view already holds its HTML after construction; without one it has no
        // elements.
        EXPECT_EQ(message != nullptr, view->getFirstElement() != nullptr);
        EXPECT_FALSE(view->getLinkHandler()) << "set only while shown";
    }
}

TYPED_TEST(OfferDialog, AnHtmlViewThatIsNoGroupEndsTheConstruction) {
    typedef typename TypeParam::Dialog D;
    typedef typename TypeParam::Message M;
    // The ID is there but names a space instead of a layout group, so the cast fails and the
    // exception leaves the constructor.
    TReceived<M> broken(OfferHtml, R"(<modalframe layout="growVert"><space id="htmlView" width="5"/></modalframe>)");
    EXPECT_THROW(zuvo::newObj<D>(broken.message.get(), nullptr, nullptr, nullptr, zuvo::nil), zuvo::CCastError);
    // A layout without "okButton" still builds and its other answers work.
    TReceived<M> bare(OfferHtml, R"(<modalframe text="" layout="growVert">
        <layoutgroup id="htmlView" layout="growVert" horzGrow="1" vertGrow="1"/>
        <button id="dontUpdateButton" text="Never"/></modalframe>)");
    P<TOpen<D>> dialog = zuvo::newObj<TOpen<D>>(bare.message.get(), nullptr, nullptr, nullptr, zuvo::nil);
    // The first link names a button this layout lacks and must be ignored. Had it acted, the
    // result would be 5 rather than 4.
    EXPECT_EQ(4, dialogtest::runShown(*dialog, "Bare offer", [&] {
        dialog->view()->onLinkClicked(str("click://okButton"), str(""));
        dialog->view()->onLinkClicked(str("click://dontUpdateButton"), str(""));
    }));
}

// Needs no xdotool, since nothing is shown or clicked; the ID of the built window tells which
// layout was used.
TEST(OfferLayouts, EachOfferBuildsItsOwnLayout) {
    wintest::startServices();
    TReceived<rar_izoz::CUpdateMessage> update(OfferHtml);
    TReceived<rar_izoz::CUpgradeMessage> upgrade(OfferHtml);
    P<TOpen<rar_izoz::CUpdateInfoDialog>> updateDialog =
        zuvo::newObj<TOpen<rar_izoz::CUpdateInfoDialog>>(update.message.get(), nullptr, nullptr, nullptr, zuvo::nil);
    P<TOpen<rar_izoz::CUpgradeInfoDialog>> upgradeDialog =
        zuvo::newObj<TOpen<rar_izoz::CUpgradeInfoDialog>>(upgrade.message.get(), nullptr, nullptr, nullptr, zuvo::nil);
    EXPECT_EQ("updateInfo", wxtest::text(updateDialog->window()->getID()));
    EXPECT_EQ("upgradeInfo", wxtest::text(upgradeDialog->window()->getID()));
}

} // namespace
