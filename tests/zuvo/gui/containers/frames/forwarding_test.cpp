// The window operations of the facades: the same result through the class,
// its own interface and every window interface that declares the operation,
// and the same as CWindow's own implementation; the facade's hooks reached
// through them. One table of facade kinds; every facade joins it.
#include <gtest/gtest.h>

#include <string>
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

public:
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

// A named way to an operation: plain functions of the fixture, which cost
// far less to build for each kind than a std::function each.
template <class F> struct SEntry {
    char const* name;
    F* call;
};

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
    SEntry<void(TestFixture*, String const&)> const setters[] = {
        {"class", [](TestFixture* t, String const& v) { t->cls()->setText(v); }},
        {"own", [](TestFixture* t, String const& v) { t->own()->setText(v); }},
        {"IWindow", [](TestFixture* t, String const& v) { t->win()->setText(v); }},
    };
    SEntry<String(TestFixture*)> const getters[] = {
        {"class", [](TestFixture* t) { return t->cls()->getText(); }},
        {"own", [](TestFixture* t) { return t->own()->getText(); }},
        {"IWindow", [](TestFixture* t) { return t->win()->getText(); }},
        {"CWindow", [](TestFixture* t) { return t->base()->CWindow::getText(); }},
    };
    for (auto const& setter : setters) {
        std::string value = std::string("text via ") + setter.name;
        setter.call(this, String(value.c_str()));
        EXPECT_EQ(value, str(this->core()->text));
        for (auto const& getter : getters) {
            EXPECT_EQ(value, str(getter.call(this))) << setter.name << " / " << getter.name;
        }
    }
    // What the user typed into the native window, whichever way it is read.
    this->core()->text = String("typed");
    for (auto const& getter : getters) EXPECT_EQ("typed", str(getter.call(this))) << getter.name;
}

TYPED_TEST(Forwarding, VisibilityThroughEveryEntryTellsOnlyChanges) {
    Log heard;
    P<CVisibilityListener> listener = newObj<CVisibilityListener>(&heard);
    this->win()->setID(String("C"));
    this->win()->addVisibilityListenerStrong(listener);
    SEntry<void(TestFixture*, bool)> const setters[] = {
        {"class", [](TestFixture* t, bool v) { t->cls()->setVisible(v); }},
        {"own", [](TestFixture* t, bool v) { t->own()->setVisible(v); }},
        {"IWindow", [](TestFixture* t, bool v) { t->win()->setVisible(v); }},
    };
    SEntry<bool(TestFixture*)> const getters[] = {
        {"class", [](TestFixture* t) { return t->cls()->isVisible(); }},
        {"own", [](TestFixture* t) { return t->own()->isVisible(); }},
        {"IWindow", [](TestFixture* t) { return t->win()->isVisible(); }},
        {"CWindow", [](TestFixture* t) { return t->base()->CWindow::isVisible(); }},
    };
    for (auto const& setter : setters) {
        bool next = !this->win()->isVisible();
        heard.clear();
        this->f.lines().clear();
        setter.call(this, next);
        EXPECT_EQ((Log{"C:visible"}), heard) << setter.name;
        EXPECT_EQ((Log{std::string("C:setVisible(") + flag(next) + ")"}), this->f.lines()) << setter.name;
        for (auto const& getter : getters) EXPECT_EQ(next, getter.call(this)) << setter.name << " / " << getter.name;
    }
    // The current value again: nobody hears of it, the core included.
    this->win()->setVisible(true);
    heard.clear();
    this->f.lines().clear();
    for (auto const& setter : setters) setter.call(this, true);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(this->f.lines().empty());
}

