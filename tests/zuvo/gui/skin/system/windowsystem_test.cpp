// The skinned window system: its own table of skinned factories, lookups that
// fall through to the decorated system, forwarding of the platform questions,
// and its registration as "skin" by the skin manager's first request.
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "zuvo/core/Enum.h"
#include "zuvo/core/Errors.h"
#include "zuvo/gui/controls/Button.h"
#include "zuvo/gui/controls/CheckBox.h"
#include "zuvo/gui/controls/EditField.h"
#include "zuvo/gui/drawing/Font.h"
#include "zuvo/gui/imaging/ImageDraw.h"
#include "zuvo/gui/controls/SelectField.h"
#include "zuvo/gui/controls/SliderBar.h"
#include "zuvo/gui/containers/TabView.h"
#include "zuvo/gui/controls/TextArea.h"
#include "zuvo/gui/controls/TextField.h"
#include "zuvo/gui/skin/CoreButton.h"
#include "zuvo/gui/skin/CoreCheckFields.h"
#include "zuvo/gui/skin/CoreTextFields.h"
#include "zuvo/gui/skin/SkinManager.h"
#include "zuvo/gui/skin/WindowSystem.h"
#include "zuvo/gui/support/FakeWindowSystem.h"
#include "zuvo/gui/wx/WXWindowSystem.h"
#include "zuvo/gui/wx/wx_support.h"

#include "SkinnedKinds.h"

