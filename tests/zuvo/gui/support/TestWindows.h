// Concrete windows for tests: a window that makes its core with the fake core
// factory of its window system, and a top-level frame that links itself.
#ifndef TESTS_ZUVO_GUI_SUPPORT_TESTWINDOWS_H
#define TESTS_ZUVO_GUI_SUPPORT_TESTWINDOWS_H

#include <string>

#include "zuvo/gui/containers/FrameWindow.h"
#include "zuvo/gui/window/WindowBase.h"
#include "zuvo/gui/window/WindowSystem.h"

#include "zuvo/gui/support/FakeCoreWindow.h"
#include "zuvo/gui/support/FakeWindowSystem.h"

namespace gui_test {

// A window system with a fake core factory in its store.
struct SFakeGui {
    explicit SFakeGui(std::string const& name = "fake")
        : factory(newObj<CFakeCoreFactory>(name)), system(newObj<CFakeWindowSystem>(name)) {
        system->addSubSystem(ITestCoreWindowFactory::SysType, factory);
    }
    Log& lines() { return factory->lines(); }

    P<CFakeCoreFactory> factory;
    P<CFakeWindowSystem> system;
};

// Built as a control is: the base constructor, the ID, then init.
class CTestWindow : public CWindow {
public:
    explicit CTestWindow(char const* id, IWindow* parent = nullptr, ILayoutGroup* group = nullptr,
                         TConstOptArg<IValueList> options = nil, TOptArg<IWindowSystem> windowSystem = nil,
                         char const* text = "")
        : CWindow(options, windowSystem) {
        setID(String(id));
        init(String(text), parent, group, nullptr, options.get());
    }
    ~CTestWindow() override { destruct(); }

    using CWindow::calcFullLayoutSizeFromContentSize;
    using CWindow::deinitDisplayLink;
    using CWindow::destruct;
    using CWindow::getCreationOptions;
    using CWindow::initDisplayLink;
    using CWindow::notifyWindowRectListeners;

protected:
    // Made as a control makes its core: factory by name, cast, create.
    void createCoreWindow() override {
        P<IWindowSystem> system = getCurrentWindowSystem();
        P<IBase> object = system->getSubSystem(ITestCoreWindowFactory::SysType);
        ITestCoreWindowFactory* factory = cast<ITestCoreWindowFactory>(object.get());
        P<ICoreWindow> core = factory->createCoreWindow(this, getCreationOptions());
        setCoreWindow(core);
    }
};

// A frame: links itself, without a parent, with its own window system or the
// process-wide one, when link() is called; loses its link when it is
// destroyed. Its core is a plain fake core, not a frame core: the frame's
// settings stay in the facade.
class CTestFrame : public CFrameWindow {
public:
    explicit CTestFrame(char const* id, TOptArg<IWindowSystem> windowSystem = nil,
                        TConstOptArg<IValueList> options = nil)
        : CFrameWindow(options, windowSystem) {
        setID(String(id));
        init(String(), nullptr, nullptr, nullptr, options.get());
    }
    ~CTestFrame() override {
        destruct();
        deinitDisplayLink();
    }

    void link() { initDisplayLink(); }

    using CWindow::calcFullLayoutSizeFromContentSize;
    using CWindow::deinitDisplayLink;
    using CWindow::destruct;
    using CWindow::getCreationOptions;
    using CWindow::notifyWindowRectListeners;

protected:
    void createCoreWindow() override {
        P<IWindowSystem> system = getCurrentWindowSystem();
        P<IBase> object = system->getSubSystem(ITestCoreWindowFactory::SysType);
        ITestCoreWindowFactory* factory = cast<ITestCoreWindowFactory>(object.get());
        P<ICoreWindow> core = factory->createCoreWindow(this, getCreationOptions());
        setCoreWindow(core);
    }
};

// The IDs of the windows of an enumeration, in its order.
inline std::string ids(PT<IEnum> const& windows) {
    P<IEnum> walk = windows;
    std::string out;
    while (walk->hasMore()) {
        P<IBase> next = walk->next();
        out += str(cast<IWindow>(next.get())->getID());
    }
    return out;
}

inline std::string ids(PT<IConstEnum> const& windows) {
    P<IConstEnum> walk = windows;
    std::string out;
    while (walk->hasMore()) {
        PC<IBase> next = walk->nextConst();
        out += str(cast<IWindow>(next.get())->getID());
    }
    return out;
}

} // namespace gui_test

#endif
