// The window operations of the facades: the same result through the class,
// its own interface and every window interface that declares the operation,
// and the same as CWindow's own implementation; the facade's hooks reached
// through them. One table of facade kinds; every facade joins it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "zuvo/gui/controls/CanvasWindow.h"
#include "zuvo/gui/cellview/CellView.h"
#include "zuvo/gui/layout/GrowLayout.h"
#include "zuvo/gui/containers/SplitPanel.h"
#include "zuvo/gui/containers/TabView.h"

#include "zuvo/gui/support/FakeContainerCores.h"
#include "zuvo/gui/support/FakeViewCores.h"

#include "FrameTests.h"

using namespace gui_test;

namespace {

// Each kind makes a linked window whose core logs as "C", and unlinks it.
struct SCanvasKind {
    typedef CCanvasWindow Class;
    typedef ICanvasWindow Own;
    static P<Class> make(SFakeFrames& f, P<CFrameWindow>& host) {
        host = f.frame("H");
        P<Class> canvas = newObj<CCanvasWindow>();
        canvas->setID(String("C"));
        host->addChild(canvas);
        return canvas;
    }
    static void unlink(SFakeFrames&, Class* window) { window->removeFromParentWindow(); }
};

struct SFrameKind {
    typedef CFrameWindow Class;
    typedef IFrameWindow Own;
    static P<Class> make(SFakeFrames& f, P<CFrameWindow>&) { return f.frame("C"); }
    // A back-end that takes no native handle over leaves the frame without a core.
    static void unlink(SFakeFrames& f, Class* window) {
        static int handle;
        f.frames->takesHandles = false;
        window->setNativeHandle(&handle);
    }
};

struct SModalKind {
    typedef CModalFrameWindow Class;
    typedef IModalFrameWindow Own;
    static P<Class> make(SFakeFrames& f, P<CFrameWindow>&) { return f.dialog("C"); }
    // A window system without the factory leaves the dialog without a core.
    static void unlink(SFakeFrames&, Class* window) {
        P<CFakeWindowSystem> empty = newObj<CFakeWindowSystem>("empty");
        EXPECT_THROW(window->setOverrideWindowSystem(empty), CNoSuchObjectError);
    }
};

// A control of the text field, text area, slider bar or scroll content panel
// kinds, made with its options form and added to a frame whose window system
// holds the recording cores of those kinds.
template <class C, class I> struct SViewControlKind {
    typedef C Class;
    typedef I Own;
    static P<Class> make(SFakeFrames& f, P<CFrameWindow>& host) {
        SFakeViewControls view(f.ui);
        host = f.frame("H");
        P<Class> control = newControl();
        control->setID(String("C"));
        host->addChild(control);
        return control;
    }
    static void unlink(SFakeFrames&, Class* window) { window->removeFromParentWindow(); }
    static P<Class> newControl() { return newObj<Class>(); }
};

typedef SViewControlKind<CTextField, ITextField> STextFieldKind;
typedef SViewControlKind<CTextArea, ITextArea> STextAreaKind;
typedef SViewControlKind<CSliderBar, ISliderBar> SSliderBarKind;
typedef SViewControlKind<CScrollContentPanel, IScrollContentPanel> SScrollContentPanelKind;

template <> P<CScrollContentPanel> SScrollContentPanelKind::newControl() {
    return newObj<CScrollContentPanel>(nullptr);
}

// A container window made with its options form and added to a frame whose
// window system holds the recording cores of the containers and controls.
template <class C, class I> struct SContainerKind {
    typedef C Class;
    typedef I Own;
    static P<Class> make(SFakeFrames& f, P<CFrameWindow>& host) {
        SFakeContainers containers(f.ui);
        host = f.frame("H");
        P<Class> window = newWindow();
        window->setID(String("C"));
        host->addChild(window);
        return window;
    }
    static void unlink(SFakeFrames&, Class* window) { window->removeFromParentWindow(); }
    static P<Class> newWindow() { return newObj<Class>(); }
};

typedef SContainerKind<CScrollPanel, IScrollPanel> SScrollPanelKind;
typedef SContainerKind<CScrollTopPanel, IScrollTopPanel> SScrollTopPanelKind;
typedef SContainerKind<CSplitPanel, ISplitPanel> SSplitPanelKind;
typedef SContainerKind<CTabView, ITabView> STabViewKind;
typedef SContainerKind<CCellView, ICellView> SCellViewKind;

template <> P<CScrollTopPanel> SScrollTopPanelKind::newWindow() {
    return newObj<CScrollTopPanel>(nullptr);
}

// The children a window of the kind makes for itself, ahead of any a caller adds.
template <class K> int ownChildren() {
    return 0;
}
template <> int ownChildren<SScrollPanelKind>() {
    return 2;
}
template <> int ownChildren<SSplitPanelKind>() {
    return 3;
}
template <> int ownChildren<STabViewKind>() {
    return 1;
}
// Its scroll panel.
template <> int ownChildren<SCellViewKind>() {
    return 1;
}

// The preferred size of a window of the kind whose core desires 40 by 30 with
// an open height, and whose own group has no layout.
template <class K> std::string desiredWithCore() {
    return "40!x30";
}
// The split panel's own: its two empty panels and the bar; the core takes no part.
template <> std::string desiredWithCore<SSplitPanelKind>() {
    return "10!x0!";
}

// Whether setLayout gives the window's own group the layout.
template <class K> bool takesLayout() {
    return true;
}
// The tab view's core places its only child.
template <> bool takesLayout<STabViewKind>() {
    return false;
}
// The cell view keeps its own.
template <> bool takesLayout<SCellViewKind>() {
    return false;
}

template <class K> class Forwarding : public ::testing::Test {
protected:
    typedef typename K::Class Class;
    typedef typename K::Own Own;

    Forwarding() : window(K::make(f, host)) { f.lines().clear(); }

    Class* cls() { return window.get(); }
    Own* own() { return window.get(); }
    IWindow* win() { return window.get(); }
    ILayoutGroup* group() { return window.get(); }
    ILayoutItem* item() { return window.get(); }
    ILayoutClient* client() { return window.get(); }
    CWindow* base() { return window.get(); }
    CFakeCoreWindow* core() { return coreOf(win()); }

    SFakeFrames f;
    P<CFrameWindow> host;
    P<Class> window;
};

template <class F> using Entries = std::vector<std::pair<std::string, std::function<F> > >;

// Writes "<window ID>:visible" for each announcement.
class CVisibilityListener : public CObject, public virtual IWindowVisibilityListener {
public:
    explicit CVisibilityListener(Log* log) : m_log(log) {}
    void onWindowVisibilityChanged(IWindow* window) override { m_log->push_back(str(window->getID()) + ":visible"); }

private:
    Log* m_log;
};

} // namespace

