// Window state and geometry: what the window keeps, what it hands to its core
// window, and what it answers with and without one.
#include <gtest/gtest.h>

#include "zuvo/services/KeyTrigger.h"
#include "zuvo/gui/layout/LayerLayout.h"
#include "zuvo/gui/Probes.h"
#include "zuvo/gui/drawing/TextStyles.h"
#include "zuvo/gui/support/FakeFont.h"
#include "zuvo/gui/support/TestWindows.h"

using namespace gui_test;

namespace {

struct SLinked {
    SLinked() : frame(newObj<CTestFrame>("F", gui.system)) {
        frame->link();
        window = newObj<CTestWindow>("w", frame.get());
        gui.lines().clear();
    }
    CFakeCoreWindow* core() { return coreOf(window); }
    SFakeGui gui;
    P<CTestFrame> frame;
    P<CTestWindow> window;
};

class CMenu : public CObject, public virtual IWindowMenu {
public:
    CMenu(std::string name, Log* log) : m_name(name), m_log(log) {}
    void onAttachedToWindow(IWindow* w) override { note("attached:" + str(w->getID())); }
    void onDetachingFromWindow(IWindow* w) override { note("detaching:" + str(w->getID())); }
    void onMenuDisplayLinkEstablished() override { note("established"); }
    void onMenuDisplayLinkLost() override { note("lost"); }

private:
    void note(std::string const& s) { m_log->push_back(m_name + ":" + s); }
    std::string m_name;
    Log* m_log;
};

class CTarget : public CObject, public virtual IDragDropTarget {
public:
    int getDragDropActions(IDragDropTargetEvent const&) override { return 0; }
    void onDragDropEnter(IDragDropTargetEvent const&) override {}
    void onDragDropMove(IDragDropTargetEvent const&) override {}
    void onDragDropLeave(IDragDropTargetEvent const&) override {}
    void onDragDropDrop(IDragDropTargetEvent const&) override {}
};

class CTrigger : public CObject, public virtual IKeyTrigger {
public:
    void setEnabled(bool) override {}
    void setMaxDelay(long long) override {}
    bool isEnabled() const override { return true; }
    int getKeyCombinationCount() const override { return 0; }
    PT<IKeyCombination> getKeyCombination(int) const override { return nullptr; }
    long long getMaxDelay() const override { return 0; }
    TKeyTriggerDelegateGroup& handlers() override { return m_handlers; }

private:
    TKeyTriggerDelegateGroup m_handlers;
};

// Answers the window after or before the asked one, or null for strangers.
class CPairSequence : public CObject, public virtual IWindowSequence {
public:
    CPairSequence(IWindow* a, IWindow* b) : m_a(a), m_b(b) {}
    PT<IWindow> getFirstWindow() const override { return PT<IWindow>(m_a); }
    PT<IWindow> getNextWindow(IWindow* w) const override { return PT<IWindow>(other(w)); }
    PCT<IWindow> getNextWindow(IWindow const* w) const override { return PCT<IWindow>(other(w)); }
    PT<IWindow> getPrevWindow(IWindow* w) const override { return PT<IWindow>(other(w)); }
    PCT<IWindow> getPrevWindow(IWindow const* w) const override { return PCT<IWindow>(other(w)); }
    bool containsWindow(IWindow const* w) const override { return other(w) != nullptr; }

private:
    IWindow* other(IWindow const* w) const { return w == m_a ? m_b : w == m_b ? m_a : nullptr; }
    IWindow* m_a;
    IWindow* m_b;
};

class CThing : public CObject {};

std::string keyTriggerCount(IWindow* w) {
    P<IEnum> walk = w->getKeyTriggerEnum();
    return std::to_string(walk->getElementCount());
}

} // namespace

// ---------------------------------------------------------------- colours and values handed to the core