TYPED_TEST(Forwarding, RectangleThroughEveryEntry) {
    SEntry<void(TestFixture*, CRect const&)> const setters[] = {
        {"class", [](TestFixture* t, CRect const& r) { t->cls()->setRect(r); }},
        {"own", [](TestFixture* t, CRect const& r) { t->own()->setRect(r); }},
        {"IWindow", [](TestFixture* t, CRect const& r) { t->win()->setRect(r); }},
        {"ILayoutGroup", [](TestFixture* t, CRect const& r) { t->group()->setRect(r); }},
        {"ILayoutItem", [](TestFixture* t, CRect const& r) { t->item()->setRect(r); }},
    };
    SEntry<CRect(TestFixture*)> const getters[] = {
        {"class", [](TestFixture* t) { return t->cls()->getRect(); }},
        {"own", [](TestFixture* t) { return t->own()->getRect(); }},
        {"IWindow", [](TestFixture* t) { return t->win()->getRect(); }},
        {"ILayoutGroup", [](TestFixture* t) { return t->group()->getRect(); }},
        {"ILayoutItem", [](TestFixture* t) { return t->item()->getRect(); }},
        {"CWindow", [](TestFixture* t) { return t->base()->CWindow::getRect(); }},
    };
    int step = 0;
    for (auto const& setter : setters) {
        ++step;
        CRect rect(step, 2 * step, 100 + step, 50 + step);
        this->f.lines().clear();
        setter.call(this, rect);
        EXPECT_EQ((Log{"C:setRect"}), this->f.lines()) << setter.name;
        EXPECT_EQ(text(rect), text(this->core()->rect)) << setter.name;
        for (auto const& getter : getters) {
            EXPECT_EQ(text(rect), text(getter.call(this))) << setter.name << " / " << getter.name;
        }
    }
}