typedef ::testing::Types<SCanvasKind, SFrameKind, SModalKind, STextFieldKind, STextAreaKind, SSliderBarKind,
                         SScrollContentPanelKind, SScrollPanelKind, SScrollTopPanelKind, SSplitPanelKind,
                         STabViewKind, SCellViewKind>
    FacadeKinds;
TYPED_TEST_SUITE(Forwarding, FacadeKinds);

TYPED_TEST(Forwarding, TextThroughEveryEntry) {
    Entries<void(String const&)> setters = {
        {"class", [this](String const& t) { this->cls()->setText(t); }},
        {"own", [this](String const& t) { this->own()->setText(t); }},
        {"IWindow", [this](String const& t) { this->win()->setText(t); }},
    };
    Entries<String()> getters = {
        {"class", [this] { return this->cls()->getText(); }},
        {"own", [this] { return this->own()->getText(); }},
        {"IWindow", [this] { return this->win()->getText(); }},
        {"CWindow", [this] { return this->base()->CWindow::getText(); }},
    };
    for (auto const& setter : setters) {
        std::string value = "text via " + setter.first;
        setter.second(String(value.c_str()));
        EXPECT_EQ(value, str(this->core()->text));
        for (auto const& getter : getters) EXPECT_EQ(value, str(getter.second())) << setter.first << " / " << getter.first;
    }
    // What the user typed into the native window, whichever way it is read.
    this->core()->text = String("typed");
    for (auto const& getter : getters) EXPECT_EQ("typed", str(getter.second())) << getter.first;
}