TEST(WindowState, ColoursAreTheBackEndsUntilSet) {
    SLinked s;
    CColor colour(1, 2, 3);
    EXPECT_FALSE(s.window->getTextColor(colour));
    EXPECT_EQ(CColor(1, 2, 3), colour);
    s.window->setTextColor(CColor::Red);
    EXPECT_TRUE(s.window->getTextColor(colour));
    EXPECT_EQ(CColor::Red, colour);
    EXPECT_EQ(CColor::Red, s.core()->textColor);
    s.window->setDefaultTextColor();
    colour = CColor::Blue;
    EXPECT_FALSE(s.window->getTextColor(colour));
    EXPECT_EQ(CColor::Blue, colour);

    EXPECT_FALSE(s.window->getBackColor(colour));
    s.window->setBackColor(CColor::Green);
    EXPECT_TRUE(s.window->getBackColor(colour));
    EXPECT_EQ(CColor::Green, colour);
    s.window->setDefaultBackColor();
    EXPECT_FALSE(s.window->getBackColor(colour));
    EXPECT_EQ((Log{"w:setTextColor", "w:setDefaultTextColor", "w:setBackColor", "w:setDefaultBackColor"}),
              s.gui.lines());
}

TEST(WindowState, SettersReachTheCoreAndGettersAnswerFromTheWindow) {
    SLinked s;
    s.window->setEnabled(false);
    s.window->setEnabled(false);
    EXPECT_FALSE(s.window->isEnabled());
    s.window->setVisible(false);
    s.window->setVisible(false);
    EXPECT_FALSE(s.window->isVisible());
    EXPECT_FALSE(s.window->isOnDisplay());
    s.window->setText(String("t"));
    s.window->setToolTipText(String("tip"));
    s.window->setFileDroppingEnabled(true);
    s.window->setTextStyles(nullptr);
    EXPECT_EQ((Log{"w:setEnabled(0)", "w:setEnabled(0)", "w:setVisible(0)", "w:setText(t)", "w:setToolTipText",
                   "w:setFileDroppingEnabled", "w:setTextStyles"}),
              s.gui.lines());
    EXPECT_EQ("tip", str(s.window->getToolTipText()));
    EXPECT_EQ("tip", str(s.core()->toolTip));
    EXPECT_TRUE(s.window->isFileDroppingEnabled());
    EXPECT_TRUE(s.core()->fileDropping);

    // User data stays with the window.
    P<CThing> data = newObj<CThing>();
    s.gui.lines().clear();
    s.window->setUserData(data);
    EXPECT_EQ(static_cast<IBase*>(data.get()), s.window->getUserData().get());
    EXPECT_TRUE(s.gui.lines().empty());
}

TEST(WindowState, StateSetWithoutCoreReachesTheNextCore) {
    SFakeGui gui;
    P<CTestFrame> frame = newObj<CTestFrame>("F", gui.system);
    P<CTestWindow> w = newObj<CTestWindow>("w", frame.get());
    P<CTrigger> trigger = newObj<CTrigger>();
    P<CTarget> target = newObj<CTarget>();
    w->setEnabled(false);
    w->setText(String("text"));
    w->setToolTipText(String("tip"));
    w->setFileDroppingEnabled(true);
    w->addKeyTrigger(trigger);
    w->setDragDropTargetStrong(target);
    EXPECT_TRUE(gui.lines().empty());
    frame->link();
    CFakeCoreWindow* core = coreOf(w);
    EXPECT_FALSE(core->enabled);
    EXPECT_EQ("text", str(core->text));
    EXPECT_EQ("tip", str(core->toolTip));
    EXPECT_TRUE(core->fileDropping);
    EXPECT_EQ(1, core->keyTriggers->getSize());
    EXPECT_EQ(static_cast<IDragDropTarget*>(target.get()), core->dragDropTarget.get());
    EXPECT_TRUE(core->dragDropTarget.isStrong());
}

