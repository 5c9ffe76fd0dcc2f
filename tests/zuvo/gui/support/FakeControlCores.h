// Recording cores of the controls and one factory that makes all of them,
// playing what a back-end's control cores do as far as the facades rely on it:
// a core reads its facade's state and copies its listeners when it is made,
// the button core reports clicks, the check-box and select-field cores ask
// their facade to change its state when the user clicks, and the canvas core
// hosts window-less children (the feature IVirtualWindowParent). They write
// to the log of the window cores ("<window ID>:<call>").
#ifndef TESTS_ZUVO_GUI_SUPPORT_FAKECONTROLCORES_H
#define TESTS_ZUVO_GUI_SUPPORT_FAKECONTROLCORES_H

#include <string>
#include <typeinfo>
#include <vector>

#include "zuvo/core/Errors.h"
#include "zuvo/gui/controls/Button.h"
#include "zuvo/gui/controls/CanvasWindow.h"
#include "zuvo/gui/controls/CheckBox.h"
#include "zuvo/gui/controls/SelectField.h"
#include "zuvo/gui/window/VirtualWindowParent.h"

#include "zuvo/gui/support/TestWindows.h"

namespace gui_test {

// A flag as the logs write it: "1" or "0".
inline std::string flag(bool value) {
    return value ? "1" : "0";
}

class CFakeCoreButton : public CFakeCoreWindow, public virtual ICoreButton {
public:
    CFakeCoreButton(IButton* facade, CCoreLog* log, std::string const& systemName)
        : CFakeCoreWindow(facade, log, systemName), facade(facade) {
        takeOver(facade->getFrailButtonListenerEnum(), buttonListeners);
    }

    // A click as the native button reports it: the core's listeners, newest
    // first, then the facade's clicked handlers, with the facade held.
    void userClick() {
        P<IButton> button(facade);
        IButton* source = facade;
        buttonListeners.notify([source](IButtonListener* l) { l->onButtonClicked(source); });
        button->handlersClicked().call(source);
    }

    // Each call notes how many entries the facade's list had at that moment.
    void addButtonListenerStrong(IButtonListener* listener) override {
        note("addButtonStrong/" + facadeCount());
        buttonListeners.addStrong(listener);
    }
    void addButtonListenerWeak(IButtonListener* listener) override {
        note("addButtonWeak/" + facadeCount());
        buttonListeners.addWeak(listener);
    }
    bool removeButtonListener(IButtonListener* listener) override {
        note("removeButton/" + facadeCount());
        return buttonListeners.remove(listener);
    }

    IButton* facade;
    TFrailArray<IButtonListener> buttonListeners;

private:
    std::string facadeCount() const { return std::to_string(facade->getFrailButtonListenerEnum()->getElementCount()); }
};

// Keeps its own listener operations empty, as the skinned core does.
class CFakeCoreCheckBox : public CFakeCoreWindow, public virtual ICoreCheckBox {
public:
    CFakeCoreCheckBox(ICheckBox* facade, CCoreLog* log, std::string const& systemName)
        : CFakeCoreWindow(facade, log, systemName), facade(facade), shown(facade->isChecked()) {}

    // A release of the left button: the facade is asked for the other state.
    void userClick() { facade->setChecked(!shown); }

    void setChecked(bool checked) override {
        note(checked ? "setChecked(1)" : "setChecked(0)");
        shown = checked;
    }
    bool isChecked() const override { return shown; }
    void addCheckBoxStateListenerStrong(ICheckBoxStateListener*) override {
        note("addCheckBoxStateStrong/" + facadeCount());
    }
    void addCheckBoxStateListenerWeak(ICheckBoxStateListener*) override {
        note("addCheckBoxStateWeak/" + facadeCount());
    }
    bool removeCheckBoxStateListener(ICheckBoxStateListener*) override {
        note("removeCheckBoxState/" + facadeCount());
        return false;
    }

    ICheckBox* facade;
    bool shown;

private:
    std::string facadeCount() const {
        return std::to_string(facade->getFrailCheckBoxStateListenerEnum()->getElementCount());
    }
};

class CFakeCoreSelectField : public CFakeCoreWindow, public virtual ICoreSelectField {
public:
    CFakeCoreSelectField(ISelectField* facade, CCoreLog* log, std::string const& systemName)
        : CFakeCoreWindow(facade, log, systemName), facade(facade), shown(facade->isSelected()) {}

    // A release of the left button selects a field shown unselected.
    void userClick() {
        if (!shown) facade->setSelected(true);
    }

    void setSelected(bool selected) override {
        note(selected ? "setSelected(1)" : "setSelected(0)");
        shown = selected;
    }
    bool isSelected() const override { return shown; }

