// Recording cores of the text field and area, the slider bar and the scroll
// content panel, with one factory that makes all of them, and window systems
// that count their factory lookups or hand out named cursors. Like the other
// fake control cores they read their window's state when made and write to
// the log of the window cores ("<window ID>:<call>"); calls that the facade
// makes before it changes its own state note what the facade showed then.
#ifndef TESTS_ZUVO_GUI_SUPPORT_FAKEVIEWCORES_H
#define TESTS_ZUVO_GUI_SUPPORT_FAKEVIEWCORES_H

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "zuvo/core/Errors.h"
#include "zuvo/gui/containers/ScrollContentPanel.h"
#include "zuvo/gui/controls/SliderBar.h"
#include "zuvo/gui/controls/TextArea.h"

#include "zuvo/gui/support/FakeControlCores.h"

namespace gui_test {

// A number as the logs of this header write it: "150", "-1", "0.5".
inline std::string numberText(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Reads the alignment when made, as the back-ends' cores do.
class CFakeCoreTextField : public CFakeCoreWindow, public virtual ICoreTextField {
public:
    CFakeCoreTextField(ITextField* facade, CCoreLog* log, std::string const& systemName)
        : CFakeCoreWindow(facade, log, systemName), facade(facade), alignAtCreation(facade->getTextAlign()),
          align(alignAtCreation) {}

    // "setTextAlign(<value>)/was <facade's value>".
    void setTextAlign(int value) override {
        note("setTextAlign(" + std::to_string(value) + ")/was " + std::to_string(facade->getTextAlign()));
        align = value;
    }
    int getTextAlign() const override {
        const_cast<CFakeCoreTextField*>(this)->note("getTextAlign");
        return align;
    }

    ITextField* facade;
    int alignAtCreation;
    int align;
};

class CFakeCoreTextArea : public CFakeCoreTextField, public virtual ICoreTextArea {
public:
    CFakeCoreTextArea(ITextArea* facade, CCoreLog* log, std::string const& systemName)
        : CFakeCoreTextField(facade, log, systemName) {}
};

// Reads the six settings when made and plays the skinned core's answer to the
// mouse over a horizontal track from trackStart, trackLength pixels long.
class CFakeCoreSliderBar : public CFakeCoreWindow, public virtual ICoreSliderBar {
public:
    CFakeCoreSliderBar(ISliderBar* facade, CCoreLog* log, std::string const& systemName)
        : CFakeCoreWindow(facade, log, systemName),
          facade(facade),
          orientation(facade->getOrientation()),
          position(facade->getSliderPosition()),
          maxPosition(facade->getMaxSliderPosition()),
          barHeightFactor(facade->getBarHeightFactor()),
          stepSize(facade->getSliderStepSize()),
          tickMarkDelta(facade->getTickMarkDelta()) {}

    // A press of the first button, or a drag step, at the coordinate: the
    // share of the track, clamped, times the maximum goes to the slider's
    // setter, then every position-changed delegate hears of it, also when the
    // position did not change. Nothing happens while disabled or over a track
    // shorter than a pixel.
    void updateSliderPosition(int coordinate) {
        if (!enabled || trackLength < 1) return;
        double fraction = static_cast<double>(coordinate - trackStart) / trackLength;
        fraction = std::min(1.0, std::max(0.0, fraction));
        P<ISliderBar> hold(facade);
        facade->setSliderPosition(fraction * facade->getMaxSliderPosition());
        facade->handlersSliderPositionChanged().call(facade);
    }

    // "set<Name>(<value>)/was <facade's value>".
    void setOrientation(int value) override {
        note("setOrientation(" + std::to_string(value) + ")/was " + std::to_string(facade->getOrientation()));
        orientation = value;
    }
    void setBarHeightFactor(double value) override {
        note("setBarHeightFactor(" + numberText(value) + ")/was " + numberText(facade->getBarHeightFactor()));
        barHeightFactor = value;
    }
    void setSliderPosition(double value) override {
        note("setSliderPosition(" + numberText(value) + ")/was " + numberText(position));
        position = value;
    }
    double getSliderPosition() const override { return position; }
    void setMaxSliderPosition(double value) override {
        note("setMaxSliderPosition(" + numberText(value) + ")/was " + numberText(facade->getMaxSliderPosition()));
        maxPosition = value;
    }
    void setSliderStepSize(double value) override {
        note("setSliderStepSize(" + numberText(value) + ")/was " + numberText(facade->getSliderStepSize()));
        stepSize = value;
    }
    void setTickMarkDelta(double value) override {
        note("setTickMarkDelta(" + numberText(value) + ")/was " + numberText(facade->getTickMarkDelta()));
        tickMarkDelta = value;
    }

    ISliderBar* facade;
    int orientation;
    double position;
    double maxPosition;
    double barHeightFactor;
    double stepSize;
    double tickMarkDelta;
    int trackStart = 10;
    int trackLength = 100;
};

class CFakeCoreScrollContentPanel : public CFakeCoreWindow, public virtual ICoreScrollContentPanel {
public:
    CFakeCoreScrollContentPanel(IScrollContentPanel* facade, CCoreLog* log, std::string const& systemName)
        : CFakeCoreWindow(facade, log, systemName) {}
};

// Makes the cores of this header and records every creation.
class CFakeViewCoreFactory : public CObject,
                             public virtual ICoreTextFieldFactory,
                             public virtual ICoreTextAreaFactory,
                             public virtual ICoreSliderBarFactory,
                             public virtual ICoreScrollContentPanelFactory {
public:
    struct Creation {
        std::string kind;
        IBase const* facade;
        P<IValueList> options;
        bool optionsAbsent;
    };

    CFakeViewCoreFactory(CCoreLog* log, std::string const& systemName) : log(log), systemName(systemName) {}

    PT<ICoreTextField> createCoreTextField(ITextField* facade, TConstOptArg<IValueList> options) override {
        record("textfield", facade, options);
        return newObj<CFakeCoreTextField>(facade, log.get(), systemName);
    }
    PT<ICoreTextArea> createCoreTextArea(ITextArea* facade, TConstOptArg<IValueList> options) override {
        record("textarea", facade, options);
        return newObj<CFakeCoreTextArea>(facade, log.get(), systemName);
    }
    PT<ICoreSliderBar> createCoreSliderBar(ISliderBar* facade, TConstOptArg<IValueList> options) override {
        record("sliderbar", facade, options);
        return newObj<CFakeCoreSliderBar>(facade, log.get(), systemName);
    }
    PT<ICoreScrollContentPanel> createCoreScrollContentPanel(IScrollContentPanel* facade,
                                                             TConstOptArg<IValueList> options) override {
        record("scrollcontentpanel", facade, options);
        return newObj<CFakeCoreScrollContentPanel>(facade, log.get(), systemName);
    }

    P<CCoreLog> log;
    std::string systemName;
    std::vector<Creation> creations;
    // The next creation throws CInvalidObjectStateError instead.
    bool refuseNext = false;

private:
    void record(char const* kind, IBase const* facade, TConstOptArg<IValueList> options) {
        creations.push_back(Creation{kind, facade, P<IValueList>(const_cast<IValueList*>(options.get())),
                                     options.isNone()});
        if (!refuseNext) return;
        refuseNext = false;
        throw CInvalidObjectStateError(String("no native control"), facade, &typeid(CFakeViewCoreFactory));
    }
};

// The four factory names of this header.
inline std::vector<String> viewFactoryNames() {
    return {ICoreTextFieldFactory::SysType, ICoreTextAreaFactory::SysType, ICoreSliderBarFactory::SysType,
            ICoreScrollContentPanelFactory::SysType};
}

// Adds the factory of this header, under the names given (all four unless
// told otherwise), to the window system of the fake controls; both share one
// log.
struct SFakeViewControls {
    explicit SFakeViewControls(SFakeControls& base, std::vector<String> const& names = viewFactoryNames())
        : controls(newObj<CFakeViewCoreFactory>(base.gui.factory->log.get(), base.gui.system->name)) {
        IWindowSystem* system = base.gui.system;
        for (String const& name : names) {
            if (name == ICoreTextFieldFactory::SysType) {
                system->addSubSystem(name, static_cast<ICoreTextFieldFactory*>(controls.get()));
            } else if (name == ICoreTextAreaFactory::SysType) {
                system->addSubSystem(name, static_cast<ICoreTextAreaFactory*>(controls.get()));
            } else if (name == ICoreSliderBarFactory::SysType) {
                system->addSubSystem(name, static_cast<ICoreSliderBarFactory*>(controls.get()));
            } else if (name == ICoreScrollContentPanelFactory::SysType) {
                system->addSubSystem(name, static_cast<ICoreScrollContentPanelFactory*>(controls.get()));
            }
        }
    }

    P<CFakeViewCoreFactory> controls;
};

// Counts the lookups of each name in its store.
class CCountingWindowSystem : public CFakeWindowSystem {
public:
    explicit CCountingWindowSystem(std::string const& name = "counting") : CFakeWindowSystem(name) {}

    PT<IBase> getSubSystem(String const& name) const override {
        ++lookups[str(name)];
        return CFakeWindowSystem::getSubSystem(name);
    }

    mutable std::map<std::string, int> lookups;
};

// A stock cursor that knows its kind.
class CFakeMouseCursor : public CObject, public virtual IMouseCursor {
public:
    explicit CFakeMouseCursor(int kind) : kind(kind) {}
    int kind;
};

// Hands out one cursor object per kind, the same each time.
class CCursorWindowSystem : public CFakeWindowSystem {
public:
    explicit CCursorWindowSystem(std::string const& name = "global") : CFakeWindowSystem(name) {}

    PT<IMouseCursor> getDefaultMouseCursor(int kind) override {
        P<CFakeMouseCursor>& cursor = cursors[kind];
        if (!cursor) cursor = newObj<CFakeMouseCursor>(kind);
        return PT<IMouseCursor>(cursor.get());
    }

    std::map<int, P<CFakeMouseCursor> > cursors;
};

// The kind of a fake cursor; -1 for none, -2 for another cursor.
inline int cursorKind(IMouseCursor const* cursor) {
    if (!cursor) return -1;
    CFakeMouseCursor const* fake = dynamic_cast<CFakeMouseCursor const*>(cursor);
    return fake ? fake->kind : -2;
}

} // namespace gui_test

#endif
