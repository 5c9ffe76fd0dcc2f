// Recording cores of the progress bar, the edit field and area, the drop list,
// the image button and display and the date-time picker, with one factory that
// makes all of them. Like the other fake control cores they read their
// facade's state when made, copy what a back-end's core copies, and write to
// the log of the window cores ("<window ID>:<call>"). Calls that the facade
// must make before it changes its own state note what the facade showed then.
#ifndef TESTS_ZUVO_GUI_SUPPORT_FAKEMORECONTROLCORES_H
#define TESTS_ZUVO_GUI_SUPPORT_FAKEMORECONTROLCORES_H

#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "zuvo/core/Errors.h"
#include "zuvo/gui/controls/DateTimePicker.h"
#include "zuvo/gui/controls/DropList.h"
#include "zuvo/gui/controls/EditArea.h"
#include "zuvo/gui/imaging/Image.h"
#include "zuvo/gui/controls/ImageButton.h"
#include "zuvo/gui/controls/ImageDisplay.h"
#include "zuvo/gui/controls/ProgressBar.h"

#include "zuvo/gui/support/FakeControlCores.h"

namespace gui_test {

// A number as the logs write it: "150", "-1", "0.5", "nan".
inline std::string num(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// An image as the logs write it: "<width>x<height>", or "null".
inline std::string imageName(IImage const* image) {
    if (!image) return "null";
    CSize size = image->getSize();
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

inline std::string itemName(IDropListItem const* item) {
    return item ? str(item->getText()) : std::string("null");
}

// Reads the bar height factor when made, as the native core does.
class CFakeCoreProgressBar : public CFakeCoreWindow, public virtual ICoreProgressBar {
public:
    CFakeCoreProgressBar(IProgressBar* facade, CCoreLog* log, std::string const& systemName)
        : CFakeCoreWindow(facade, log, systemName), facade(facade), factor(facade->getBarHeightFactor()) {}

    // "setProgress(<value>)/was <facade's value>".
    void setBarHeightFactor(double value) override {
        note("setBarHeightFactor(" + num(value) + ")/was " + num(facade->getBarHeightFactor()));
        factor = value;
    }
    void setProgress(double value) override {
        note("setProgress(" + num(value) + ")/was " + num(facade->getProgress()));
        if (refuseProgress) throw CInvalidObjectStateError(String("gauge gone"), this, &typeid(*this));
        progress = value;
    }
    void setMaxProgress(double value) override {
        note("setMaxProgress(" + num(value) + ")/was " + num(facade->getMaxProgress()));
        maxProgress = value;
    }

    IProgressBar* facade;
    double factor;
    // What the native gauge shows; it starts empty whatever the facade holds.
    double progress = 0;
    double maxProgress = 100;
    bool refuseProgress = false;
};

// Reads the read-only flag and copies the text change listeners when made.
class CFakeCoreEditField : public CFakeCoreWindow, public virtual ICoreEditField {
public:
    CFakeCoreEditField(IEditField* facade, CCoreLog* log, std::string const& systemName)
        : CFakeCoreWindow(facade, log, systemName), facade(facade), readOnly(facade->getReadOnly()) {
        takeOver(facade->getTextChangeListenerEnum(), textChangeListeners);
    }

    // The user types a text: the native control shows it and the listeners
    // hear of it, newest first, with the facade.
    void userType(char const* typed) {
        text = String(typed);
        P<IEditField> hold(facade);
        IEditField* field = facade;
        textChangeListeners.notify([field](IEditFieldTextChangeListener* l) { l->onEditFieldTextChanged(field); });
    }

    void setReadOnly(bool value) override {
        note("setReadOnly(" + flag(value) + ")");
        readOnly = value;
    }
    // Each listener call notes how many entries the facade's list had then.
    void addTextChangeListenerWeak(IEditFieldTextChangeListener* listener) override {
        note("addTextChangeWeak/" + facadeCount());
        textChangeListeners.addWeak(listener);
    }
    void addTextChangeListenerStrong(IEditFieldTextChangeListener* listener) override {
        note("addTextChangeStrong/" + facadeCount());
        textChangeListeners.addStrong(listener);
    }
    bool removeTextChangeListener(IEditFieldTextChangeListener* listener) override {
        note("removeTextChange/" + facadeCount());
        return textChangeListeners.remove(listener);
    }
    void pasteFromClipboard() override { note("paste"); }

    IEditField* facade;
    bool readOnly;
    TFrailArray<IEditFieldTextChangeListener> textChangeListeners;

private:
    std::string facadeCount() const {
        return std::to_string(facade->getTextChangeListenerEnum()->getElementCount());
    }
};

class CFakeCoreEditArea : public CFakeCoreEditField, public virtual ICoreEditArea {
public:
    CFakeCoreEditArea(IEditArea* facade, CCoreLog* log, std::string const& systemName)
        : CFakeCoreEditField(facade, log, systemName) {}
};

// Notes every change with the item's text; answers findItem with a set index
// or hands the question back to the facade.
class CFakeCoreDropList : public CFakeCoreWindow, public virtual ICoreDropList {
public:
    static constexpr int AskFacade = -100;

    CFakeCoreDropList(IDropList* facade, CCoreLog* log, std::string const& systemName)
        : CFakeCoreWindow(facade, log, systemName),
          facade(facade),
          itemsAtStart(facade->getItemCount()),
          selectionAtStart(facade->getSelectedItemIndex()) {}

    // Insertions and removals note the facade's count then: "/n".
    void insertingItemAt(int index, IDropListItem* item) override {
        note("insertingItemAt(" + std::to_string(index) + "," + itemName(item) + ")/" + facadeCount());
    }
    void insertedItemAt(int index, IDropListItem* item) override {
        note("insertedItemAt(" + std::to_string(index) + "," + itemName(item) + ")/" + facadeCount());
    }
    void removingItem(IDropListItem* item, int index) override {
        note("removingItem(" + itemName(item) + "," + std::to_string(index) + ")/" + facadeCount());
    }
    void removedItem(IDropListItem* item, int index) override {
        note("removedItem(" + itemName(item) + "," + std::to_string(index) + ")/" + facadeCount());
    }
    void removingAllItems() override { note("removingAllItems/" + facadeCount()); }
    void removedAllItems() override { note("removedAllItems/" + facadeCount()); }
    int findItem(IDropListItem const* item) override {
        note("findItem(" + itemName(item) + ")");
        if (findAnswer != AskFacade) return findAnswer;
        int index = facade->findItem(item);
        note("facadeFound(" + std::to_string(index) + ")");
        return index;
    }
    void selectItemAt(int index) override { note("selectItemAt(" + std::to_string(index) + ")"); }
    void onItemTextChanged(IDropListItem* item) override { note("itemTextChanged(" + itemName(item) + ")"); }

    IDropList* facade;
    int itemsAtStart;
    int selectionAtStart;
    int findAnswer = AskFacade;

private:
    std::string facadeCount() const { return std::to_string(facade->getItemCount()); }
};

// A button core that also shows an image; reads the facade's image when made.
class CFakeCoreImageButton : public CFakeCoreButton, public virtual ICoreImageButton {
public:
    CFakeCoreImageButton(IImageButton* facade, CCoreLog* log, std::string const& systemName)
        : CFakeCoreButton(facade, log, systemName), image(facade->getImage()) {
        note("imageAtStart(" + imageName(image) + ")");
    }

    void setImage(IImage* value) override {
        note("setImage(" + imageName(value) + ")");
        if (refuseImages) throw CInvalidObjectStateError(String("no image here"), this, &typeid(*this));
        image = value;
    }

    P<IImage> image;
    bool refuseImages = false;
};

// Reads the facade's flags and image when made.
class CFakeCoreImageDisplay : public CFakeCoreWindow, public virtual ICoreImageDisplay {
public:
    CFakeCoreImageDisplay(IImageDisplay* facade, CCoreLog* log, std::string const& systemName)
        : CFakeCoreWindow(facade, log, systemName),
          facade(facade),
          stretching(facade->getStretchingEnabled()),
          allowBigger(facade->getAllowBiggerWindow()),
          image(facade->getImage()) {
        note("imageAtStart(" + imageName(image) + ")");
    }

    // "/was" the facade's value then.
    void setStretchingEnabled(bool value) override {
        note("setStretching(" + flag(value) + ")/was " + flag(facade->getStretchingEnabled()));
        stretching = value;
    }
    void setAllowBiggerWindow(bool value) override {
        note("setAllowBigger(" + flag(value) + ")/was " + flag(facade->getAllowBiggerWindow()));
        allowBigger = value;
    }
    void setImage(IImage* value) override {
        P<IImage> was = facade->getImage();
        note("setImage(" + imageName(value) + ")/was " + imageName(was));
        image = value;
    }

    IImageDisplay* facade;
    bool stretching;
    bool allowBigger;
    P<IImage> image;
};

// Starts at 2001-02-03 04:05:06, a Saturday, and keeps what it is given.
class CFakeCoreDateTimePicker : public CFakeCoreWindow, public virtual ICoreDateTimePicker {
public:
    CFakeCoreDateTimePicker(IDateTimePicker* facade, CCoreLog* log, std::string const& systemName, bool mode)
        : CFakeCoreWindow(facade, log, systemName), facade(facade), mode(mode) {
        value.year = 2001;
        value.month = 2;
        value.day = 3;
        value.hour = 4;
        value.minute = 5;
        value.second = 6;
        value.weekday = 6;
    }

    void setDateTime(ITimeManager::TimeInfo const& info) override {
        note("setDateTime(" + std::to_string(info.year) + "-" + std::to_string(info.month) + "-" +
             std::to_string(info.day) + ")");
        value = info;
    }
    ITimeManager::TimeInfo getDateTime() override { return value; }
    void setDisplayFormat(String const& value) override {
        note("setDisplayFormat(" + str(value) + ")");
        format = value;
    }
    // Each listener call notes how many entries the facade's list had then.
    void addDateTimeChangeListenerWeak(IDateTimePickerDateTimeChangeListener* listener) override {
        note("addDateTimeChangeWeak/" + facadeCount());
        dateTimeChangeListeners.addWeak(listener);
    }
    void addDateTimeChangeListenerStrong(IDateTimePickerDateTimeChangeListener* listener) override {
        note("addDateTimeChangeStrong/" + facadeCount());
        dateTimeChangeListeners.addStrong(listener);
    }
    bool removeDateTimeChangeListener(IDateTimePickerDateTimeChangeListener* listener) override {
        note("removeDateTimeChange/" + facadeCount());
        return dateTimeChangeListeners.remove(listener);
    }

    IDateTimePicker* facade;
    bool mode;
    ITimeManager::TimeInfo value = ITimeManager::TimeInfo();
    String format;
    TFrailArray<IDateTimePickerDateTimeChangeListener> dateTimeChangeListeners;

private:
    std::string facadeCount() const {
        return std::to_string(facade->getFrailDateTimeChangeListenerEnum()->getElementCount());
    }
};

// Makes the cores of the seven controls and records every creation.
class CFakeMoreControlCoreFactory : public CObject,
                                    public virtual ICoreProgressBarFactory,
                                    public virtual ICoreEditFieldFactory,
                                    public virtual ICoreEditAreaFactory,
                                    public virtual ICoreDropListFactory,
                                    public virtual ICoreImageButtonFactory,
                                    public virtual ICoreImageDisplayFactory,
                                    public virtual ICoreDateTimePickerFactory {
public:
    struct Creation {
        std::string kind;
        IBase const* facade;
        P<IValueList> options;
        bool optionsAbsent;
        // The date-time picker's mode; true for the others.
        bool mode;
    };

    CFakeMoreControlCoreFactory(CCoreLog* log, std::string const& systemName) : log(log), systemName(systemName) {}

    PT<ICoreProgressBar> createCoreProgressBar(IProgressBar* facade, TConstOptArg<IValueList> options) override {
        record("progressbar", facade, options, true);
        return newObj<CFakeCoreProgressBar>(facade, log.get(), systemName);
    }
    PT<ICoreEditField> createCoreEditField(IEditField* facade, TConstOptArg<IValueList> options) override {
        record("editfield", facade, options, true);
        return newObj<CFakeCoreEditField>(facade, log.get(), systemName);
    }
    PT<ICoreEditArea> createCoreEditArea(IEditArea* facade, TConstOptArg<IValueList> options) override {
        record("editarea", facade, options, true);
        return newObj<CFakeCoreEditArea>(facade, log.get(), systemName);
    }
    PT<ICoreDropList> createCoreDropList(IDropList* facade, TConstOptArg<IValueList> options) override {
        record("droplist", facade, options, true);
        return newObj<CFakeCoreDropList>(facade, log.get(), systemName);
    }
    PT<ICoreImageButton> createCoreImageButton(IImageButton* facade, TConstOptArg<IValueList> options) override {
        record("imagebutton", facade, options, true);
        return newObj<CFakeCoreImageButton>(facade, log.get(), systemName);
    }
    PT<ICoreImageDisplay> createCoreImageDisplay(IImageDisplay* facade, TConstOptArg<IValueList> options) override {
        record("imagedisplay", facade, options, true);
        return newObj<CFakeCoreImageDisplay>(facade, log.get(), systemName);
    }
    PT<ICoreDateTimePicker> createCoreDateTimePicker(IDateTimePicker* facade, TConstOptArg<IValueList> options,
                                                     bool mode) override {
        record("datetimepicker", facade, options, mode);
        return newObj<CFakeCoreDateTimePicker>(facade, log.get(), systemName, mode);
    }

    P<CCoreLog> log;
    std::string systemName;
    std::vector<Creation> creations;
    // The next creation throws CInvalidObjectStateError instead.
    bool refuseNext = false;

private:
    void record(char const* kind, IBase const* facade, TConstOptArg<IValueList> options, bool mode) {
        creations.push_back(Creation{kind, facade, P<IValueList>(const_cast<IValueList*>(options.get())),
                                     options.isNone(), mode});
        if (!refuseNext) return;
        refuseNext = false;
        throw CInvalidObjectStateError(String("no native control"), facade, &typeid(CFakeMoreControlCoreFactory));
    }
};

// The seven factory names of this header.
inline std::vector<String> moreControlFactoryNames() {
    return {ICoreProgressBarFactory::SysType,  ICoreEditFieldFactory::SysType,    ICoreEditAreaFactory::SysType,
            ICoreDropListFactory::SysType,     ICoreImageButtonFactory::SysType,  ICoreImageDisplayFactory::SysType,
            ICoreDateTimePickerFactory::SysType};
}

// Adds the factory of the seven controls, under their names, to the window
// system of the fake controls; both share one log.
struct SFakeMoreControls {
    explicit SFakeMoreControls(SFakeControls& base)
        : controls(newObj<CFakeMoreControlCoreFactory>(base.gui.factory->log.get(), base.gui.system->name)) {
        IWindowSystem* system = base.gui.system;
        system->addSubSystem(ICoreProgressBarFactory::SysType, static_cast<ICoreProgressBarFactory*>(controls.get()));
        system->addSubSystem(ICoreEditFieldFactory::SysType, static_cast<ICoreEditFieldFactory*>(controls.get()));
        system->addSubSystem(ICoreEditAreaFactory::SysType, static_cast<ICoreEditAreaFactory*>(controls.get()));
        system->addSubSystem(ICoreDropListFactory::SysType, static_cast<ICoreDropListFactory*>(controls.get()));
        system->addSubSystem(ICoreImageButtonFactory::SysType, static_cast<ICoreImageButtonFactory*>(controls.get()));
        system->addSubSystem(ICoreImageDisplayFactory::SysType,
                             static_cast<ICoreImageDisplayFactory*>(controls.get()));
        system->addSubSystem(ICoreDateTimePickerFactory::SysType,
                             static_cast<ICoreDateTimePickerFactory*>(controls.get()));
    }

    P<CFakeMoreControlCoreFactory> controls;
};

// The names under which the wx window system registers its factories: the
// frames, button, text field and area, edit field, canvas, the three scroll
// panels, progress bar and message boxes.
inline std::vector<String> wxBackEndFactoryNames() {
    return {String("zuvo.gui.CoreFrameWindowFactory"),
            String("zuvo.gui.CoreModalFrameWindowFactory"),
            ICoreButtonFactory::SysType,
            String("zuvo.gui.CoreTextFieldFactory"),
            String("zuvo.gui.CoreTextAreaFactory"),
            ICoreEditFieldFactory::SysType,
            ICoreCanvasWindowFactory::SysType,
            String("zuvo.gui.CoreScrollPanelFactory"),
            String("zuvo.gui.CoreScrollContentPanelFactory"),
            String("zuvo.gui.CoreScrollTopPanelFactory"),
            ICoreProgressBarFactory::SysType,
            String("zuvo.gui.MessageBoxFactory")};
}

} // namespace gui_test

#endif