TEST(WindowState, CoreThatRefusesAFontLeavesTheOldOne) {
    SLinked s;
    P<CFakeFont> first = newObj<CFakeFont>(), second = newObj<CFakeFont>();
    s.window->setFont(first);
    EXPECT_EQ(static_cast<IFont*>(first.get()), s.window->getFont().get());
    s.core()->refuseFonts = true;
    EXPECT_THROW(s.window->setFont(second), CCastError);
    EXPECT_EQ(static_cast<IFont*>(first.get()), s.window->getFont().get());
    s.core()->refuseFonts = false;
    s.window->setFont(nullptr);
    EXPECT_TRUE(s.window->getFont().isNull());
    s.core()->defaultFont = second;
    EXPECT_EQ(static_cast<IFont*>(second.get()), s.window->getDefaultFont().get());
}

TEST(WindowState, MenuIsDetachedAndAttachedAroundTheCoresBrackets) {
    SLinked s;
    s.window->setMenu(nullptr);
    EXPECT_EQ((Log{"w:beginSetMenu", "w:endSetMenu"}), s.gui.lines());

    Log news;
    P<CMenu> a = newObj<CMenu>("a", &news), b = newObj<CMenu>("b", &news);
    s.window->setMenu(a);
    s.window->setMenu(a);
    s.window->setMenu(b);
    EXPECT_EQ((Log{"a:attached:w", "a:detaching:w", "a:attached:w", "a:detaching:w", "b:attached:w"}), news);
    EXPECT_EQ(static_cast<IWindowMenu*>(b.get()), s.window->getMenu().get());

    // The menu hears of the window's link, after the children and before.
    news.clear();
    s.frame->removeChild(s.window);
    s.frame->addChild(s.window);
    EXPECT_EQ((Log{"b:lost", "b:established"}), news);
    news.clear();
    s.window->destruct();
    EXPECT_EQ((Log{"b:lost", "b:detaching:w"}), news);
    EXPECT_TRUE(s.window->getMenu().isNull());
}

TEST(WindowState, KeyTriggersStandAsOftenAsAdded) {
    SLinked s;
    P<CTrigger> trigger = newObj<CTrigger>();
    s.window->addKeyTrigger(trigger);
    s.window->addKeyTrigger(trigger);
    EXPECT_EQ("2", keyTriggerCount(s.window));
    s.window->removeKeyTrigger(trigger);
    EXPECT_EQ("1", keyTriggerCount(s.window));
    EXPECT_EQ(1, s.core()->keyTriggers->getSize());
    EXPECT_EQ((Log{"w:addKeyTrigger", "w:addKeyTrigger", "w:removeKeyTrigger"}), s.gui.lines());
}

TEST(WindowState, DragDropTargetKeepsItsHold) {
    SLinked s;
    bool gone = false;
    class CMortalTarget : public CTarget {
    public:
        explicit CMortalTarget(bool* gone) : m_gone(gone) {}
        ~CMortalTarget() override { *m_gone = true; }

    private:
        bool* m_gone;
    };
    P<CMortalTarget> target = newObj<CMortalTarget>(&gone);
    s.window->setDragDropTargetWeak(target);
    PFrail<IDragDropTarget> weak = s.window->getDragDropTarget();
    EXPECT_FALSE(weak.isStrong());
    EXPECT_EQ(static_cast<IDragDropTarget*>(target.get()), weak.get());
    EXPECT_FALSE(s.core()->dragDropTarget.isStrong());

    s.window->setDragDropTargetStrong(target);
    target = nullptr;
    EXPECT_FALSE(gone);
    EXPECT_TRUE(s.window->getDragDropTarget().isStrong());
    // Replacing a strongly held target gives it back.
    s.core()->dragDropTarget = PFrail<IDragDropTarget>(nullptr, false);
    s.window->setDragDropTargetWeak(nullptr);
    EXPECT_TRUE(gone);
    EXPECT_TRUE(s.window->getDragDropTarget().isNull());
}

