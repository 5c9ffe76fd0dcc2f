// Recording frame and modal frame cores with their factory, over the fake
// window system of the control tests, playing what a back-end's frame cores
// do as far as the facades rely on it: a core reads its frame's settings and
// copies its listeners when it is made, answers its rectangle, normal
// rectangle and maximized state as the test sets them, asks and tells the
// listeners when the user closes it, and a modal core's run performs queued
// actions until it is ended. They write to the log of the window cores
// ("<frame title>:<call>", since a frame links before it can get an ID).
#ifndef TESTS_ZUVO_GUI_FRAMES_FRAMETESTS_H
#define TESTS_ZUVO_GUI_FRAMES_FRAMETESTS_H

#include <deque>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zuvo/services/Action.h"
#include "zuvo/services/LogManager.h"
#include "zuvo/gui/containers/FrameWindow.h"
#include "zuvo/gui/containers/ModalFrameWindow.h"
#include "zuvo/gui/imaging/WindowShapeMask.h"

#include "zuvo/gui/support/FakeControlCores.h"

namespace gui_test {

// The actions a modal core's run performs, one after the other, as the native
// loop dispatches events; shared by every core of one factory.
class CModalScript : public CObject {
public:
    std::deque<std::function<void()> > actions;
};

class CFakeCoreFrameWindow : public CFakeCoreWindow, public virtual ICoreFrameWindow {
public:
    CFakeCoreFrameWindow(IFrameWindow* frame, CCoreLog* log, std::string const& systemName, void* handle = nullptr)
        : CFakeCoreWindow(frame, log, systemName),
          frame(frame),
          handle(handle),
          style(frame->getStyle()),
          shapeMask(frame->getShapeMask()),
          owner(frame->getOwnerWindow()),
          resizable(frame->isResizable()),
          stickOnTop(frame->getStickOnTop()),
          opacity(frame->getOpacity()),
          maximized(frame->isMaximized()),
          closeAction(frame->getCloseAction()) {
        if (id.empty()) id = str(frame->getText());
        // The native frame starts where the facade has it.
        rect = frame->getRect();
        takeOver(frame->getFrailFrameWindowListenerEnum(), frameListeners);
    }

    // ------------------------------------------------------------ what the test drives

    // The user's close: every listener asked, newest first, the first refusal
    // ending it; then every listener told. True when the frame closed.
    bool userClose() {
        P<IFrameWindow> keep(frame);
        note("userClose");
        for (int i = frameListeners.getElementCount() - 1; i >= 0; --i) {
            PFrail<IFrameWindowListener> listener = frameListeners.getAt(i);
            if (listener && !listener->confirmFrameWindowClose(frame)) return false;
        }
        IFrameWindow* source = frame;
        frameListeners.notify([source](IFrameWindowListener* l) { l->onFrameWindowClose(source); });
        onClosed();
        return true;
    }

    // ------------------------------------------------------------ ICoreFrameWindow

    void setResizable(bool value) override {
        note("setResizable(" + flag(value) + ")");
        resizable = value;
    }
    void setStickOnTop(bool value) override {
        note("setStickOnTop(" + flag(value) + ")");
        stickOnTop = value;
    }
    void setShapeMask(IWindowShapeMask* mask) override {
        note(mask ? "setShapeMask" : "setShapeMask(null)");
        shapeMask = mask;
    }
    void setOpacity(double value) override {
        std::ostringstream text;
        text << "setOpacity(" << value << ")";
        note(text.str());
        opacity = value;
    }
    void setCloseAction(IAction* action) override {
        note(action ? "setCloseAction" : "setCloseAction(null)");
        closeAction = action;
    }
    PT<IAction> getCloseAction() const override { return PT<IAction>(closeAction.get()); }
    void addFrameWindowListenerWeak(IFrameWindowListener* listener) override {
        note("addFrameWindowWeak");
        frameListeners.addWeak(listener);
    }
    void addFrameWindowListenerStrong(IFrameWindowListener* listener) override {
        note("addFrameWindowStrong");
        frameListeners.addStrong(listener);
    }
    bool removeFrameWindowListener(IFrameWindowListener* listener) override {
        note("removeFrameWindow");
        return frameListeners.remove(listener);
    }
    void centerOnDesktop() override { note("centerOnDesktop"); }
    // As the native frame does while it is not shown: the state is kept.
    void setMaximized(bool value) override {
        note("setMaximized(" + flag(value) + ")");
        maximized = value;
    }
    bool isMaximized() const override { return maximized; }
    CRect getNormalRect() const override { return normalRect; }
    CRect getRect() const override {
        ++rectReads;
        return rect;
    }

    // ------------------------------------------------------------ layout passes, recorded

    bool layoutContinue(bool force) override {
        note("layoutContinue(" + flag(force) + ")");
        return neverSettles;
    }
    void setCurrentLayoutSize(CLayoutSize const& size) override {
        CFakeCoreWindow::setCurrentLayoutSize(size);
        layoutSizes.push_back(size);
    }

