// What the control tests share: a linked frame over a window system with the
// fake control cores, listeners and handlers that write what they hear to a
// log, and the holds of a listener list.
#ifndef TESTS_ZUVO_GUI_CONTROLS_CONTROLTESTS_H
#define TESTS_ZUVO_GUI_CONTROLS_CONTROLTESTS_H

#include <functional>
#include <string>

#include "zuvo/gui/support/FakeControlCores.h"

namespace gui_test {

// A linked frame "F" over the fake control cores; the log starts empty.
struct SControlFrame {
    SControlFrame() : frame(newObj<CTestFrame>("F", ui.gui.system)) {
        frame->link();
        lines().clear();
    }
    Log& lines() { return ui.lines(); }

    // A control made with its options form, given the ID (which its core's log
    // lines carry) and linked as a child of the frame; the log starts empty.
    template <class C> P<C> add(char const* id) {
        P<C> control = newObj<C>();
        control->setID(String(id));
        frame->addChild(control);
        lines().clear();
        return control;
    }

    SFakeControls ui;
    P<CTestFrame> frame;
};

// A listener of buttons and check boxes that writes "<name>@<ID>" for a click
// and "<name>@<ID>=<0|1>" for a check-box change; an action may run during
// the call.
class CNamedListener : public CObject, public virtual IButtonListener, public virtual ICheckBoxStateListener {
public:
    CNamedListener(char const* name, Log* log) : name(name), m_log(log) {}

    void onButtonClicked(IButton* button) override {
        m_log->push_back(name + "@" + str(button->getID()));
        if (action) action();
    }
    void onCheckBoxStateChanged(ICheckBox* box) override {
        m_log->push_back(name + "@" + str(box->getID()) + (box->isChecked() ? "=1" : "=0"));
        if (action) action();
    }

    std::string name;
    std::function<void()> action;

private:
    Log* m_log;
};

// Delegates of buttons and select fields that write "<delegate>@<ID>", for a
// select field with "=<0|1>" as it reports itself; an action may run during
// the call.
class CHandlers : public CObject {
public:
    explicit CHandlers(Log* log) : m_log(log) {}

    void d1(IButton* button) { clicked("D1", button); }
    void d2(IButton* button) { clicked("D2", button); }
    void s1(ISelectField* field) { changed("S1", field); }
    void s2(ISelectField* field) { changed("S2", field); }
    void s3(ISelectField* field) { changed("S3", field); }

    std::function<void(std::string const& delegate)> action;

private:
    void clicked(char const* delegate, IButton* button) {
        m_log->push_back(std::string(delegate) + "@" + str(button->getID()));
        if (action) action(delegate);
    }
    void changed(char const* delegate, ISelectField* field) {
        m_log->push_back(std::string(delegate) + "@" + str(field->getID()) + (field->isSelected() ? "=1" : "=0"));
        if (action) action(delegate);
    }

    Log* m_log;
};

// A painter that writes "<name>:paint" and, for the extended passes,
// "<name>:paint<pass>".
class CNamedPainter : public CObject, public virtual ICanvasWindowPainterEx {
public:
    CNamedPainter(char const* name, Log* log) : name(name), m_log(log) {}

    void paintCanvasWindow(ICanvasWindow*, IDraw&) override { m_log->push_back(name + ":paint"); }
    void paintCanvasWindowEx(ICanvasWindow*, IDraw&, PaintState state) override {
        m_log->push_back(name + ":paint" + std::to_string(static_cast<int>(state)));
    }

    std::string name;

private:
    Log* m_log;
};

// The entries of a list of named listeners with their holds: "A:weak B:strong".
inline std::string holds(PT<IFrailEnum> const& entries) {
    P<IFrailEnum> walk = entries;
    std::string out;
    while (walk->hasMore()) {
        PFrail<IBase> entry = walk->nextFrail();
        CNamedListener* listener = dynamic_cast<CNamedListener*>(entry.get());
        out += (out.empty() ? "" : " ") + (listener ? listener->name : std::string("?")) +
               (entry.isStrong() ? ":strong" : ":weak");
    }
    return out;
}

template <class T> std::string holds(TFrailArray<T> const& list) {
    return holds(list.getFrailEnum());
}

} // namespace gui_test

#endif
