// The date-time picker: a control for choosing a calendar date or a time of
// day. The value and the display format live in the core alone; the facade
// keeps the listeners, the delegate group and the mode it was made for.
#ifndef ZUVO_GUI_DATETIMEPICKER_H
#define ZUVO_GUI_DATETIMEPICKER_H

#include "zuvo/services/TimeManager.h"
#include "zuvo/gui/window/CoreWindow.h"
#include "zuvo/gui/window/WindowBase.h"

namespace zuvo {
namespace gui {

class IDateTimePicker;

typedef TDelegate1V<IDateTimePicker*> TDateTimePickerDelegate;
typedef TDelegateGroup1V<IDateTimePicker*> TDateTimePickerDelegateGroup;

class ZUVO_API IDateTimePickerDateTimeChangeListener : public virtual IBase {
public:
    // The user changed the picker's value; the picker reports it through
    // getDateTime. Told by the core, never by the facade.
    virtual void onDateTimeChanged(IDateTimePicker* picker) = 0;
};

class ZUVO_API IDateTimePicker : public virtual IWindow {
public:
    // Handed to a linked core; without one the value is dropped.
    virtual void setDateTime(ITimeManager::TimeInfo const& info) = 0;
    // The core's value; every field 0 without a core.
    virtual ITimeManager::TimeInfo getDateTime() const = 0;
    // Handed to a linked core; without one the format is dropped.
    virtual void setDisplayFormat(String const& format) = 0;
    // For the core to call when the user changes the value, newest delegate
    // first; the facade never calls it.
    virtual TDateTimePickerDelegateGroup& handlersDateTimeChanged() = 0;
    // Appended to the facade's list first (a listener may stand twice), then
    // given to a linked core. A weak listener is removed before it goes.
    virtual void addDateTimeChangeListenerWeak(IDateTimePickerDateTimeChangeListener* listener) = 0;
    virtual void addDateTimeChangeListenerStrong(IDateTimePickerDateTimeChangeListener* listener) = 0;
    // A linked core hears of it first; then the oldest entry of the listener
    // leaves the facade's list. False when it holds none.
    virtual bool removeDateTimeChangeListener(IDateTimePickerDateTimeChangeListener* listener) = 0;
    // Oldest first, each with its hold.
    virtual PT<IFrailEnum> getFrailDateTimeChangeListenerEnum() const = 0;
};

// A date-time picker core starts with a value and a format of its own choice;
// it reads the facade's listeners and delegates when it needs them.
class ZUVO_API ICoreDateTimePicker : public virtual ICoreWindow {
public:
    virtual void setDateTime(ITimeManager::TimeInfo const& info) = 0;
    virtual ITimeManager::TimeInfo getDateTime() = 0;
    virtual void setDisplayFormat(String const& format) = 0;
    virtual void addDateTimeChangeListenerWeak(IDateTimePickerDateTimeChangeListener* listener) = 0;
    virtual void addDateTimeChangeListenerStrong(IDateTimePickerDateTimeChangeListener* listener) = 0;
    virtual bool removeDateTimeChangeListener(IDateTimePickerDateTimeChangeListener* listener) = 0;
};

class ZUVO_API ICoreDateTimePickerFactory : public virtual IBase {
public:
    // "zuvo.gui.CoreDateTimePickerFactory"
    static String const SysType;

    // mode: true for a date picker, false for a time picker.
    virtual PT<ICoreDateTimePicker> createCoreDateTimePicker(IDateTimePicker* facade,
                                                             TConstOptArg<IValueList> options,
                                                             bool mode) = 0;
};

// No back-end of this system makes date-time picker cores: linking fails with
// CNoSuchObjectError unless a window system offers the factory.
class ZUVO_API CDateTimePicker : public CWindow, public virtual IDateTimePicker {
public:
    // mode: true picks a date, false a time of day; every core is made for
    // it. Ends by adding the picker to the parent, which makes its core
    // when the parent is linked.
    CDateTimePicker(String const& text, TOptArg<IWindow> parent, TOptArg<ILayoutGroup> layoutGroup = nil,
                    TOptArg<ILayoutParams> layoutParams = nil, TConstOptArg<IValueList> options = nil,
                    TOptArg<IWindowSystem> windowSystem = nil, bool mode = true);
    // Without text and parent; the caller sets them later.
    explicit CDateTimePicker(TConstOptArg<IValueList> options = nil, TOptArg<IWindowSystem> windowSystem = nil,
                             bool mode = true);
    ~CDateTimePicker() override;
    CDateTimePicker(CDateTimePicker const&) = delete;
    CDateTimePicker& operator=(CDateTimePicker const&) = delete;

    void setDateTime(ITimeManager::TimeInfo const& info) override;
    ITimeManager::TimeInfo getDateTime() const override;
    void setDisplayFormat(String const& format) override;
    TDateTimePickerDelegateGroup& handlersDateTimeChanged() override;
    // A null listener throws CInvalidArgError.
    void addDateTimeChangeListenerWeak(IDateTimePickerDateTimeChangeListener* listener) override;
    void addDateTimeChangeListenerStrong(IDateTimePickerDateTimeChangeListener* listener) override;
    bool removeDateTimeChangeListener(IDateTimePickerDateTimeChangeListener* listener) override;
    PT<IFrailEnum> getFrailDateTimeChangeListenerEnum() const override;

protected:
    void createCoreWindow() override;
    void destroyCoreWindow() override;

private:
    P<ICoreDateTimePicker> m_coreDateTimePicker;
    TFrailArray<IDateTimePickerDateTimeChangeListener> m_dateTimeChangeListeners;
    TDateTimePickerDelegateGroup m_dateTimeChangedHandlers;
    bool m_mode;
};

} // namespace gui
} // namespace zuvo

#endif
