#include "zuvo/containers/ObservableValueList.h"

namespace zuvo {

CObservableValueList::CObservableValueList(bool caseSensitive) : m_values(caseSensitive) {}

CObservableValueList::CObservableValueList(IValueList const& source) : m_values(source) {}

CObservableValueList::CObservableValueList(CObservableValueList const& source)
    : IBase(), IValueList(), IObservableValueList(), CObject(source),
      m_values(static_cast<IValueList const&>(source.m_values)) {}

CObservableValueList::~CObservableValueList() {}

// ---------------------------------------------------------------- listeners

void CObservableValueList::addValueListListenerStrong(IValueListListener* listener) {
    if (listener) m_listeners.addStrong(listener);
}

void CObservableValueList::addValueListListenerWeak(IValueListListener* listener) {
    if (listener) m_listeners.addWeak(listener);
}

bool CObservableValueList::removeValueListListener(IValueListListener* listener) {
    if (!listener) return false;
    return m_listeners.remove(listener);
}

void CObservableValueList::onValueAdded(String const& name) {
    IObservableValueList* self = this;
    m_listeners.notify([self, &name](IValueListListener* listener) { listener->onValueAdded(self, name); });
}

void CObservableValueList::onValueChanged(String const& name) {
    IObservableValueList* self = this;
    m_listeners.notify([self, &name](IValueListListener* listener) { listener->onValueChanged(self, name); });
}

void CObservableValueList::onValueRemoved(String const& name) {
    IObservableValueList* self = this;
    m_listeners.notify([self, &name](IValueListListener* listener) { listener->onValueRemoved(self, name); });
}

void CObservableValueList::onAllValuesRemoved() {
    IObservableValueList* self = this;
    m_listeners.notify([self](IValueListListener* listener) { listener->onAllValuesRemoved(self); });
}

// ---------------------------------------------------------------- reading

bool CObservableValueList::isCaseSensitive() const {
    return m_values.isCaseSensitive();
}

bool CObservableValueList::hasValue(String const& name) const {
    return m_values.hasValue(name);
}

P<IBase> CObservableValueList::getValue(String const& name) const {
    return m_values.getValue(name);
}

bool CObservableValueList::getBoolValue(String const& name, bool defaultValue) const {
    return m_values.getBoolValue(name, defaultValue);
}

int CObservableValueList::getIntValue(String const& name, int defaultValue) const {
    return m_values.getIntValue(name, defaultValue);
}

long long CObservableValueList::getInt64Value(String const& name, long long defaultValue) const {
    return m_values.getInt64Value(name, defaultValue);
}

float CObservableValueList::getFloatValue(String const& name, float defaultValue) const {
    return m_values.getFloatValue(name, defaultValue);
}

double CObservableValueList::getDoubleValue(String const& name, double defaultValue) const {
    return m_values.getDoubleValue(name, defaultValue);
}

String CObservableValueList::getStringValue(String const& name, String const& defaultValue) const {
    return m_values.getStringValue(name, defaultValue);
}

P<IURI> CObservableValueList::getURIValue(String const& name, IURI* defaultValue) const {
    return m_values.getURIValue(name, defaultValue);
}

PT<IConstEnum> CObservableValueList::getValueNameEnum() const {
    return m_values.getValueNameEnum();
}

PT<IValueList> CObservableValueList::clone() const {
    return newObj<CObservableValueList>(*this);
}

// ---------------------------------------------------------------- changing

bool CObservableValueList::setValue(String const& name, IBase* value) {
    bool added = m_values.setValue(name, value);
    if (added) {
        onValueAdded(name);
    } else {
        onValueChanged(name);
    }
    return added;
}

bool CObservableValueList::setIntValue(String const& name, int value) {
    return m_values.setIntValue(name, value);
}

bool CObservableValueList::setInt64Value(String const& name, long long value) {
    return m_values.setInt64Value(name, value);
}

bool CObservableValueList::setBoolValue(String const& name, bool value) {
    return m_values.setBoolValue(name, value);
}

bool CObservableValueList::setDoubleValue(String const& name, double value) {
    return m_values.setDoubleValue(name, value);
}

bool CObservableValueList::setFloatValue(String const& name, float value) {
    return m_values.setFloatValue(name, value);
}

bool CObservableValueList::setStringValue(String const& name, String const& value) {
    return m_values.setStringValue(name, value);
}

bool CObservableValueList::removeValue(String const& name) {
    bool removed = m_values.removeValue(name);
    if (removed) onValueRemoved(name);
    return removed;
}

void CObservableValueList::removeAllValues() {
    m_values.removeAllValues();
    onAllValuesRemoved();
}

void CObservableValueList::assign(IValueList const& source) {
    // The inner assignment empties the inner list before it reads the source,
    // which would empty a list assigned to itself.
    if (static_cast<IBase const*>(&source) == static_cast<IBase const*>(this)) return;
    m_values = source;
}

IValueList& CObservableValueList::operator=(IValueList const& source) {
    assign(source);
    return *this;
}

IObservableValueList& CObservableValueList::operator=(IObservableValueList const& source) {
    assign(source);
    return *this;
}

CObservableValueList& CObservableValueList::operator=(CObservableValueList const& source) {
    assign(source);
    return *this;
}

} // namespace zuvo
