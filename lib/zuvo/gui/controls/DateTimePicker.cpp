#include "zuvo/gui/controls/DateTimePicker.h"

#include "zuvo/gui/window/ControlCore.h"

namespace zuvo {
namespace gui {

String const ICoreDateTimePickerFactory::SysType(L"zuvo.gui.CoreDateTimePickerFactory");

CDateTimePicker::CDateTimePicker(String const& text, TOptArg<IWindow> parent, TOptArg<ILayoutGroup> layoutGroup,
                                 TOptArg<ILayoutParams> layoutParams, TConstOptArg<IValueList> options,
                                 TOptArg<IWindowSystem> windowSystem, bool mode)
    : CWindow(options, windowSystem), m_mode(mode) {
    init(text, parent.get(), layoutGroup.get(), layoutParams.get(), options.get());
}

CDateTimePicker::CDateTimePicker(TConstOptArg<IValueList> options, TOptArg<IWindowSystem> windowSystem,
                                 bool mode)
    : CWindow(options, windowSystem), m_mode(mode) {}

CDateTimePicker::~CDateTimePicker() {
    try {
        destruct();
    } catch (...) {
    }
}

void CDateTimePicker::setDateTime(ITimeManager::TimeInfo const& info) {
    if (m_coreDateTimePicker) m_coreDateTimePicker->setDateTime(info);
}

ITimeManager::TimeInfo CDateTimePicker::getDateTime() const {
    if (m_coreDateTimePicker) return m_coreDateTimePicker->getDateTime();
    return ITimeManager::TimeInfo();
}

void CDateTimePicker::setDisplayFormat(String const& format) {
    if (m_coreDateTimePicker) m_coreDateTimePicker->setDisplayFormat(format);
}

TDateTimePickerDelegateGroup& CDateTimePicker::handlersDateTimeChanged() {
    return m_dateTimeChangedHandlers;
}

void CDateTimePicker::addDateTimeChangeListenerWeak(IDateTimePickerDateTimeChangeListener* listener) {
    checkControlListener(listener, "addDateTimeChangeListenerWeak", this);
    m_dateTimeChangeListeners.addWeak(listener);
    if (m_coreDateTimePicker) m_coreDateTimePicker->addDateTimeChangeListenerWeak(listener);
}

void CDateTimePicker::addDateTimeChangeListenerStrong(IDateTimePickerDateTimeChangeListener* listener) {
    checkControlListener(listener, "addDateTimeChangeListenerStrong", this);
    m_dateTimeChangeListeners.addStrong(listener);
    if (m_coreDateTimePicker) m_coreDateTimePicker->addDateTimeChangeListenerStrong(listener);
}

bool CDateTimePicker::removeDateTimeChangeListener(IDateTimePickerDateTimeChangeListener* listener) {
    if (m_coreDateTimePicker) m_coreDateTimePicker->removeDateTimeChangeListener(listener);
    return m_dateTimeChangeListeners.remove(listener);
}

PT<IFrailEnum> CDateTimePicker::getFrailDateTimeChangeListenerEnum() const {
    return m_dateTimeChangeListeners.getFrailEnum();
}

void CDateTimePicker::createCoreWindow() {
    P<ICoreDateTimePickerFactory> factory =
        getCoreFactory<ICoreDateTimePickerFactory>(*getCurrentWindowSystem());
    m_coreDateTimePicker = factory->createCoreDateTimePicker(this, getCreationOptions(), m_mode);
    setCoreWindow(m_coreDateTimePicker.get());
}

void CDateTimePicker::destroyCoreWindow() {
    CWindow::destroyCoreWindow();
    m_coreDateTimePicker = nullptr;
}

} // namespace gui
} // namespace zuvo