TEST(WindowState, PropertyChangesOfTheWindowsOwnListReachTheCore) {
    SLinked s;
    P<IValueList> properties = s.window->getProperties();
    IWindow const* constWindow = s.window.get();
    EXPECT_EQ(properties.get(), constWindow->getProperties().get());
    properties->setValue(String("skin"), newObj<CThing>());
    properties->setValue(String("SKIN"), newObj<CThing>());
    properties->removeValue(String("Skin"));
    properties->removeAllValues();
    EXPECT_EQ((Log{"w:propertyAdded(skin)", "w:propertyChanged(SKIN)", "w:propertyRemoved(Skin)",
                   "w:allPropertiesRemoved"}),
              s.gui.lines());

    // News of another list are ignored.
    s.gui.lines().clear();
    P<CObservableValueList> other = newObj<CObservableValueList>(false);
    s.window->onValueChanged(other, String("skin"));
    s.window->onAllValuesRemoved(other);
    EXPECT_TRUE(s.gui.lines().empty());
}

TEST(WindowState, PropertyListOutlivingItsWindowTellsNobody) {
    P<IValueList> properties;
    {
        P<CTestWindow> w = newObj<CTestWindow>("w");
        properties = w->getProperties();
    }
    properties->setValue(String("skin"), newObj<CThing>());
    EXPECT_TRUE(properties->hasValue(String("skin")));
}

TEST(WindowState, BrowseOrderComesFromTheSequence) {
    SLinked s;
    P<CTestWindow> other = newObj<CTestWindow>("o", s.frame.get());
    EXPECT_TRUE(s.window->getNextBrowseWindow().isNull());
    EXPECT_TRUE(s.window->getPrevBrowseWindow().isNull());
    P<CPairSequence> sequence = newObj<CPairSequence>(s.window.get(), other.get());
    s.gui.lines().clear();
    s.window->setBrowseSequence(sequence);
    EXPECT_EQ((Log{"w:setBrowseSequence"}), s.gui.lines());
    EXPECT_EQ(static_cast<IWindowSequence*>(sequence.get()), s.window->getBrowseSequence().get());
    EXPECT_EQ(static_cast<IWindow*>(other.get()), s.window->getNextBrowseWindow().get());
    IWindow const* constWindow = s.window.get();
    EXPECT_EQ(static_cast<IWindow const*>(other.get()), constWindow->getPrevBrowseWindow().get());
    // A window that is no member of its own sequence gets nothing.
    P<CTestWindow> stranger = newObj<CTestWindow>("x");
    stranger->setBrowseSequence(sequence);
    EXPECT_TRUE(stranger->getNextBrowseWindow().isNull());
}

TEST(WindowState, KeyAndWheelHandlerGroupsAreTheWindows) {
    SLinked s;
    class CHandler : public CObject {
    public:
        void onKey(IKeyEvent const& e) { keys += static_cast<char>(e.getKey()); }
        std::string keys;
    };
    P<CHandler> handler = newObj<CHandler>();
    s.window->handlersKeyEvent().add(TKeyEventDelegate(handler.get(), &CHandler::onKey, false));
    EXPECT_EQ(&s.window->handlersKeyEvent(), &s.window->handlersKeyEvent());
    EXPECT_NE(static_cast<void*>(&s.window->handlersKeyEvent()), static_cast<void*>(&s.window->handlersMouseWheel()));
    s.core()->pressKey(0, 'a');
    s.core()->pressKey(1, 'b');
    EXPECT_EQ("ab", handler->keys);
}

TEST(WindowState, FeaturesAndNativeWindowsComeFromTheCore) {
    SLinked s;
    P<CTestWindow> unlinked = newObj<CTestWindow>("u");
    EXPECT_TRUE(unlinked->getFeature(typeid(IWindow)).isNull());
    EXPECT_TRUE(unlinked->getNativeWindow().isNull());
    EXPECT_TRUE(unlinked->getNativeContentWindow().isNull());
    P<CThing> feature = newObj<CThing>();
    s.core()->feature = feature;
    s.core()->featureType = &typeid(CThing);
    EXPECT_EQ(static_cast<IBase*>(feature.get()), s.window->getFeature(typeid(CThing)).get());
    IWindow const* constWindow = s.window.get();
    EXPECT_EQ(static_cast<IBase const*>(feature.get()), constWindow->getFeature(typeid(CThing)).get());
    EXPECT_TRUE(s.window->getFeature(typeid(IWindow)).isNull());
    EXPECT_EQ(static_cast<IBase*>(s.core()), s.window->getNativeContentWindow().get());
}