TYPED_TEST(Forwarding, VisibilityThroughEveryEntryTellsOnlyChanges) {
    Log heard;
    P<CVisibilityListener> listener = newObj<CVisibilityListener>(&heard);
    this->win()->setID(String("C"));
    this->win()->addVisibilityListenerStrong(listener);
    Entries<void(bool)> setters = {
        {"class", [this](bool v) { this->cls()->setVisible(v); }},
        {"own", [this](bool v) { this->own()->setVisible(v); }},
        {"IWindow", [this](bool v) { this->win()->setVisible(v); }},
    };
    Entries<bool()> getters = {
        {"class", [this] { return this->cls()->isVisible(); }},
        {"own", [this] { return this->own()->isVisible(); }},
        {"IWindow", [this] { return this->win()->isVisible(); }},
        {"CWindow", [this] { return this->base()->CWindow::isVisible(); }},
    };
    for (auto const& setter : setters) {
        bool next = !this->win()->isVisible();
        heard.clear();
        this->f.lines().clear();
        setter.second(next);
        EXPECT_EQ((Log{"C:visible"}), heard) << setter.first;
        EXPECT_EQ((Log{std::string("C:setVisible(") + flag(next) + ")"}), this->f.lines()) << setter.first;
        for (auto const& getter : getters) EXPECT_EQ(next, getter.second()) << setter.first << " / " << getter.first;
    }
    // The current value again: nobody hears of it, the core included.
    this->win()->setVisible(true);
    heard.clear();
    this->f.lines().clear();
    for (auto const& setter : setters) setter.second(true);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(this->f.lines().empty());
}

TYPED_TEST(Forwarding, RectangleThroughEveryEntry) {
    Entries<void(CRect const&)> setters = {
        {"class", [this](CRect const& r) { this->cls()->setRect(r); }},
        {"own", [this](CRect const& r) { this->own()->setRect(r); }},
        {"IWindow", [this](CRect const& r) { this->win()->setRect(r); }},
        {"ILayoutGroup", [this](CRect const& r) { this->group()->setRect(r); }},
        {"ILayoutItem", [this](CRect const& r) { this->item()->setRect(r); }},
    };
    Entries<CRect()> getters = {
        {"class", [this] { return this->cls()->getRect(); }},
        {"own", [this] { return this->own()->getRect(); }},
        {"IWindow", [this] { return this->win()->getRect(); }},
        {"ILayoutGroup", [this] { return this->group()->getRect(); }},
        {"ILayoutItem", [this] { return this->item()->getRect(); }},
        {"CWindow", [this] { return this->base()->CWindow::getRect(); }},
    };
    int step = 0;
    for (auto const& setter : setters) {
        ++step;
        CRect rect(step, 2 * step, 100 + step, 50 + step);
        this->f.lines().clear();
        setter.second(rect);
        EXPECT_EQ((Log{"C:setRect"}), this->f.lines()) << setter.first;
        EXPECT_EQ(text(rect), text(this->core()->rect)) << setter.first;
        for (auto const& getter : getters) {
            EXPECT_EQ(text(rect), text(getter.second())) << setter.first << " / " << getter.first;
        }
    }
}

TYPED_TEST(Forwarding, DesiredSizeThroughEveryEntry) {
    this->core()->desired = CLayoutSize(40, 30, true, false);
    Entries<CLayoutSize()> getters = {
        {"class", [this] { return this->cls()->layoutGetDesiredSize(1); }},
        {"own", [this] { return this->own()->layoutGetDesiredSize(1); }},
        {"IWindow", [this] { return this->win()->layoutGetDesiredSize(1); }},
        {"ILayoutGroup", [this] { return this->group()->layoutGetDesiredSize(1); }},
        {"ILayoutItem", [this] { return this->item()->layoutGetDesiredSize(1); }},
        {"CWindow", [this] { return this->base()->CWindow::layoutGetDesiredSize(1); }},
    };
    // The group without a layout asks 0 by 0, both final; the core's size wins
    // and its open height stays open.
    for (auto const& getter : getters) {
        EXPECT_EQ(desiredWithCore<TypeParam>(), text(getter.second())) << getter.first;
    }
}