TYPED_TEST(Forwarding, DesiredSizeThroughEveryEntry) {
    this->core()->desired = CLayoutSize(40, 30, true, false);
    SEntry<CLayoutSize(TestFixture*)> const getters[] = {
        {"class", [](TestFixture* t) { return t->cls()->layoutGetDesiredSize(1); }},
        {"own", [](TestFixture* t) { return t->own()->layoutGetDesiredSize(1); }},
        {"IWindow", [](TestFixture* t) { return t->win()->layoutGetDesiredSize(1); }},
        {"ILayoutGroup", [](TestFixture* t) { return t->group()->layoutGetDesiredSize(1); }},
        {"ILayoutItem", [](TestFixture* t) { return t->item()->layoutGetDesiredSize(1); }},
        {"CWindow", [](TestFixture* t) { return t->base()->CWindow::layoutGetDesiredSize(1); }},
    };
    // The group without a layout asks 0 by 0, both final; the core's size wins
    // and its open height stays open.
    for (auto const& getter : getters) {
        EXPECT_EQ(desiredWithCore<TypeParam>(), text(getter.call(this))) << getter.name;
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

    SEntry<int(TestFixture*)> const counts[] = {
        {"class", [](TestFixture* t) { return t->cls()->getLayoutItemCount(); }},
        {"own", [](TestFixture* t) { return t->own()->getLayoutItemCount(); }},
        {"IWindow", [](TestFixture* t) { return t->win()->getLayoutItemCount(); }},
        {"ILayoutGroup", [](TestFixture* t) { return t->group()->getLayoutItemCount(); }},
        {"ILayoutClient", [](TestFixture* t) { return t->client()->getLayoutItemCount(); }},
        {"CWindow", [](TestFixture* t) { return t->base()->CWindow::getLayoutItemCount(); }},
    };
    SEntry<ILayoutItem*(TestFixture*, int)> const items[] = {
        {"class", [](TestFixture* t, int i) { return t->cls()->getLayoutItem(i).get(); }},
        {"own", [](TestFixture* t, int i) { return t->own()->getLayoutItem(i).get(); }},
        {"IWindow", [](TestFixture* t, int i) { return t->win()->getLayoutItem(i).get(); }},
        {"ILayoutGroup", [](TestFixture* t, int i) { return t->group()->getLayoutItem(i).get(); }},
        {"ILayoutClient", [](TestFixture* t, int i) { return t->client()->getLayoutItem(i).get(); }},
        {"const ILayoutClient",
         [](TestFixture* t, int i) {
             ILayoutClient const* constant = t->client();
             return const_cast<ILayoutItem*>(constant->getLayoutItem(i).get());
         }},
        {"CWindow", [](TestFixture* t, int i) { return t->base()->CWindow::getLayoutItem(i).get(); }},
    };
    // After the children the window made for itself (without IDs).
    int const own = ownChildren<TypeParam>();
    for (auto const& count : counts) EXPECT_EQ(own + 3, count.call(this)) << count.name;
    ILayoutItem* expected[] = {a.get(), b.get(), c.get()};
    for (int i = 0; i < 3; ++i) {
        for (auto const& entry : items) EXPECT_EQ(expected[i], entry.call(this, own + i)) << entry.name << " " << i;
    }
}

TYPED_TEST(Forwarding, LayoutThroughEveryEntry) {
    SEntry<void(TestFixture*, ILayout*)> const setters[] = {
        {"class", [](TestFixture* t, ILayout* l) { t->cls()->setLayout(l); }},
        {"own", [](TestFixture* t, ILayout* l) { t->own()->setLayout(l); }},
        {"IWindow", [](TestFixture* t, ILayout* l) { t->win()->setLayout(l); }},
        {"ILayoutGroup", [](TestFixture* t, ILayout* l) { t->group()->setLayout(l); }},
    };
    SEntry<ILayout*(TestFixture*)> const getters[] = {
        {"class", [](TestFixture* t) { return t->cls()->getLayout().get(); }},
        {"own", [](TestFixture* t) { return t->own()->getLayout().get(); }},
        {"IWindow", [](TestFixture* t) { return t->win()->getLayout().get(); }},
        {"ILayoutGroup", [](TestFixture* t) { return t->group()->getLayout().get(); }},
        {"CWindow", [](TestFixture* t) { return t->base()->CWindow::getLayout().get(); }},
    };
    bool const takes = takesLayout<TypeParam>();
    // A window that takes no layout keeps what it had (none for most).
    P<ILayout> const kept = this->win()->getLayout();
    P<ILayout> previous;
    for (auto const& setter : setters) {
        P<ILayout> layout = newObj<CGrowLayout>(0);
        setter.call(this, layout);
        ILayout* const expected = takes ? layout.get() : kept.get();
        for (auto const& getter : getters) {
            EXPECT_EQ(expected, getter.call(this)) << setter.name << " / " << getter.name;
        }
        // The layout works on the window's items.
        EXPECT_EQ(takes ? this->client() : nullptr, layout->getClient().get()) << setter.name;
        if (previous) {
            EXPECT_TRUE(previous->getClient().isNull()) << setter.name;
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
    typedef IBase const* Found;
    SEntry<Found(TestFixture*, std::type_info const&)> const getters[] = {
        {"class", [](TestFixture* t, std::type_info const& a) -> Found { return t->cls()->getFeature(a).get(); }},
        {"own", [](TestFixture* t, std::type_info const& a) -> Found { return t->own()->getFeature(a).get(); }},
        {"IWindow", [](TestFixture* t, std::type_info const& a) -> Found { return t->win()->getFeature(a).get(); }},
        {"const IWindow",
         [](TestFixture* t, std::type_info const& a) -> Found {
             IWindow const* constant = t->win();
             return constant->getFeature(a).get();
         }},
        {"CWindow",
         [](TestFixture* t, std::type_info const& a) -> Found { return t->base()->CWindow::getFeature(a).get(); }},
    };
    for (auto const& getter : getters) {
        EXPECT_EQ(core->feature.get(), getter.call(this, type)) << getter.name;
        EXPECT_EQ(nullptr, getter.call(this, typeid(IWindowSystem))) << getter.name;
    }
    // Without a core no feature is offered.
    TypeParam::unlink(this->f, this->cls());
    ASSERT_FALSE(this->win()->hasDisplayLink());
    for (auto const& getter : getters) EXPECT_EQ(nullptr, getter.call(this, type)) << getter.name;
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
