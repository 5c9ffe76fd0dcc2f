// The content panel of a scroll panel: a plain window with a pointer back to
// its scroll panel and a typed core made only while it is linked.
#include <gtest/gtest.h>

#include <string>

#include "zuvo/gui/containers/ScrollTopPanel.h"

#include "ViewTests.h"

using namespace gui_test;

namespace {

// Makes its content panel as a scroll panel does: from itself alone, added as
// a child without a layout group. It scrolls nothing.
class CFakeScrollPanel : public CTestWindow, public virtual IScrollPanel {
public:
    explicit CFakeScrollPanel(char const* id, IWindow* parent = nullptr) : CTestWindow(id, parent) {
        content = newObj<CScrollContentPanel>(this);
        content->setID(String("c"));
        addChild(content);
    }
    ~CFakeScrollPanel() override { destruct(); }

    void setScrollType(int) override {}
    int getScrollType() const override { return 0; }
    void setVertTickScrollFactor(double) override {}
    double getVertTickScrollFactor() const override { return 0.0; }
    void setHorzTickScrollFactor(double) override {}
    double getHorzTickScrollFactor() const override { return 0.0; }
    void setWheelAutoScrollEnabled(bool) override {}
    bool getWheelAutoScrollEnabled() const override { return false; }
    void setScrollPosition(CPoint const&) override {}
    CPoint getScrollPosition() const override { return CPoint(); }
    CSize getViewPortSize() const override { return getSize(); }
    CRect getViewPortRect() const override { return CRect(); }
    CSize calcViewPortSizeFromSize(CSize const& size) const override { return size; }
    void ensureVisible(CRect const&) override {}
    PT<IScrollContentPanel> getContentPanel() override { return PT<IScrollContentPanel>(content.get()); }
    PCT<IScrollContentPanel> getContentPanel() const override { return PCT<IScrollContentPanel>(content.get()); }
    PT<IScrollTopPanel> getTopPanel() override { return nullptr; }
    PCT<IScrollTopPanel> getTopPanel() const override { return nullptr; }
    TScrollPanelDelegateGroup& handlersScrollPositionChanged() override { return handlers; }

    P<CScrollContentPanel> content;
    TScrollPanelDelegateGroup handlers;
};

// A linked frame over a window system that counts its lookups.
struct SCountingFrame {
    SCountingFrame()
        : factory(newObj<CFakeCoreFactory>("counting")),
          system(newObj<CCountingWindowSystem>()),
          view(newObj<CFakeViewCoreFactory>(factory->log.get(), "counting")) {
        system->addSubSystem(ITestCoreWindowFactory::SysType, factory);
        system->addSubSystem(ICoreScrollContentPanelFactory::SysType,
                             static_cast<ICoreScrollContentPanelFactory*>(view.get()));
        frame = newObj<CTestFrame>("F", system);
    }
    int lookups() const {
        auto found = system->lookups.find("zuvo.gui.CoreScrollContentPanelFactory");
        return found == system->lookups.end() ? 0 : found->second;
    }

    P<CFakeCoreFactory> factory;
    P<CCountingWindowSystem> system;
    P<CFakeViewCoreFactory> view;
    P<CTestFrame> frame;
};

} // namespace

TEST(ScrollContentPanel, KnowsItsScrollPanelWithoutHoldingIt) {
    P<CScrollContentPanel> alone = newObj<CScrollContentPanel>(nullptr);
    EXPECT_TRUE(alone->getScrollPanel().isNull());
    EXPECT_TRUE(static_cast<CScrollContentPanel const&>(*alone).getScrollPanel().isNull());

    P<CFakeScrollPanel> panel = newObj<CFakeScrollPanel>("p");
    // The scroll panel holds its content panel; the content panel holds nothing back.
    int const held = panel->getRefCount();
    P<IScrollPanel> owner = panel->content->getScrollPanel();
    EXPECT_EQ(static_cast<IScrollPanel*>(panel.get()), owner.get());
    EXPECT_EQ(held + 1, panel->getRefCount());
    owner = nullptr;
    PC<IScrollPanel> constOwner = static_cast<CScrollContentPanel const&>(*panel->content).getScrollPanel();
    EXPECT_EQ(static_cast<IScrollPanel const*>(panel.get()), constOwner.get());
    constOwner = nullptr;
    EXPECT_EQ(held, panel->getRefCount());
    // It is the scroll panel's child and reads no option of its own.
    EXPECT_EQ("c", ids(panel->getChildrenEnum()));
    EXPECT_TRUE(panel->content->isVisible());
    EXPECT_TRUE(panel->content->isEnabled());
}