    // ------------------------------------------------------------ native state

    IFrameWindow* frame;
    void* handle;
    int32_t style;
    P<IWindowShapeMask> shapeMask;
    P<IWindow> owner;
    bool resizable;
    bool stickOnTop;
    double opacity;
    bool maximized;
    P<IAction> closeAction;
    TFrailArray<IFrameWindowListener> frameListeners;
    CRect normalRect = CRect(0, 0, 0, 0);
    mutable int rectReads = 0;
    // Asks for another pass at every layoutContinue.
    bool neverSettles = false;
    std::vector<CLayoutSize> layoutSizes;

protected:
    // What follows an agreed close.
    virtual void onClosed() {}
};

class CFakeCoreModalFrameWindow : public CFakeCoreFrameWindow, public virtual ICoreModalFrameWindow {
public:
    CFakeCoreModalFrameWindow(IModalFrameWindow* window, CCoreLog* log, std::string const& systemName,
                              CModalScript* script)
        : CFakeCoreFrameWindow(window, log, systemName), script(script) {}

    void setCloseModalResult(int32_t result) override {
        note("setCloseModalResult(" + std::to_string(result) + ")");
        closeModalResult = result;
    }
    // Performs the queued actions until the run is ended. A run that runs out
    // of actions would wait for ever: it throws instead.
    int32_t doModal() override {
        P<CModalScript> keep = script;
        note("doModal(visible=" + flag(visible) + ")");
        if (failRun) throw std::runtime_error("the native loop failed");
        running = true;
        ended = false;
        while (!ended) {
            if (keep->actions.empty()) {
                running = false;
                throw std::logic_error("the modal run was never ended");
            }
            std::function<void()> action = keep->actions.front();
            keep->actions.pop_front();
            action();
        }
        running = false;
        note("doModal=" + std::to_string(result));
        return result;
    }
    void endModal(int32_t value) override {
        note("endModal(" + std::to_string(value) + ")");
        end(value);
    }

    P<CModalScript> script;
    int32_t closeModalResult = 0;
    bool running = false;
    bool failRun = false;

protected:
    void onClosed() override { end(closeModalResult); }

private:
    void end(int32_t value) {
        if (!running) return;
        ended = true;
        result = value;
    }

    bool ended = false;
    int32_t result = 0;
};

// Makes frame and modal frame cores and records every creation with what the
// factory saw of the frame.
class CFakeFrameCoreFactory : public CObject,
                              public virtual ICoreFrameWindowFactory,
                              public virtual ICoreModalFrameWindowFactory {
public:
    struct Creation {
        std::string kind;
        // Not held: an owner in the same window system would keep it alive.
        IWindow* owner;
        void* handle;
        P<IValueList> options;
        bool optionsAbsent;
    };

    CFakeFrameCoreFactory(CCoreLog* log, std::string const& systemName)
        : log(log), systemName(systemName), script(newObj<CModalScript>()) {}

    PT<ICoreFrameWindow> createCoreFrameWindow(IFrameWindow* window, TConstOptArg<IValueList> options) override {
        record("frame", window, nullptr, options);
        return newObj<CFakeCoreFrameWindow>(window, log.get(), systemName);
    }
    PT<ICoreFrameWindow> createCoreFrameWindowHandle(IFrameWindow* window, void* handle) override {
        record("handle", window, handle, nil);
        if (!takesHandles) return nullptr;
        return newObj<CFakeCoreFrameWindow>(window, log.get(), systemName, handle);
    }
    PT<ICoreModalFrameWindow> createCoreModalFrameWindow(IModalFrameWindow* window,
                                                         TConstOptArg<IValueList> options) override {
        record("modal", window, nullptr, options);
        return newObj<CFakeCoreModalFrameWindow>(window, log.get(), systemName, script.get());
    }

    std::string kinds() const {
        std::string out;
        for (Creation const& creation : creations) out += (out.empty() ? "" : " ") + creation.kind;
        return out;
    }

    P<CCoreLog> log;
    std::string systemName;
    P<CModalScript> script;
    std::vector<Creation> creations;
    // False: no core over a native handle, as the wxWidgets back-end.
    bool takesHandles = true;

private:
    void record(char const* kind, IFrameWindow* window, void* handle, TConstOptArg<IValueList> options) {
        creations.push_back(Creation{kind, window->getOwnerWindow().get(), handle,
                                     P<IValueList>(const_cast<IValueList*>(options.get())), options.isNone()});
    }
};

// The fake window system of the controls with the frame factory under both
// frame factory names.
struct SFakeFrames {
    explicit SFakeFrames(std::string const& name = "fake")
        : ui(name), frames(newObj<CFakeFrameCoreFactory>(ui.gui.factory->log.get(), name)) {
        system()->addSubSystem(ICoreFrameWindowFactory::SysType, static_cast<ICoreFrameWindowFactory*>(frames.get()));
        system()->addSubSystem(ICoreModalFrameWindowFactory::SysType,
                               static_cast<ICoreModalFrameWindowFactory*>(frames.get()));
    }