TYPED_TEST(Forwarding, ChildrenAndLayoutItemsThroughEveryEntry) {
    P<CTestWindow> a = newObj<CTestWindow>("a");
    P<CTestWindow> b = newObj<CTestWindow>("b");
    P<CTestWindow> c = newObj<CTestWindow>("c");
    this->cls()->addChild(a);
    this->own()->addChild(b);
    this->win()->addChild(c);
    EXPECT_EQ((Log{"a:create@fake", "b:create@fake", "c:create@fake"}), this->f.lines());
    for (CTestWindow* child : {a.get(), b.get(), c.get()}) {
        EXPECT_EQ(this->win(), child->getParentWindow().get());
    }
    EXPECT_EQ("abc", ids(this->cls()->getChildrenEnum()));
    EXPECT_EQ("abc", ids(this->own()->getChildrenEnum()));
    EXPECT_EQ("abc", ids(this->win()->getChildrenEnum()));

    Entries<int()> counts = {
        {"class", [this] { return this->cls()->getLayoutItemCount(); }},
        {"own", [this] { return this->own()->getLayoutItemCount(); }},
        {"IWindow", [this] { return this->win()->getLayoutItemCount(); }},
        {"ILayoutGroup", [this] { return this->group()->getLayoutItemCount(); }},
        {"ILayoutClient", [this] { return this->client()->getLayoutItemCount(); }},
        {"CWindow", [this] { return this->base()->CWindow::getLayoutItemCount(); }},
    };
    Entries<ILayoutItem*(int)> items = {
        {"class", [this](int i) { return this->cls()->getLayoutItem(i).get(); }},
        {"own", [this](int i) { return this->own()->getLayoutItem(i).get(); }},
        {"IWindow", [this](int i) { return this->win()->getLayoutItem(i).get(); }},
        {"ILayoutGroup", [this](int i) { return this->group()->getLayoutItem(i).get(); }},
        {"ILayoutClient", [this](int i) { return this->client()->getLayoutItem(i).get(); }},
        {"const ILayoutClient",
         [this](int i) {
             ILayoutClient const* constant = this->client();
             return const_cast<ILayoutItem*>(constant->getLayoutItem(i).get());
         }},
        {"CWindow", [this](int i) { return this->base()->CWindow::getLayoutItem(i).get(); }},
    };
    // After the children the window made for itself (without IDs).
    int const own = ownChildren<TypeParam>();
    for (auto const& count : counts) EXPECT_EQ(own + 3, count.second()) << count.first;
    ILayoutItem* expected[] = {a.get(), b.get(), c.get()};
    for (int i = 0; i < 3; ++i) {
        for (auto const& entry : items) EXPECT_EQ(expected[i], entry.second(own + i)) << entry.first << " " << i;
    }
}

TYPED_TEST(Forwarding, LayoutThroughEveryEntry) {
    Entries<void(ILayout*)> setters = {
        {"class", [this](ILayout* l) { this->cls()->setLayout(l); }},
        {"own", [this](ILayout* l) { this->own()->setLayout(l); }},
        {"IWindow", [this](ILayout* l) { this->win()->setLayout(l); }},
        {"ILayoutGroup", [this](ILayout* l) { this->group()->setLayout(l); }},
    };
    Entries<ILayout*()> getters = {
        {"class", [this] { return this->cls()->getLayout().get(); }},
        {"own", [this] { return this->own()->getLayout().get(); }},
        {"IWindow", [this] { return this->win()->getLayout().get(); }},
        {"ILayoutGroup", [this] { return this->group()->getLayout().get(); }},
        {"CWindow", [this] { return this->base()->CWindow::getLayout().get(); }},
    };
    bool const takes = takesLayout<TypeParam>();
    // A window that takes no layout keeps what it had (none for most).
    P<ILayout> const kept = this->win()->getLayout();
    P<ILayout> previous;
    for (auto const& setter : setters) {
        P<ILayout> layout = newObj<CGrowLayout>(0);
        setter.second(layout);
        ILayout* const expected = takes ? layout.get() : kept.get();
        for (auto const& getter : getters) EXPECT_EQ(expected, getter.second()) << setter.first << " / " << getter.first;
        // The layout works on the window's items.
        EXPECT_EQ(takes ? this->client() : nullptr, layout->getClient().get()) << setter.first;
        if (previous) {
            EXPECT_TRUE(previous->getClient().isNull()) << setter.first;
        }
        previous = layout;
    }
}