TEST(ScrollContentPanel, PanelNeverShownNeverLooksForItsFactory) {
    SCountingFrame f;
    P<CFakeScrollPanel> loose = newObj<CFakeScrollPanel>("p");
    // In a frame that is not linked yet: still no lookup.
    P<CFakeScrollPanel> waiting = newObj<CFakeScrollPanel>("q", f.frame.get());
    EXPECT_EQ(0, f.lookups());
    EXPECT_FALSE(waiting->content->hasDisplayLink());
    EXPECT_TRUE(f.view->creations.empty());

    f.frame->link();
    EXPECT_EQ(1, f.lookups());
    ASSERT_EQ(1u, f.view->creations.size());
    EXPECT_EQ("scrollcontentpanel", f.view->creations[0].kind);
    EXPECT_TRUE(f.view->creations[0].optionsAbsent);
    EXPECT_TRUE(waiting->content->hasDisplayLink());
    EXPECT_FALSE(loose->content->hasDisplayLink());
}

TEST(ScrollContentPanel, EachLinkMakesANewCoreAndDropsTheOldOneWhole) {
    SViewFrame f;
    P<CFakeScrollPanel> panel = newObj<CFakeScrollPanel>("p", f.frame.get());
    CFakeCoreScrollContentPanel* first = fakeCoreOf<CFakeCoreScrollContentPanel>(panel->content);
    ASSERT_NE(nullptr, first);
    // The window's core and the panel's own.
    EXPECT_EQ(2, first->getRefCount());

    f.lines().clear();
    f.frame->removeChild(panel);
    // Both references went: the core is gone with the link.
    EXPECT_EQ((Log{"c:destroy", "p:destroy"}), f.lines());
    EXPECT_FALSE(panel->content->hasDisplayLink());
    EXPECT_TRUE(panel->content->getNativeWindow().isNull());

    f.lines().clear();
    f.frame->addChild(panel);
    EXPECT_EQ((Log{"p:create@fake", "c:create@fake"}), f.lines());
    CFakeCoreScrollContentPanel* second = fakeCoreOf<CFakeCoreScrollContentPanel>(panel->content);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(2, second->getRefCount());
    ASSERT_EQ(2u, f.view.controls->creations.size());

    // Under another window system the panel gets a core from there.
    SViewFrame other;
    panel->content->setOverrideWindowSystem(other.ui.gui.system);
    EXPECT_EQ(1u, other.view.controls->creations.size());
    EXPECT_EQ(2u, f.view.controls->creations.size());
}

TEST(ScrollContentPanel, ShowingWithoutAFactoryFailsNamingIt) {
    SControlFrame f;
    SFakeViewControls view(f.ui, {ICoreSliderBarFactory::SysType});
    P<CFakeScrollPanel> panel = newObj<CFakeScrollPanel>("p");
    try {
        f.frame->addChild(panel);
        FAIL() << "linked without a factory";
    } catch (CNoSuchObjectError const& e) {
        EXPECT_EQ("No core window factory of type zuvo.gui.CoreScrollContentPanelFactory was found.",
                  str(e.getText()));
    }
    EXPECT_FALSE(panel->content->hasDisplayLink());
    EXPECT_TRUE(view.controls->creations.empty());
}
