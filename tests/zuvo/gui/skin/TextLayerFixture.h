// A real window over a fake core that measures 6 px a character and 13 px a
// line, counts its measurements and text reads, and may hand a measurement
// to a hook (as a skinned core hands it to its text layer).
#ifndef TESTS_ZUVO_GUI_SKIN_TEXTLAYERFIXTURE_H
#define TESTS_ZUVO_GUI_SKIN_TEXTLAYERFIXTURE_H

#include <functional>
#include <string>

#include "zuvo/gui/support/FakeCoreWindow.h"
#include "zuvo/gui/support/FakeWindowSystem.h"
#include "zuvo/gui/support/TestWindows.h"

namespace skintest {

using namespace zuvo;
using namespace zuvo::gui;
using namespace gui_test;

typedef std::function<CSize(String const&, TConstOptArg<IFont>, bool)> MeasureHook;

class CHookCore : public CFakeCoreWindow {
public:
    CHookCore(IWindow* window, CCoreLog* log) : CFakeCoreWindow(window, log, "hook") {
        charWidth = 6;
        glyphHeight = 11;
        lineHeight = 13;
    }
    // The hook runs unless it is already running; the core's own answer otherwise.
    CSize calcTextSize(String const& value, TConstOptArg<IFont> font, bool flag) const override {
        ++measureCalls;
        if (hook && !inHook) {
            inHook = true;
            try {
                CSize size = hook(value, font, flag);
                inHook = false;
                return size;
            } catch (...) {
                inHook = false;
                throw;
            }
        }
        return plain(value, font, flag);
    }
    CSize plain(String const& value, TConstOptArg<IFont> font, bool flag) const {
        return CFakeCoreWindow::calcTextSize(value, font, flag);
    }
    String getText() const override {
        ++textReads;
        return CFakeCoreWindow::getText();
    }

    MeasureHook hook;
    mutable bool inHook = false;
    mutable int measureCalls = 0;
    mutable int textReads = 0;
};

class CHookCoreFactory : public CFakeCoreFactory {
public:
    PT<ICoreWindow> createCoreWindow(IWindow* window, TConstOptArg<IValueList>) override {
        return newObj<CHookCore>(window, log.get());
    }
};

// A linked frame with one window "w" whose core is a CHookCore.
struct SWindowFixture {
    SWindowFixture() : factory(newObj<CHookCoreFactory>()), system(newObj<CFakeWindowSystem>("hook")) {
        system->addSubSystem(ITestCoreWindowFactory::SysType, factory);
        frame = newObj<CTestFrame>("F", system);
        frame->link();
        window = newObj<CTestWindow>("w", frame.get());
        core = dynamic_cast<CHookCore*>(coreOf(window));
        if (core) core->defaultFont = newObj<CFakeFont>(6, 10, 3, 0, "default");
    }
    ~SWindowFixture() {
        window = nullptr;
        frame = nullptr;
    }

    P<CHookCoreFactory> factory;
    P<CFakeWindowSystem> system;
    P<CTestFrame> frame;
    P<CTestWindow> window;
    CHookCore* core;
};

} // namespace skintest

#endif