    ISelectField* facade;
    bool shown;
};

// Hosts window-less children for its canvas, as the native canvas core does.
class CFakeCoreCanvasWindow : public CFakeCoreWindow, public virtual ICoreCanvasWindow {
public:
    CFakeCoreCanvasWindow(ICanvasWindow* facade, CCoreLog* log, std::string const& systemName)
        : CFakeCoreWindow(facade, log, systemName),
          facade(facade),
          doubleBuffering(facade->getDoubleBufferingEnabled()),
          painter(facade->getPainter()),
          host(newObj<CVirtualWindowParent>(facade)) {
        feature = static_cast<IBase*>(static_cast<IVirtualWindowParent*>(host.get()));
        featureType = &typeid(IVirtualWindowParent);
    }
    ~CFakeCoreCanvasWindow() override {
        feature = nullptr;
        host = nullptr;
    }

    void setDoubleBufferingEnabled(bool enabled) override {
        note(enabled ? "setDoubleBuffering(1)" : "setDoubleBuffering(0)");
        doubleBuffering = enabled;
    }
    void setPainterStrong(ICanvasWindowPainter* value) override {
        note("setPainterStrong");
        painter = PFrail<ICanvasWindowPainter>(value, true);
    }
    void setPainterWeak(ICanvasWindowPainter* value) override {
        note("setPainterWeak");
        painter = PFrail<ICanvasWindowPainter>(value, false);
    }
    PFrail<ICanvasWindowPainter> getPainter() const override { return painter; }

    ICanvasWindow* facade;
    bool doubleBuffering;
    PFrail<ICanvasWindowPainter> painter;
    P<CVirtualWindowParent> host;
};

// Makes the cores of the four controls and records every creation.
class CFakeControlCoreFactory : public CObject,
                                public virtual ICoreButtonFactory,
                                public virtual ICoreCheckBoxFactory,
                                public virtual ICoreSelectFieldFactory,
                                public virtual ICoreCanvasWindowFactory {
public:
    struct Creation {
        std::string kind;
        IBase const* facade;
        P<IValueList> options;
        bool optionsAbsent;
    };

    CFakeControlCoreFactory(CCoreLog* log, std::string const& systemName) : log(log), systemName(systemName) {}

    PT<ICoreButton> createCoreButton(IButton* facade, TConstOptArg<IValueList> options) override {
        record("button", facade, options);
        return newObj<CFakeCoreButton>(facade, log.get(), systemName);
    }
    PT<ICoreCheckBox> createCoreCheckBox(ICheckBox* facade, TConstOptArg<IValueList> options) override {
        record("checkbox", facade, options);
        return newObj<CFakeCoreCheckBox>(facade, log.get(), systemName);
    }
    PT<ICoreSelectField> createCoreSelectField(ISelectField* facade, TConstOptArg<IValueList> options) override {
        record("selectfield", facade, options);
        return newObj<CFakeCoreSelectField>(facade, log.get(), systemName);
    }
    PT<ICoreCanvasWindow> createCoreCanvasWindow(ICanvasWindow* facade, TConstOptArg<IValueList> options) override {
        record("canvas", facade, options);
        return newObj<CFakeCoreCanvasWindow>(facade, log.get(), systemName);
    }

    P<CCoreLog> log;
    std::string systemName;
    std::vector<Creation> creations;
    // The next creation throws CInvalidObjectStateError instead, as a skinned
    // core does without a host for window-less children.
    bool refuseNext = false;

private:
    void record(char const* kind, IBase const* facade, TConstOptArg<IValueList> options) {
        creations.push_back(Creation{kind, facade, P<IValueList>(const_cast<IValueList*>(options.get())),
                                     options.isNone()});
        if (!refuseNext) return;
        refuseNext = false;
        throw CInvalidObjectStateError(String("no host for window-less children"), facade,
                                       &typeid(CFakeControlCoreFactory));
    }
};

// A fake window system whose store holds the test windows' factory and the
// control factory under the four control factory names.
struct SFakeControls {
    explicit SFakeControls(std::string const& name = "fake")
        : gui(name), controls(newObj<CFakeControlCoreFactory>(gui.factory->log.get(), name)) {
        gui.system->addSubSystem(ICoreButtonFactory::SysType, static_cast<ICoreButtonFactory*>(controls.get()));
        gui.system->addSubSystem(ICoreCheckBoxFactory::SysType, static_cast<ICoreCheckBoxFactory*>(controls.get()));
        gui.system->addSubSystem(ICoreSelectFieldFactory::SysType,
                                 static_cast<ICoreSelectFieldFactory*>(controls.get()));
        gui.system->addSubSystem(ICoreCanvasWindowFactory::SysType,
                                 static_cast<ICoreCanvasWindowFactory*>(controls.get()));
    }
    Log& lines() { return gui.lines(); }

    SFakeGui gui;
    P<CFakeControlCoreFactory> controls;
};

// The fake core of the kind of a linked control, else null.
template <class C> C* fakeCoreOf(IWindow* window) {
    return dynamic_cast<C*>(coreOf(window));
}

} // namespace gui_test

#endif