    Log& lines() { return ui.lines(); }
    CFakeWindowSystem* system() { return ui.gui.system.get(); }
    std::deque<std::function<void()> >& actions() { return frames->script->actions; }

    P<CFrameWindow> frame(char const* title = "F", int32_t style = 0, IAction* closeAction = nullptr,
                          IValueList const* options = nullptr) {
        return newObj<CFrameWindow>(style, String(title), closeAction, options, ui.gui.system);
    }
    P<CModalFrameWindow> dialog(char const* title = "D", int32_t style = 0, IAction* closeAction = nullptr,
                                IValueList const* options = nullptr) {
        return newObj<CModalFrameWindow>(style, String(title), closeAction, options, ui.gui.system);
    }

    SFakeControls ui;
    P<CFakeFrameCoreFactory> frames;
};

// The process-wide window system's fakes (made by the test's main).
SFakeFrames& globalFrames();

template <class C = CFakeCoreFrameWindow> C* frameCoreOf(IWindow* window) {
    return dynamic_cast<C*>(coreOf(window));
}

inline CFakeCoreModalFrameWindow* modalCoreOf(IWindow* window) {
    return frameCoreOf<CFakeCoreModalFrameWindow>(window);
}

// The frame's core gone: a back-end that takes no native window over.
inline void unlinkByHandle(SFakeFrames& f, IFrameWindow* frame) {
    static int handle;
    f.frames->takesHandles = false;
    frame->setNativeHandle(&handle);
    ASSERT_FALSE(frame->hasDisplayLink());
}

// A frame listener that writes "<name>?" when asked and "<name>!" when told;
// it answers as set.
class CFrameListener : public CObject, public virtual IFrameWindowListener {
public:
    CFrameListener(char const* name, Log* log, bool agrees = true) : name(name), agrees(agrees), m_log(log) {}

    bool confirmFrameWindowClose(IFrameWindow*) override {
        m_log->push_back(name + "?");
        return agrees;
    }
    void onFrameWindowClose(IFrameWindow*) override { m_log->push_back(name + "!"); }

    std::string name;
    bool agrees;

private:
    Log* m_log;
};

// The entries of a list of frame listeners with their holds: "A:weak B:strong".
inline std::string frameHolds(PT<IFrailEnum> const& entries) {
    P<IFrailEnum> walk = entries;
    std::string out;
    while (walk->hasMore()) {
        PFrail<IBase> entry = walk->nextFrail();
        CFrameListener* listener = dynamic_cast<CFrameListener*>(entry.get());
        out += (out.empty() ? "" : " ") + (listener ? listener->name : std::string("?")) +
               (entry.isStrong() ? ":strong" : ":weak");
    }
    return out;
}

inline std::string frameHolds(TFrailArray<IFrameWindowListener> const& list) {
    return frameHolds(list.getFrailEnum());
}

// Writes "<name>:rect" to the log at each change of the window's rectangle.
class CRectListener : public CObject, public virtual IWindowRectListener {
public:
    CRectListener(char const* name, Log* log) : name(name), m_log(log) {}
    void onWindowRectChanged(IWindow*) override { m_log->push_back(name + ":rect"); }

    std::string name;

private:
    Log* m_log;
};

inline std::string text(CRect const& rect) {
    return std::to_string(rect.x) + "," + std::to_string(rect.y) + "," + std::to_string(rect.width) + "," +
           std::to_string(rect.height);
}

inline std::string text(CLayoutSize const& size) {
    return std::to_string(size.width) + (size.widthFinal ? "!" : "") + "x" + std::to_string(size.height) +
           (size.heightFinal ? "!" : "");
}

// Keeps the warnings of the framework's log.
class CWarningLog : public CObject, public virtual ILog {
public:
    void setMinLogLevel(int) override {}
    int getMinLogLevel() const override { return 0; }
    void log(int level, String const& category, String const& text, long long) override {
        if (level == 2) lines.push_back(str(category) + ": " + str(text));
    }
    void logDebug(String const& c, String const& t) override { log(0, c, t, -1); }
    void logInfo(String const& c, String const& t) override { log(1, c, t, -1); }
    void logWarning(String const& c, String const& t) override { log(2, c, t, -1); }
    void logError(String const& c, String const& t) override { log(3, c, t, -1); }

    Log lines;
};

// Records the warnings logged while it lives.
struct SWarnings {
    SWarnings() : log(newObj<CWarningLog>()) { ILogManager::getGlobalInstance()->addLog(String(nil), log); }
    ~SWarnings() { ILogManager::getGlobalInstance()->removeLog(String(nil), log); }
    SWarnings(SWarnings const&) = delete;
    SWarnings& operator=(SWarnings const&) = delete;
    Log& lines() { return log->lines; }

    P<CWarningLog> log;
};

// A counting action.
class CCountingAction : public CObject, public virtual IAction {
public:
    void performAction() override { ++performed; }
    int performed = 0;
};

} // namespace gui_test

#endif