TYPED_TEST(Forwarding, FeaturesThroughEveryEntry) {
    CFakeCoreWindow* core = this->core();
    if (!core->feature) {
        core->feature = newObj<CCountingAction>();
        core->featureType = &typeid(IAction);
    }
    std::type_info const& type = *core->featureType;
    Entries<IBase const*(std::type_info const&)> getters = {
        {"class", [this](std::type_info const& t) { return this->cls()->getFeature(t).get(); }},
        {"own", [this](std::type_info const& t) { return this->own()->getFeature(t).get(); }},
        {"IWindow", [this](std::type_info const& t) { return this->win()->getFeature(t).get(); }},
        {"const IWindow",
         [this](std::type_info const& t) {
             IWindow const* constant = this->win();
             return constant->getFeature(t).get();
         }},
        {"CWindow", [this](std::type_info const& t) { return this->base()->CWindow::getFeature(t).get(); }},
    };
    for (auto const& getter : getters) {
        EXPECT_EQ(core->feature.get(), getter.second(type)) << getter.first;
        EXPECT_EQ(nullptr, getter.second(typeid(IWindowSystem))) << getter.first;
    }
    // Without a core no feature is offered.
    TypeParam::unlink(this->f, this->cls());
    ASSERT_FALSE(this->win()->hasDisplayLink());
    for (auto const& getter : getters) EXPECT_EQ(nullptr, getter.second(type)) << getter.first;
}

TYPED_TEST(Forwarding, PaintingReachesOnlyALinkedCore) {
    CFakeCoreWindow* core = this->core();
    CRect first(1, 2, 3, 4);
    CRect second(5, 6, 7, 8);
    this->cls()->repaint(&first);
    this->own()->invalidate(nil);
    this->win()->repaint(nil);
    this->win()->invalidate(&second);
    EXPECT_EQ((std::vector<std::string>{"repaint(1,2,3,4)", "invalidate(all)", "repaint(all)", "invalidate(5,6,7,8)"}),
              core->paintRequests);

    TypeParam::unlink(this->f, this->cls());
    ASSERT_FALSE(this->win()->hasDisplayLink());
    this->f.lines().clear();
    this->cls()->repaint(nil);
    this->own()->repaint(&first);
    this->win()->invalidate(nil);
    this->win()->validate();
    EXPECT_TRUE(this->f.lines().empty());
}

// The frame's geometry hooks are reached through every entry of the dialog:
// once each, and with the frame's own behaviour.
TEST(ModalForwarding, PositionRunsTheFrameHookOnce) {
    SFakeFrames f;
    P<CModalFrameWindow> dialog = f.dialog("D");
    Log heard;
    P<CRectListener> listener = newObj<CRectListener>("L", &heard);
    dialog->addWindowRectListenerStrong(listener);
    f.lines().clear();
    static_cast<IWindow*>(dialog.get())->setPosition(CPoint(5, 6));
    EXPECT_EQ(1u, only(f.lines(), "D:setPosition").size());
    EXPECT_EQ((Log{"L:rect"}), heard);
    static_cast<ILayoutItem*>(dialog.get())->setPosition(CPoint(7, 8));
    static_cast<IFrameWindow*>(dialog.get())->setPosition(CPoint(9, 10));
    EXPECT_EQ(3u, only(f.lines(), "D:setPosition").size());
    EXPECT_EQ(3u, heard.size());

    // The frame's hook: the rectangle is read back from the core, and an
    // unlinked maximized frame leaves the maximized state for its normal size.
    CFakeCoreModalFrameWindow* core = modalCoreOf(dialog);
    core->rect = CRect(0, 0, 1280, 1000);
    core->normalRect = CRect(10, 20, 300, 200);
    core->maximized = true;
    EXPECT_EQ("0,0,1280,1000", text(static_cast<ILayoutItem*>(dialog.get())->getRect()));
    EXPECT_TRUE(dialog->isMaximized());
    SModalKind::unlink(f, dialog);
    heard.clear();
    static_cast<IModalFrameWindow*>(dialog.get())->setPosition(CPoint(1, 2));
    EXPECT_EQ("1,2,300,200", text(dialog->getRect()));
    EXPECT_FALSE(dialog->isMaximized());
    EXPECT_EQ((Log{"L:rect", "L:rect"}), heard);
}
