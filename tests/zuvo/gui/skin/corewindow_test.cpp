// The skinned core window: construction and its refusals, the choice of skin,
// geometry and settings, the layout protocol and text measuring.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zuvo/gui/layout/GrowLayout.h"
#include "zuvo/gui/skin/FieldSkin.h"
#include "zuvo/gui/skin/TextLayer.h"
#include "zuvo/gui/skin/WidgetSkins.h"

#include "CoreWindowFixture.h"
#include "SkinnedCoreFixture.h"

using namespace skintest;

namespace {

// The message adds its own full stop after the reason. A reason that already ends in one therefore
// yields "..", which the facade test below looks for.
std::string stateErrorText(IBase const* window, char const* reason) {
    return "The object is in an invalid state (object: " + utf8(window->toString()) + "): " + reason + ".";
}

// ---------------------------------------------------------------- construction

TEST(SkinnedCoreConstruction, RefusedWithoutAHostAndNothingIsRegistered) {
    SCoreHost host;
    // The host window's core hands out whatever its feature member holds, so each case can swap
    // the virtual window parent for nothing or for an object of another type.
    CFakeCoreWindow* hostCore = coreOf(host.host.get());
    P<CTestWindow> lone = newObj<CTestWindow>("lone");
    P<CTestWindow> child = newObj<CTestWindow>("child", host.host.get());
    P<CEventRecorder> stranger = newObj<CEventRecorder>("x", &host.log);
    host.take();

    struct SCase {
        char const* name;
        IWindow* window;
        P<IBase> feature;
        char const* reason;  // null: a cast error
    };
    // The first case supplies a valid feature, so only the missing parent can cause its refusal.
    // The other two have a parent and differ only in what that parent offers.
    SCase const cases[] = {
        {"no parent", lone.get(), host.parent,
         "The outer window of a zuvo.gui.skin.CCoreWindow must have a parent window."},
        {"no feature", child.get(), nullptr,
         "The outer window of a zuvo.gui.skin.CCoreWindow must have a parent window that supports the "
         "IVirtualWindowParent feature."},
        {"feature of another type", child.get(), stranger, nullptr},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        hostCore->feature = c.feature;
        // Stays false when nothing is thrown, and also when the error is of the kind the case does
        // not expect. Each handler sets it by checking whether the case has a reason.
        bool refused = false;
        try {
            newObj<CProbeCore>(c.window, &host.log);
        } catch (CInvalidObjectStateError const& error) {
            refused = c.reason != nullptr;
            EXPECT_EQ(stateErrorText(c.window, c.reason), utf8(error.getText()));
            EXPECT_EQ(c.reason, utf8(error.getReason()));
        } catch (CCastError const& error) {
            refused = c.reason == nullptr;
            EXPECT_NE(std::string::npos, utf8(error.getText()).find("IVirtualWindowParent")) << utf8(error.getText());
        }
        EXPECT_TRUE(refused);
        // The refusal has to come before registration, or the host would keep an entry for a core
        // that was never finished.
        EXPECT_TRUE(only(host.take(), "host:").empty()) << "nothing registered";
    }
}

TEST(SkinnedCoreConstruction, AFacadeWhoseParentHasNoHostIsNotMade) {
    SCoreHost host;
    // Without the feature the core's constructor throws, and the exception passes out through the
    // text field's own constructor, so the caller never gets a window.
    coreOf(host.host.get())->feature = nullptr;
    try {
        P<CTextField> field = newObj<CTextField>(String("label"), host.host.get());
        ADD_FAILURE() << "made";
    } catch (CInvalidObjectStateError const& error) {
        std::string const text = utf8(error.getText());
        EXPECT_NE(std::string::npos, text.find("(object: ")) << text;
        EXPECT_NE(std::string::npos, text.find("feature..")) << text;
    }
    EXPECT_TRUE(only(host.take(), "host:register").empty());
}

TEST(SkinnedCoreConstruction, CopiesTheWindowRegistersThenHandsOverTheMask) {
    SCoreHost host;
    // Made without a parent, so it has no core yet. All the settings below rest in the window
    // alone until addChild creates the core, which must then pick them up.
    P<CProbeWindow> w = newObj<CProbeWindow>("w", nullptr, &host.log);
    w->setTextColor(CColor::Blue);
    w->setText(String("hello"));
    w->setVisible(false);
    w->setEnabled(false);
    w->setRect(CRect(3, 4, 50, 20));
    P<CFakeFont> font = newObj<CFakeFont>();
    w->setFont(font.get());
    P<CEventRecorder> listener = newObj<CEventRecorder>("l", &host.log);
    w->addMouseButtonListenerStrong(listener.get());
    w->internalOnFocusChanged(true);
    host.take();
    host.host->addChild(w.get());
    CProbeCore* core = w->core();
    ASSERT_TRUE(core);
    CColor colour;
    EXPECT_TRUE(core->getTextColor(colour));
    EXPECT_EQ(CColor::Blue.getValue(), colour.getValue());
    // No background colour was ever set, so the getter answers false instead of reporting some
    // default.
    EXPECT_FALSE(core->getBackColor(colour));
    EXPECT_EQ("hello", utf8(core->getText()));
    EXPECT_FALSE(core->isVisible());
    EXPECT_FALSE(core->isEnabled());
    EXPECT_TRUE(core->hasFocus());
    EXPECT_EQ(CRect(3, 4, 50, 20), core->getRect());
    EXPECT_EQ(font.get(), core->getFont().get());
    EXPECT_EQ(CPoint(0, 0), core->getClientAreaPosition());
    // The client area covers the whole widget but counts from its own corner: the rectangle (3, 4,
    // 50, 20) becomes (0, 0, 50, 20).
    EXPECT_EQ(CRect(0, 0, 50, 20), core->getClientRect());
    // The order matters: the host must know the window before it can take its mask or fetch the
    // focus. The mask 2 comes from the mouse button listener added before the core existed.
    EXPECT_EQ(Log({"host:register(w,0)", "host:mask(w,2)", "host:fetchFocus(w)"}), only(host.take(), "host:"));
    EXPECT_EQ(2u, core->getEventMask());
    EXPECT_EQ(String("probe"), core->getDefaultSkinID());
    // The inner host for windows placed inside the widget.
    P<IBase> inner = core->getFeature(typeid(IVirtualWindowParent));
    EXPECT_TRUE(tryCast<IVirtualWindowParent>(inner.get()));
    // The core offers only particular features; asking for a type it does not provide yields null
    // and no exception.
    EXPECT_FALSE(core->getFeature(typeid(IWindow)));
    w->removeFromParentWindow();
    EXPECT_EQ(Log({"host:unregister(w)"}), only(host.take(), "host:"));
}

// ---------------------------------------------------------------- skin choice

TEST(SkinnedCoreSkin, TheSkinSetAndSkinAreLookedUpAsThePropertiesSay) {
    struct SCase {
        char const* name;
        char const* hostSet;    // null: no property
        char const* windowSet;  // null: no property
        char const* hostSkin;
        char const* windowSkin;
        char const* askedSet;
        char const* askedSkin;  // null: no set, nothing asked
        bool skinned;
    };
    // The set is searched from the window up through its parents, and the first property found
    // wins, even an empty one. The skin property counts only on the window itself; without it the
    // core's default "probe" is asked for.
    SCase const cases[] = {
        {"set on an ancestor", "A", nullptr, nullptr, nullptr, "A", "probe", true},
        {"an empty set stops the search", "A", "", nullptr, nullptr, "", "probe", false},
        {"no set anywhere", nullptr, nullptr, nullptr, nullptr, "<null>", "probe", true},
        {"a parent's skin does not reach the child", "A", nullptr, "other", nullptr, "A", "probe", true},
        {"the window's own skin", "A", nullptr, nullptr, "other", "A", "other", true},
        {"an unknown skin", "A", nullptr, nullptr, "unknown", "A", "unknown", false},
        {"an unknown set", "B", nullptr, nullptr, nullptr, "B", nullptr, false},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        SCoreHost host;
        P<CButtonSkin> probeSkin = newObj<CButtonSkin>();
        P<CButtonSkin> otherSkin = newObj<CButtonSkin>();
        // Both sets hold both skins, so a wrong choice of set shows in the log and not as a
        // missing skin. "B" is never created and stands for an unknown set.
        for (char const* set : {"A", "<null>"}) {
            host.manager->set(set)->skins["probe"] = probeSkin;
            host.manager->set(set)->skins["other"] = otherSkin;
        }
        // The set with the empty name exists but holds no skins. It is found and asked, yet the
        // window stays unskinned.
        host.manager->set("");
        // The property is written only for a non-null entry, because an empty string is a value of
        // its own here and must not be confused with an absent property.
        if (c.hostSet) host.host->getProperties()->setStringValue(String("skinset"), String(c.hostSet));
        if (c.hostSkin) host.host->getProperties()->setStringValue(String("skin"), String(c.hostSkin));
        P<CProbeWindow> w = newObj<CProbeWindow>("w", nullptr, &host.log);
        if (c.windowSet) w->getProperties()->setStringValue(String("skinset"), String(c.windowSet));
        if (c.windowSkin) w->getProperties()->setStringValue(String("skin"), String(c.windowSkin));
        host.take();
        host.host->addChild(w.get());
        Log expected{std::string("manager:getSkinSet(") + c.askedSet + ")"};
        if (c.askedSkin) expected.push_back(std::string("set:getSkin(") + c.askedSet + "," + c.askedSkin + ")");
        // Taken before the paint below, which looks the skin up again and would add a second round
        // of questions.
        Log seen = host.take();
        Log asked = only(seen, "manager:");
        for (std::string const& line : only(seen, "set:")) asked.push_back(line);
        EXPECT_EQ(expected, asked);
        // A set found counts as a change, with a skin or without.
        EXPECT_EQ(c.askedSkin ? 1u : 0u, only(seen, "core:onSkinChanged").size());
        EXPECT_EQ(c.skinned, static_cast<bool>(w->core()->getSkin()));
        host.paint(w->core());
        // The 30 is the width the probe's own hook reports. A skinned probe never reaches that
        // hook, as the next check confirms through the log.
        EXPECT_EQ(Log({c.skinned ? "core:paintSkinned(w)" : "core:paintUnskinned(w)"}), only(host.take(), "core:paint"));
        // Skinned: the minimum of the layers (a probe loads none).
        EXPECT_EQ(c.skinned ? 0 : 30, w->core()->layoutGetDesiredSize(0).width);
        EXPECT_EQ(c.skinned ? 0u : 1u, only(host.take(), "core:desired").size()) << "unskinned asks its hook";
    }
}

TEST(SkinnedCoreSkin, TextFieldsAndAreasAskForTheirKindsIdentifier) {
    SCoreHost host;
    host.host->getProperties()->setStringValue(String("skinset"), String("A"));
    // The set has to exist, even without skins: if it were not found, no skin would be asked for
    // and the log would stay empty.
    host.manager->set("A");
    P<CTextField> field = newObj<CTextField>(String("f"), host.host.get());
    P<CTextArea> area = newObj<CTextArea>(String("a"), host.host.get());
    EXPECT_EQ(Log({"set:getSkin(A,textfield)", "set:getSkin(A,textarea)"}), only(host.take(), "set:"));
}

TEST(SkinnedCoreSkin, ChangesShowAtTheNextPaintAndOnlyThen) {
    SCoreHost host;
    P<CButtonSkin> first = newObj<CButtonSkin>();
    P<CButtonSkin> second = newObj<CButtonSkin>();
    CRecordingSkinSet* set = host.manager->set("<null>");
    set->skins["probe"] = first;
    P<CProbeWindow> w = host.probe();
    CProbeCore* core = w->core();
    // The change hook runs first and the layers are brought up to date after it. Every later
    // change of skin in this test keeps that order.
    EXPECT_EQ(Log({"core:onSkinChanged(w)", "core:updateActiveLayers(0)(w)"}), only(host.take(), "core:"));

    // The same set and skin again: nothing.
    host.paint(core);
    EXPECT_EQ(Log({"core:paintSkinned(w)"}), only(host.take(), "core:"));

    // Another skin under the ID, and another set with the same skin.
    set->skins["probe"] = second;
    EXPECT_TRUE(only(host.take(), "core:").empty()) << "not before the paint";
    host.paint(core);
    EXPECT_EQ(Log({"core:onSkinChanged(w)", "core:updateActiveLayers(0)(w)", "core:paintSkinned(w)"}),
              only(host.take(), "core:"));
    // A new set object under the same name holds the same skin as before. The core still reports a
    // change, so it compares the set as well as the skin.
    host.manager->sets["<null>"] = newObj<CRecordingSkinSet>("<null>", &host.log);
    host.manager->set("<null>")->skins["probe"] = second;
    host.paint(core);
    EXPECT_EQ(Log({"core:onSkinChanged(w)", "core:updateActiveLayers(0)(w)", "core:paintSkinned(w)"}),
              only(host.take(), "core:"));

    // Losing the skin with repaint: the hook, then the window's repaint.
    host.manager->set("<null>")->skins.clear();
    core->updateSkin(true);
    Log seen = host.take();
    Log calls;
    for (std::string const& line : seen) {
        // The lengths 5 and 12 are those of "core:" and "host:repaint". Both kinds are gathered in
        // one pass so that their order can be compared; here no update of the layers may appear
        // between them.
        if (line.compare(0, 5, "core:") == 0 || line.compare(0, 12, "host:repaint") == 0) calls.push_back(line);
    }
    EXPECT_EQ(Log({"core:onSkinChanged(w)", "host:repaint(w)"}), calls);
    EXPECT_FALSE(core->getSkin());
    EXPECT_TRUE(core->getSkinSet()) << "the set has no such skin, but the set stays";
}

// A package of one skin set, made in memory.
class CMemoryPackage : public CObject, public virtual ISkinPackage {
public:
    PT<ISkinPackageInfo> getInfo() const override { return nullptr; }
    // Knows only the name "main" and answers null for any other, which the manager has to take as
    // an unknown set.
    PT<ISkinSet> getSkinSet(String const& id) const override {
        return utf8(id) == "main" ? PT<ISkinSet>(set.get()) : nullptr;
    }
    P<CSkinSet> set = newObj<CSkinSet>();
};

TEST(SkinnedCoreSkin, AnotherActivePackageShowsAtTheNextPaint) {
    SCoreHost host;
    P<CSkinManager> manager = newObj<CSkinManager>();
    // Cores find their skins through the global instance, so the real manager must be in place
    // before the text field below is created.
    ISkinManager::getGlobalInstance() = manager;
    P<CMemoryPackage> packages[2] = {newObj<CMemoryPackage>(), newObj<CMemoryPackage>()};
    P<CDrawnLayer> layers[2] = {newObj<CDrawnLayer>("one", &host.log), newObj<CDrawnLayer>("two", &host.log)};
    // Both packages offer the same set name and the same skin ID and differ only in the layer.
    // Only the package itself can therefore decide which layer paints.
    for (int i = 0; i < 2; ++i) {
        P<CFieldSkin> skin = newObj<CFieldSkin>();
        skin->setID(String("textfield"));
        skin->addLayer(layers[i].get());
        packages[i]->set->setID(String("main"));
        packages[i]->set->addSkin(skin.get());
    }
    manager->setActiveSkinPackage(packages[0].get());
    host.host->getProperties()->setStringValue(String("skinset"), String("main"));
    P<CTextField> field = newObj<CTextField>(String("f"), host.host.get());
    host.paint(host.parent->last);
    EXPECT_EQ(Log({"paint:one"}), only(host.take(), "paint:"));
    manager->setActiveSkinPackage(packages[1].get());
    host.paint(host.parent->last);
    EXPECT_EQ(Log({"paint:two"}), only(host.take(), "paint:"));
    // Switching packages must also release the state held in the old skin's layer, not just stop
    // painting it.
    EXPECT_EQ(0, layers[0]->states);
    // With no active package the set "main" can no longer be found, so no layer paints; the window
    // itself stays alive.
    manager->setActiveSkinPackage(nullptr);
    host.paint(host.parent->last);
    EXPECT_TRUE(only(host.take(), "paint:").empty());
    field = nullptr;
}

// ---------------------------------------------------------------- geometry and settings

TEST(SkinnedCoreGeometry, InsideTheRectangleBothEndsIncluded) {
    SCoreHost host;
    P<CProbeWindow> w = host.probe();
    CProbeCore* core = w->core();
    core->setRect(CRect(10, 20, 30, 40));
    struct SCase {
        CPoint point;
        bool inside;
    };
    // The rectangle starts at (10, 20) and is 30 x 40, so its last point is (39, 59). The points
    // at x = 40 and y = 60 are the first ones outside.
    SCase const cases[] = {{CPoint(10, 20), true},  {CPoint(39, 59), true},  {CPoint(40, 20), false},
                           {CPoint(10, 60), false}, {CPoint(9, 20), false},  {CPoint(10, 19), false},
                           {CPoint(25, 40), true}};
    for (SCase const& c : cases) {
        EXPECT_EQ(c.inside, core->virtualWindowIsInside(c.point)) << c.point.x << "," << c.point.y;
    }
    // One extent of zero is enough to make the rectangle contain nothing, not even its own corner
    // (5, 5). The point (4, 4) guards against a last point computed as 5 + 0 - 1.
    for (CRect const& empty : {CRect(5, 5, 0, 10), CRect(5, 5, 10, 0), CRect(5, 5, 0, 0)}) {
        core->setRect(empty);
        for (CPoint const& p : {CPoint(5, 5), CPoint(6, 6), CPoint(4, 4)}) {
            EXPECT_FALSE(core->virtualWindowIsInside(p)) << rectText(empty);
        }
    }
}

TEST(SkinnedCoreGeometry, RectangleSettersTellTheHostAndTheSizeHook) {
    SCoreHost host;
    P<CProbeWindow> w = host.probe();
    CProbeCore* core = w->core();
    host.take();
    core->setRect(CRect(1, 2, 30, 40));
    core->setRect(CRect(1, 2, 30, 40));
    // Setting an equal rectangle is reported like a change. The size hook runs before the host
    // hears of it, and the host gets both the old and the new rectangle.
    EXPECT_EQ(Log({"core:onSizeChanged(w)", "host:rect(w,0,0,0,0->1,2,30,40)", "core:onSizeChanged(w)",
                   "host:rect(w,1,2,30,40->1,2,30,40)"}),
              host.take());
    core->setPosition(CPoint(5, 6));
    core->setPosition(CPoint(5, 6));
    // Moving leaves the size alone, so the size hook stays silent, while the host is told even
    // when the position is the same.
    EXPECT_EQ(Log({"host:rect(w,1,2,30,40->5,6,30,40)", "host:rect(w,5,6,30,40->5,6,30,40)"}), host.take());
    core->setSize(CSize(7, 8));
    EXPECT_EQ(Log({"core:onSizeChanged(w)", "host:rect(w,5,6,30,40->5,6,7,8)"}), host.take());
    EXPECT_EQ(CPoint(5, 6), core->getPosition());
    EXPECT_EQ(CSize(7, 8), core->getSize());
}

TEST(SkinnedCoreGeometry, SettersOfTheCurrentValueInvalidateNothing) {
    SCoreHost host;
    P<CProbeWindow> w = host.probe();
    CProbeCore* core = w->core();
    host.take();
    struct SCase {
        char const* name;
        std::function<void()> call;
        Log expected;
    };
    // The cases run in this order on one core, and each starts from the state the last one left:
    // "default text colour" invalidates only because a colour was set before it. Visibility and
    // enabling are compared with the current value, but setting a colour is not, so the same red
    // invalidates twice. Font and text set on the core itself log nothing.
    std::vector<SCase> const cases = {
        {"visible again", [&] { core->setVisible(true); }, {}},
        {"enabled again", [&] { core->setEnabled(true); }, {}},
        {"default text colour without one", [&] { core->setDefaultTextColor(); }, {}},
        {"default back colour without one", [&] { core->setDefaultBackColor(); }, {}},
        {"text colour", [&] { core->setTextColor(CColor::Red); }, {"host:invalidate(w)"}},
        {"text colour again", [&] { core->setTextColor(CColor::Red); }, {"host:invalidate(w)"}},
        {"default text colour", [&] { core->setDefaultTextColor(); }, {"host:invalidate(w)"}},
        {"back colour", [&] { core->setBackColor(CColor::Red); }, {"host:invalidate(w)"}},
        {"default back colour", [&] { core->setDefaultBackColor(); }, {"host:invalidate(w)"}},
        {"hidden", [&] { core->setVisible(false); }, {"core:updateActiveLayers(0)(w)", "host:invalidate(w)"}},
        {"hidden again", [&] { core->setVisible(false); }, {}},
        {"disabled", [&] { core->setEnabled(false); }, {"host:invalidate(w)"}},
        {"disabled again", [&] { core->setEnabled(false); }, {}},
        {"font", [&] { core->setFont(nullptr); }, {}},
        {"text", [&] { core->setText(String("t")); }, {}},
    };
    for (SCase const& c : cases) {
        c.call();
        EXPECT_EQ(c.expected, host.take()) << c.name;
    }
    CColor colour;
    EXPECT_FALSE(core->getTextColor(colour));
    EXPECT_EQ("t", utf8(core->getText()));
}

TEST(SkinnedCoreGeometry, OnDisplayFollowsVisibilityAndTheParentWindow) {
    SCoreHost host;
    P<CProbeWindow> w = host.probe();
    CProbeCore* core = w->core();
    EXPECT_TRUE(core->isOnDisplay());
    // The window counts as on display only if it is visible itself and its parent is on display.
    // Each half is switched off separately here.
    coreOf(host.host.get())->onDisplay = false;
    EXPECT_FALSE(core->isOnDisplay()) << "the parent's answer";
    coreOf(host.host.get())->onDisplay = true;
    core->setVisible(false);
    EXPECT_FALSE(core->isOnDisplay());
    // Natives and the default font are the parent window's.
    EXPECT_EQ(coreOf(host.host.get()), dynamic_cast<CFakeCoreWindow*>(core->getNativeWindow().get()));
    EXPECT_EQ(coreOf(host.host.get()), dynamic_cast<CFakeCoreWindow*>(core->getNativeContentWindow().get()));
    P<CFakeFont> font = newObj<CFakeFont>();
    coreOf(host.host.get())->defaultFont = font;
    EXPECT_EQ(font.get(), core->getDefaultFont().get());
}

// ---------------------------------------------------------------- layout

TEST(SkinnedCoreLayout, DesiredSizesAreKeptPerTypeUntilANewPassOrSize) {
    SCoreHost host;
    P<CProbeWindow> w = host.probe();
    CProbeCore* core = w->core();
    host.take();
    auto asked = [&] { return only(host.take(), "core:desired"); };
    // Six questions but only three calls of the hook: the core keeps one answer for each type and
    // repeats it.
    for (int type : {0, 1, 2, 0, 1, 2}) core->layoutGetDesiredSize(type);
    EXPECT_EQ(Log({"core:desired(0)(w)", "core:desired(1)(w)", "core:desired(2)(w)"}), asked());
    core->desired = CSize(50, 12);
    EXPECT_EQ(30, core->layoutGetDesiredSize(0).width) << "kept, the change waits for a new pass";
    // A new pass drops the kept answers, so the 50 set above shows only from here on.
    core->layoutBegin();
    EXPECT_EQ(50, core->layoutGetDesiredSize(0).width);
    EXPECT_EQ(Log({"core:desired(0)(w)"}), asked());

    // The width is settled and the height is not. The first continue therefore raises something
    // and returns true; further calls find nothing new and return false, whatever their argument.
    core->setCurrentLayoutSize(CLayoutSize(100, 20, true, false));
    EXPECT_TRUE(core->layoutContinue(false)) << "raises the height flags";
    EXPECT_FALSE(core->layoutContinue(false));
    EXPECT_FALSE(core->layoutContinue(true));
    core->layoutGetDesiredSize(0);
    core->layoutGetDesiredSize(0);
    EXPECT_EQ(Log({"core:desired(0)(w)"}), asked()) << "the first continue dropped the kept sizes";
    core->setCurrentLayoutSize(CLayoutSize(100, 20, true, false));
    EXPECT_FALSE(core->layoutContinue(false));
    core->layoutGetDesiredSize(0);
    EXPECT_TRUE(asked().empty()) << "the same size keeps them";
    // Only the height's flag differs from the size before, yet that is enough for continue to
    // return true and to drop the kept sizes again.
    core->setCurrentLayoutSize(CLayoutSize(100, 20, true, true));
    EXPECT_TRUE(core->layoutContinue(false)) << "raises the width flags";
    core->layoutGetDesiredSize(0);
    EXPECT_EQ(Log({"core:desired(0)(w)"}), asked());
    EXPECT_EQ(CLayoutSize(100, 20, true, true), core->getCurrentLayoutSize());
    // Starting a pass takes back the settled flags but leaves 100 x 20 as the extents to start
    // from.
    core->layoutBegin();
    EXPECT_EQ(CLayoutSize(100, 20, false, false), core->getCurrentLayoutSize()) << "flags cleared, extents kept";
    core->layoutAbort();
}

TEST(SkinnedCoreLayout, SkinnedMaximumAndFinishingPlaces) {
    SCoreHost host;
    P<CDrawnLayer> layer = newObj<CDrawnLayer>("l", &host.log);
    P<CFieldSkin> skin = newObj<CFieldSkin>();
    skin->addLayer(layer.get());
    host.manager->set("<null>")->skins["textfield"] = skin;
    // The skin set can give a place for a window ID. The core uses it only while no layout manages
    // the window, which the two halves of this test compare.
    host.manager->set("<null>")->positions["label"] = CPoint(7, 8);
    P<CTextField> field = newObj<CTextField>(String("x"), host.host.get());
    field->setID(String("label"));
    CCoreWindow* core = dynamic_cast<CCoreWindow*>(host.parent->last);
    ASSERT_TRUE(core);
    EXPECT_FALSE(core->isPartOfLayout());
    EXPECT_EQ(CLayoutSize(10, 10, true, true), core->layoutGetDesiredSize(2)) << "the layers' minimum";
    core->setCurrentLayoutSize(CLayoutSize(50, 20, true, true));
    // The point passed in is (1, 2), but outside a layout the set's (7, 8) for "label" wins. The
    // ID was set after the core was made, so it is looked up at this moment.
    core->layoutFinish(CPoint(1, 2));
    EXPECT_EQ(CRect(7, 8, 50, 20), core->getRect()) << "the skin set's place for the window";

    host.host->setLayout(newObj<CGrowLayout>(0));
    EXPECT_TRUE(core->isPartOfLayout());
    // Needed after the layout is installed: the maximum of 10 x 10 asked for above is still kept
    // and would be returned again without a new pass.
    core->layoutBegin();
    EXPECT_EQ(CLayoutSize(-1, -1, true, true), core->layoutGetDesiredSize(2)) << "no limit inside a layout";
    EXPECT_EQ(CLayoutSize(10, 10, true, true), core->layoutGetDesiredSize(0));
    core->setCurrentLayoutSize(CLayoutSize(50, 20, true, true));
    host.take();
    core->layoutFinish(CPoint(1, 2));
    EXPECT_EQ(CRect(1, 2, 50, 20), core->getRect()) << "the layout's place";
    EXPECT_EQ(Log({"host:rect(label,7,8,50,20->1,2,50,20)"}), only(host.take(), "host:rect"));
}

// ---------------------------------------------------------------- text measuring

// A text layer that notes its measuring; it can measure through the window
// again, or throw once.
class CMeasuringLayer : public CLayer, public virtual ITextLayer {
public:
    CMeasuringLayer(std::string name, Log* log, int number, CSize size)
        : CLayer(number), name(std::move(name)), log(log), size(size) {}
    CLayoutSize calcMinSize(IWindow*, ITextSource const*, TConstOptArg<CLayoutSize>) const override {
        return CLayoutSize(1, 1, true, true);
    }
    PT<ILayerState> createState(IWindow* window, ITextSource const* source, CSize const& layerSize) const override {
        return newObj<CLayerState>(this, window, source, layerSize);
    }
    CSize calcTextSize(IWindow* window, String const& text, ITextStyles* styles, TConstOptArg<IFont> font,
                       bool flag) const override {
        // Logged before anything can fail or call back, so even a measurement that throws leaves
        // its line.
        log->push_back("layer:" + name + "('" + utf8(text) + "'," + fontName(font.get()) + "," + (flag ? "1" : "0") +
                       (styles ? ",styles" : "") + ")");
        if (throwNext) {
            // Cleared before the throw, so exactly one call fails and the next one can show
            // whether the core has recovered.
            throwNext = false;
            throw std::runtime_error("measuring failed");
        }
        // Leads back through the window into the core that is measuring right now. The result is
        // ignored; only the path it takes in the log matters.
        if (reenter) window->calcTextSize(text, font, flag);
        return size;
    }
    std::string name;
    Log* log;
    CSize size;
    mutable bool throwNext = false;
    bool reenter = false;
};

TEST(SkinnedCoreText, TheTopmostTextLayerMeasures) {
    SCoreHost host;
    P<CMeasuringLayer> low = newObj<CMeasuringLayer>("low", &host.log, 1, CSize(11, 5));
    P<CMeasuringLayer> high = newObj<CMeasuringLayer>("high", &host.log, 2, CSize(22, 6));
    P<CDrawnLayer> top = newObj<CDrawnLayer>("top", &host.log, 3);
    P<CFieldSkin> skin = newObj<CFieldSkin>();
    // The highest layer, number 3, cannot measure text and must be passed over, so number 2
    // answers. Adding them from top to bottom keeps the order of adding from giving the same
    // result by chance.
    for (ILayer* layer : std::vector<ILayer*>{top.get(), high.get(), low.get()}) skin->addLayer(layer);
    host.manager->set("<null>")->skins["textfield"] = skin;
    P<CTextField> field = newObj<CTextField>(String("x"), host.host.get());
    field->setID(String("f"));
    CCoreWindow* core = dynamic_cast<CCoreWindow*>(host.parent->last);
    P<CFakeFont> font = newObj<CFakeFont>(6, 10, 3, 0, "given");
    host.take();

    EXPECT_EQ(CSize(22, 6), core->calcTextSize(String("abc"), nil, true));
    EXPECT_EQ(CSize(22, 6), field->calcTextSize(String("abc"), font.get(), false));
    EXPECT_EQ(Log({"layer:high('abc',-,1)", "layer:high('abc',given,0)"}), host.take());

    // A measurement reaching the core again goes to the host.
    high->reenter = true;
    EXPECT_EQ(CSize(22, 6), core->calcTextSize(String("abc"), nil, true));
    // The core is guarded while a layer measures. The inner call goes to the host instead of the
    // layer, which would otherwise call itself without end.
    EXPECT_EQ(Log({"layer:high('abc',-,1)", "host:measure(f,'abc',-,1)"}), host.take());
    high->reenter = false;

    // An exception passes and the guard is cleared.
    high->throwNext = true;
    EXPECT_THROW(core->calcTextSize(String("abc"), nil, true), std::runtime_error);
    // If the exception had left the guard set, this call would be logged as "host:measure" and not
    // as a second line of the layer.
    EXPECT_EQ(CSize(22, 6), core->calcTextSize(String("abc"), nil, true));
    EXPECT_EQ(Log({"layer:high('abc',-,1)", "layer:high('abc',-,1)"}), host.take());

    // Without a skin the host measures, in the core's font when none is given.
    host.manager->set("<null>")->skins.clear();
    // The core notices the removed skin only when painting, so this paint must come before the
    // host can be expected to measure.
    host.paint(core);
    field->setFont(font.get());
    host.take();
    core->calcTextSize(String("abc"), nil, false);
    P<CFakeFont> other = newObj<CFakeFont>(6, 10, 3, 0, "other");
    core->calcTextSize(String("abc"), other.get(), true);
    EXPECT_EQ(Log({"host:measure(f,'abc',given,0)", "host:measure(f,'abc',other,1)"}), host.take());
}

TEST(SkinnedCoreText, BoundedTextSizeAppliesTheMinimumThenTheMaximumPerAxis) {
    SCoreHost host;
    host.parent->sizes = {{"t", CSize(30, 10)}, {"min", CSize(40, 8)},   {"max", CSize(35, 9)},
                          {"big", CSize(50, 20)}, {"small", CSize(45, 15)}};
    P<CProbeWindow> w = host.probe();
    struct SCase {
        char const* minText;  // null: the null string
        char const* maxText;
        CSize expected;
    };
    // Each axis is raised to the minimum first and then cut to the maximum. For "min" and "max"
    // the width goes from 30 to 40 to 35 and the height from 10 to 10 to 9. When the two conflict
    // the maximum wins: "big" raises to 50 x 20 and "small" cuts it to 45 x 15.
    SCase const cases[] = {{nullptr, nullptr, CSize(30, 10)},  {"min", nullptr, CSize(40, 10)},
                           {nullptr, "max", CSize(30, 9)},     {"min", "max", CSize(35, 9)},
                           {"big", "small", CSize(45, 15)}};
    for (SCase const& c : cases) {
        // A missing bound is passed as the null string and not as an empty one; it leaves both
        // axes as they are.
        String const minText = c.minText ? String(c.minText) : String(nil);
        String const maxText = c.maxText ? String(c.maxText) : String(nil);
        EXPECT_EQ(c.expected, w->core()->calcBoundedWindowTextSize(String("t"), minText, maxText))
            << (c.minText ? c.minText : "-") << "/" << (c.maxText ? c.maxText : "-");
    }
    for (std::string const& line : only(host.take(), "host:measure")) {
        EXPECT_NE(std::string::npos, line.find(",-,1)")) << "no font, full line height: " << line;
    }
}

} // namespace