TEST(WindowState, PaintingRequestsNeedACore) {
    SLinked s;
    s.window->repaint(nil);
    CRect area(1, 2, 3, 4);
    s.window->invalidate(&area);
    s.window->validate();
    EXPECT_EQ((Log{"w:repaint", "w:invalidate", "w:validate"}), s.gui.lines());
    P<CTestWindow> unlinked = newObj<CTestWindow>("u");
    unlinked->repaint(nil);
    unlinked->invalidate(nil);
    unlinked->validate();
    unlinked->fetchFocus();
    EXPECT_EQ(3u, s.gui.lines().size());
}

// ---------------------------------------------------------------- geometry

TEST(WindowGeometry, WithoutCoreTheConversionsAreTheIdentity) {
    P<CTestWindow> w = newObj<CTestWindow>("w");
    w->setSize(CSize(100, 50));
    EXPECT_EQ(CSize(80, 20), w->calcFullSizeFromClientSize(CSize(80, 20)));
    EXPECT_EQ(CSize(80, 20), w->calcFullSizeFromContentSize(CSize(80, 20)));
    EXPECT_EQ(CSize(80, 20), w->calcClientSizeFromFullSize(CSize(80, 20)));
    EXPECT_EQ(CRect(0, 0, 100, 50), w->getClientRect());
    EXPECT_EQ(CPoint(0, 0), w->getClientAreaPosition());
    EXPECT_EQ(CPoint(7, 8), w->calcClientOriginFromPosition(CPoint(7, 8)));
    EXPECT_EQ(CSize(0, 0), w->calcTextSize(String("text"), nil, true));
    EXPECT_TRUE(w->getDefaultFont().isNull());
}

TEST(WindowGeometry, WithCoreTheCoreAnswers) {
    SLinked s;
    s.core()->border = CSize(4, 6);
    s.core()->clientRect = CRect(2, 3, 40, 30);
    s.core()->clientAreaPosition = CPoint(2, 3);
    EXPECT_EQ(CSize(84, 26), s.window->calcFullSizeFromClientSize(CSize(80, 20)));
    EXPECT_EQ(CSize(84, 26), s.window->calcFullSizeFromContentSize(CSize(80, 20)));
    EXPECT_EQ(CSize(76, 14), s.window->calcClientSizeFromFullSize(CSize(80, 20)));
    EXPECT_EQ(CLayoutSize(84, 26, false, true),
              s.window->calcFullLayoutSizeFromContentSize(CLayoutSize(80, 20, false, true)));
    EXPECT_EQ(CRect(2, 3, 40, 30), s.window->getClientRect());
    EXPECT_EQ(CPoint(2, 3), s.window->getClientAreaPosition());
    EXPECT_EQ(CPoint(0, 0), s.window->calcClientOriginFromPosition(CPoint(7, 8)));
    EXPECT_EQ(CSize(28, 13), s.window->calcTextSize(String("text"), nil, true));
    EXPECT_EQ(CSize(28, 11), s.window->calcTextSize(String("text"), nil, false));
}

TEST(WindowGeometry, PositionSizeAndRectGoToTheCoreAndTheGroup) {
    SLinked s;
    s.window->setPosition(CPoint(3, 4));
    s.window->setSize(CSize(30, 40));
    EXPECT_EQ(CRect(3, 4, 30, 40), s.window->getRect());
    EXPECT_EQ(CRect(3, 4, 30, 40), s.core()->rect);
    s.window->setRect(CRect(1, 1, 2, 2));
    EXPECT_EQ(CPoint(1, 1), s.window->getPosition());
    EXPECT_EQ(CSize(2, 2), s.window->getSize());
    EXPECT_EQ((Log{"w:setPosition", "w:setSize", "w:setRect"}), s.gui.lines());
}