namespace skinsystest {
namespace {

using namespace zuvo;
using namespace zuvo::gui;
namespace skin = zuvo::gui::skin;
using wxtest::text;

// Reading uses the enumeration up, so it can be listed only once. The result holds bare pointers:
// each temporary reference ends with its statement, which keeps later reference counts undisturbed
// but means something else must keep the objects alive.
std::vector<IBase*> elements(IEnum* objects) {
    std::vector<IBase*> all;
    while (objects->hasMore()) all.push_back(P<IBase>(objects->next()).get());
    return all;
}

// Takes a bare pointer so that asking adds no reference of its own. The object must derive from
// CObject, since the cast result is used unchecked.
int refCount(IBase* object) { return dynamic_cast<CObject*>(object)->getRefCount(); }

// Members are initialised in the order declared, so wxs must stay ahead of system, which is built
// from it. Every test gets a new skinned system over the shared process-wide one; a test may
// change the skinned table freely but should leave wxs as it was.
struct OverWx : ::testing::Test {
    P<IWindowSystem> wxs = IWindowSystem::getGlobalInstance();
    P<skin::CWindowSystem> system = newObj<skin::CWindowSystem>(wxs);
};

TEST_F(OverWx, OwnTableHoldsTheSkinnedFactoriesEachItsOnlyReference) {
    // The comparisons with wxs mean something only if the process-wide system is the wx one, so
    // the test stops here if it is not.
    ASSERT_NE(nullptr, dynamic_cast<zuvo::gui::wx::CWindowSystem*>(wxs.get()));
    std::vector<SkinnedKind> const kinds = skinnedKinds();
    // The own table alone, through the base: one object per kind, no more.
    P<IEnum> own = system->CWindowSystemBase::getSubSystemEnum(String(nil));
    // Taken with the loop below, which finds one object for each name, this total leaves no room
    // for a factory under a name not in the list.
    EXPECT_EQ(static_cast<int>(kinds.size()), own->getElementCount());
    own = nullptr;
    for (SkinnedKind const& kind : kinds) {
        SCOPED_TRACE(kind.name);
        P<IEnum> named = system->CWindowSystemBase::getSubSystemEnum(String(kind.name));
        std::vector<IBase*> const objects = elements(named.get());
        // Released before counting, because a reference held by the enumeration would disturb the
        // exact count expected below.
        named = nullptr;
        ASSERT_EQ(1u, objects.size());
        EXPECT_TRUE(kind.isSkinnedFactory(objects[0])) << typeid(*objects[0]).name();
        // The full lookup, not the base's, must reach the same object that the own table listed.
        P<IBase> found = system->getSubSystem(String(kind.name));
        EXPECT_EQ(objects[0], found.get());
        // The table's reference and ours.
        EXPECT_EQ(2, refCount(found.get()));
        // The lax lookup is enough here: should the decorated system have nothing under this name,
        // the null result still differs from the skinned factory.
        P<IBase> decorated = wxs->getSubSystemLax(String(kind.name));
        EXPECT_NE(decorated.get(), found.get());
    }
}

TEST_F(OverWx, LookupsTakeTheOwnFactoryFirstAndTheDecoratedOnesOtherwise) {
    P<IBase> button = system->getSubSystem(ICoreButtonFactory::SysType);
    EXPECT_NE(nullptr, dynamic_cast<skin::CCoreButtonFactory*>(button.get()));
    P<IBase> lax = system->getSubSystemLax(ICoreButtonFactory::SysType);
    EXPECT_EQ(button.get(), lax.get());

    // The edit field has no skinned factory, so the strict, lax and enumerating lookups must all
    // end at the decorated system's object. Comparing addresses rules out a second factory made
    // for the occasion.
    P<IBase> edit = system->getSubSystem(ICoreEditFieldFactory::SysType);
    P<IBase> wxEdit = wxs->getSubSystem(ICoreEditFieldFactory::SysType);
    ASSERT_TRUE(edit);
    EXPECT_EQ(wxEdit.get(), edit.get());
    EXPECT_EQ(wxEdit.get(), P<IBase>(system->getSubSystemLax(ICoreEditFieldFactory::SysType)).get());
    P<IEnum> edits = system->getSubSystemEnum(ICoreEditFieldFactory::SysType);
    // Comparing whole vectors checks number and identity together: one element, and that one the
    // wx factory.
    EXPECT_EQ(std::vector<IBase*>{wxEdit.get()}, elements(edits.get()));

    // The decorated system holds a button factory too; the enumeration gives
    // the own one alone.
    ASSERT_TRUE(P<IBase>(wxs->getSubSystemLax(ICoreButtonFactory::SysType)));
    P<IEnum> buttons = system->getSubSystemEnum(ICoreButtonFactory::SysType);
    EXPECT_EQ(1, buttons->getElementCount());
    EXPECT_EQ(std::vector<IBase*>{button.get()}, elements(buttons.get()));
}

// The three lookups report a miss differently: the strict one throws, the lax one returns null,
// and the enumeration is a real but empty object that can be queried without a null check.
TEST_F(OverWx, ANameNeitherKnowsFailsAsTheDecoratedSystemFails) {
    String const name("zuvo.gui.CoreDropListFactory");
    try {
        system->getSubSystem(name);
        FAIL() << "no error";
    } catch (CNoSuchObjectError const& error) {
        EXPECT_EQ("No core window factory of type zuvo.gui.CoreDropListFactory was found.", text(error.getText()));
    }
    EXPECT_EQ(nullptr, P<IBase>(system->getSubSystemLax(name)).get());
    P<IEnum> none = system->getSubSystemEnum(name);
    EXPECT_FALSE(none->hasMore());
    EXPECT_EQ(0, none->getElementCount());
}

TEST_F(OverWx, RemovingTheSkinnedButtonFactoryUncoversTheDecoratedOne) {
    // This reference is kept across the removal, so the factory survives to be counted at the end.
    P<IBase> skinned = system->getSubSystem(ICoreButtonFactory::SysType);
    // Removal names both the key and the object. It touches the skinned table alone, so the wx
    // factory under the same key is still there to be found afterwards.
    EXPECT_TRUE(system->removeSubSystem(ICoreButtonFactory::SysType, skinned.get()));
    P<IBase> wxButton = wxs->getSubSystem(ICoreButtonFactory::SysType);
    EXPECT_EQ(wxButton.get(), P<IBase>(system->getSubSystem(ICoreButtonFactory::SysType)).get());
    EXPECT_EQ(wxButton.get(), P<IBase>(system->getSubSystemLax(ICoreButtonFactory::SysType)).get());
    P<IEnum> buttons = system->getSubSystemEnum(ICoreButtonFactory::SysType);
    EXPECT_EQ(std::vector<IBase*>{wxButton.get()}, elements(buttons.get()));
    // Ours alone held it.
    EXPECT_EQ(1, refCount(skinned.get()));
}

// Leaving the argument out and passing nil must mean the same thing: both fall back to the global
// window system rather than leaving nothing to forward to.
TEST_F(OverWx, BuiltWithoutASystemItDecoratesTheProcessWideOne) {
    P<skin::CWindowSystem> plain = newObj<skin::CWindowSystem>();
    EXPECT_EQ(wxs.get(), plain->getDecoratedWindowSystem());
    P<skin::CWindowSystem> omitted = newObj<skin::CWindowSystem>(nil);
    EXPECT_EQ(wxs.get(), omitted->getDecoratedWindowSystem());
}

TEST_F(OverWx, PlatformQuestionsAreTheDecoratedSystems) {
    P<IFont> font = system->getDefaultFont();
    P<IFont> wxFont = wxs->getDefaultFont();
    ASSERT_TRUE(font);
    // The same font object is expected, not merely an equal one.
    EXPECT_EQ(wxFont.get(), font.get());
    CSize const screen = system->getScreenSize();
    EXPECT_EQ(wxs->getScreenSize().width, screen.width);
    EXPECT_EQ(wxs->getScreenSize().height, screen.height);
    // These literals tie the test to the display it runs on. With another screen size the two
    // comparisons above would still hold, but these would fail.
    EXPECT_EQ(1280, screen.width);
    EXPECT_EQ(1024, screen.height);
}

// ------------------------------------------------------------ over a fake system

class CCountingWorker : public CObject, public virtual IWorker {
public:
    void work() override { ++steps; }
    long long getLastWorkTime() const override { return 0; }
    // A value other than 0 is needed, because the worker test tells the two systems apart by the
    // interval each reports.
    int getPreferredWorkInterval() const override { return 40; }
    // Every call is recorded, so a test can check both how often the worker was added and to whom.
    // The pointers are bare and serve for comparison only.
    void onAddedToWorkerManager(IWorkerManager* manager) override { managers.push_back(manager); }
    void onRemovingFromWorkerManager(IWorkerManager*) override {}
    int steps = 0;
    std::vector<IWorkerManager*> managers;
};

// The fake is kept under its concrete type so tests can set its answers directly, and it is
// declared first because the skinned system is built over it. Both are new for each test, so
// registrations do not carry over.
struct OverFake : ::testing::Test {
    P<gui_test::CFakeWindowSystem> fake = newObj<gui_test::CFakeWindowSystem>();
    P<skin::CWindowSystem> system = newObj<skin::CWindowSystem>(P<IWindowSystem>(fake.get()));
};

TEST_F(OverFake, RegistrationsStayOwnAndLaterDecoratedOnesShowThrough) {
    P<CObject> mine = newObj<CObject>();
    system->addSubSystem(String("test.Mine"), mine.get());
    EXPECT_EQ(mine.get(), P<IBase>(system->getSubSystem(String("test.Mine"))).get());
    // Registering with the skinned system must not write through to the system beneath it.
    EXPECT_EQ(nullptr, P<IBase>(fake->getSubSystemLax(String("test.Mine"))).get());

    P<CObject> later = newObj<CObject>();
    // Added after the skinned system was built, so a copy of the decorated table taken at
    // construction would miss it; the lookup has to ask the decorated system each time.
    fake->addSubSystem(String("test.Later"), later.get());
    EXPECT_EQ(later.get(), P<IBase>(system->getSubSystem(String("test.Later"))).get());
    EXPECT_EQ(later.get(), P<IBase>(system->getSubSystemLax(String("test.Later"))).get());
    P<IEnum> laters = system->getSubSystemEnum(String("test.Later"));
    EXPECT_EQ(std::vector<IBase*>{later.get()}, elements(laters.get()));

    // A name both hold: the own object hides the decorated one.
    P<CObject> theirs = newObj<CObject>();
    // The decorated object is registered second, which shows that precedence follows the system
    // holding it and not the order of registration.
    fake->addSubSystem(String("test.Mine"), theirs.get());
    EXPECT_EQ(mine.get(), P<IBase>(system->getSubSystemLax(String("test.Mine"))).get());
    P<IEnum> mines = system->getSubSystemEnum(String("test.Mine"));
    EXPECT_EQ(std::vector<IBase*>{mine.get()}, elements(mines.get()));
}

TEST_F(OverFake, PlatformQuestionsGoToTheDecoratedSystemUnchanged) {
    // The values are set after construction and differ from each other, so an answer remembered
    // too early or a swapped pair, such as 23 for x and 17 for y, would be noticed.
    fake->screenSize = CSize(640, 480);
    fake->mousePosition = CPoint(17, 23);
    fake->desktopArea = CRect(5, 6, 600, 400);
    EXPECT_EQ(640, system->getScreenSize().width);
    EXPECT_EQ(480, system->getScreenSize().height);
    EXPECT_EQ(17, system->getMousePosition().x);
    EXPECT_EQ(23, system->getMousePosition().y);
    CRect const area = system->getDesktopArea();
    EXPECT_EQ(CRect(5, 6, 600, 400), area);
    // A null answer is passed on as null, with no substitute font.
    EXPECT_EQ(nullptr, P<IFont>(system->getDefaultFont()).get());
    // An error is an answer too: the exception has to reach the caller instead of turning into a
    // null result.
    EXPECT_THROW(system->createImageDraw(CSize(4, 4)), CMethodNotImplementedError);
    EXPECT_THROW(system->createDragDropOperation(nullptr, 1, 1), CMethodNotImplementedError);
}

TEST_F(OverFake, AWorkerStaysInTheOwnList) {
    P<CCountingWorker> worker = newObj<CCountingWorker>();
    system->addWorkerStrong(worker.get());
    // One notification exactly. A worker handed on to the decorated system as well would record a
    // second manager.
    ASSERT_EQ(1u, worker->managers.size());
    EXPECT_EQ(static_cast<IWorkerManager*>(system.get()), worker->managers[0]);
    EXPECT_EQ(40, system->getPreferredWorkInterval());
    // The fake reports 0 while the skinned system reports the worker's 40, so the worker's
    // interval has not reached the system below.
    EXPECT_EQ(0, fake->getPreferredWorkInterval());
    // The fake runs first, while the count is still 0. In the other order a step made by the
    // skinned system would hide whether the fake had made one.
    fake->work();
    EXPECT_EQ(0, worker->steps);
    system->work();
    EXPECT_EQ(1, worker->steps);
    // Takes the worker out again, because the skinned system belongs to the fixture and outlives
    // the local reference.
    system->removeWorker(worker.get());
}

TEST_F(OverFake, ReleasingTheSkinnedSystemReleasesTheDecoratedOne) {
    // Measured instead of written as a number, because the fixture's own references to the fake
    // are already in the count.
    int const before = fake->getRefCount();
    P<skin::CWindowSystem> another = newObj<skin::CWindowSystem>(P<IWindowSystem>(fake.get()));
    // The temporary pointer passed to the constructor is gone by now, so the one extra reference
    // is the one the new system keeps. With a starting count of n, the sequence is n, n + 1, n.
    EXPECT_EQ(before + 1, fake->getRefCount());
    another = nullptr;
    EXPECT_EQ(before, fake->getRefCount());
}

// ------------------------------------------------------------ wiring

P<IWindowSystem> registered(char const* id) {
    // The lookup gives the address of the registry's own pointer, or null for an unknown id.
    // Returning a copy adds a reference, which the count in the test below includes.
    P<IWindowSystem>* entry = CWindowSystemRegistry::getGlobalInstance()->windowSystems.find(String(id));
    return entry ? *entry : P<IWindowSystem>();
}

TEST(Wiring, TheSkinManagersFirstRequestRegistersOneSkinnedSystemOverTheWxOne) {
    // Run alone (as ctest runs each test), the process has not asked for the
    // skin manager yet.
    bool const fresh = !registered("skin");
    // This request is what causes the registration, so the check for an existing "skin" entry has
    // to come before it.
    P<skin::ISkinManager> manager = skin::ISkinManager::getGlobalInstance();
    ASSERT_TRUE(manager);
    P<IWindowSystem> skinned = registered("skin");
    ASSERT_TRUE(skinned);
    // A bare pointer, so that it adds nothing to the reference count checked further down.
    auto* system = dynamic_cast<skin::CWindowSystem*>(skinned.get());
    ASSERT_NE(nullptr, system);
    P<IWindowSystem> global = IWindowSystem::getGlobalInstance();
    EXPECT_EQ(global.get(), system->getDecoratedWindowSystem());
    // The decorated system, the global one and the "default" entry must be one and the same
    // object.
    EXPECT_EQ(global.get(), registered("default").get());
    EXPECT_NE(nullptr, dynamic_cast<zuvo::gui::wx::CWindowSystem*>(global.get()));
    // The exact count is checked only if this test caused the registration; in a process where
    // other tests ran before, further references could exist.
    if (fresh) {
        // The registry's and ours.
        EXPECT_EQ(2, system->getRefCount());
    }
    // Asking again registers nothing new.
    P<skin::ISkinManager> again = skin::ISkinManager::getGlobalInstance();
    EXPECT_EQ(manager.get(), again.get());
    // The same address means the second request neither replaced the entry nor built another
    // skinned system in its place.
    EXPECT_EQ(skinned.get(), registered("skin").get());
}

} // namespace
} // namespace skinsystest