TEST(WindowGeometry, DesiredSizeCombinesTheGroupAndTheCore) {
    // The probes write to the log until the windows are gone.
    probes::Log probeLog;
    SLinked s;
    P<probes::CProbe> item = newObj<probes::CProbe>("i", &probeLog, 100, 20);
    item->desired[1] = CLayoutSize(100, 20, true, false);
    s.window->setLayout(newObj<CLayerLayout>());
    s.window->addLayoutItem(item);
    s.core()->desired = CLayoutSize(80, 30, true, true);
    EXPECT_EQ(CLayoutSize(100, 30, true, false), s.window->layoutGetDesiredSize(1));
    // Without a core only the group speaks.
    P<CTestWindow> unlinked = newObj<CTestWindow>("u");
    unlinked->setLayout(newObj<CLayerLayout>());
    unlinked->addLayoutItem(newObj<probes::CProbe>("j", &probeLog, 5, 6));
    EXPECT_EQ(CLayoutSize(5, 6, true, true), unlinked->layoutGetDesiredSize(1));
}

TEST(WindowGeometry, LayoutPassTellsTheCoreFirstAndAsksItSecond) {
    SLinked s;
    s.window->layoutBegin();
    s.window->setCurrentLayoutSize(CLayoutSize(50, 60, true, true));
    EXPECT_FALSE(s.window->layoutContinue(false));
    EXPECT_FALSE(s.window->needsValidateSize());
    s.window->layoutFinish(CPoint(5, 6));
    s.window->layoutAbort();
    EXPECT_EQ((Log{"w:layoutBegin", "w:setCurrentLayoutSize", "w:layoutContinue", "w:layoutFinish",
                   "w:layoutAbort"}),
              s.gui.lines());
    EXPECT_EQ(CRect(5, 6, 50, 60), s.window->getRect());
    EXPECT_EQ(CRect(5, 6, 50, 60), s.core()->rect);
    EXPECT_EQ(CLayoutSize(50, 60, true, true), s.window->getCurrentLayoutSize());
}

TEST(WindowGeometry, RectOnScreenAddsUpToTheFirstFrame) {
    SFakeGui gui;
    P<CTestFrame> frame = newObj<CTestFrame>("F", gui.system);
    frame->link();
    P<CTestWindow> panel = newObj<CTestWindow>("p", frame.get());
    P<CTestWindow> child = newObj<CTestWindow>("c", panel.get());
    frame->setRect(CRect(100, 200, 400, 300));
    coreOf(frame)->clientAreaPosition = CPoint(4, 22);
    panel->setPosition(CPoint(20, 30));
    coreOf(panel)->clientAreaPosition = CPoint(2, 2);
    child->setRect(CRect(10, 5, 7, 9));
    EXPECT_EQ(CRect(136, 259, 7, 9), child->getRectOnScreen());
    EXPECT_EQ(frame->getRect(), frame->getRectOnScreen());

    // Above a frame nothing more is added; without a frame every ancestor is.
    P<CTestWindow> outer = newObj<CTestWindow>("o");
    outer->setPosition(CPoint(1000, 1000));
    outer->addChild(frame);
    EXPECT_EQ(CRect(136, 259, 7, 9), child->getRectOnScreen());
    P<CTestWindow> top = newObj<CTestWindow>("t");
    top->setPosition(CPoint(1, 2));
    P<CTestWindow> mid = newObj<CTestWindow>("m", top.get());
    mid->setPosition(CPoint(10, 20));
    P<CTestWindow> leaf = newObj<CTestWindow>("l", mid.get());
    leaf->setRect(CRect(100, 200, 3, 3));
    EXPECT_EQ(CRect(111, 222, 3, 3), leaf->getRectOnScreen());
}
