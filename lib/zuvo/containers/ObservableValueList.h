// A value list that tells its listeners of the entries that are added, changed
// and removed through it.
#ifndef ZUVO_OBSERVABLEVALUELIST_H
#define ZUVO_OBSERVABLEVALUELIST_H

#include "zuvo/core/FrailArray.h"
#include "zuvo/containers/ValueList.h"

namespace zuvo {

class IObservableValueList;

// Told of the changes of an observable value list. The list passes itself as
// its IObservableValueList, so a listener of several lists tells them apart by
// that pointer. The name is the one the change was made with.
class ZUVO_API IValueListListener : public virtual IBase {
public:
    virtual void onValueChanged(IObservableValueList* list, String const& name) = 0;
    virtual void onValueAdded(IObservableValueList* list, String const& name) = 0;
    virtual void onValueRemoved(IObservableValueList* list, String const& name) = 0;
    virtual void onAllValuesRemoved(IObservableValueList* list) = 0;
};

class ZUVO_API IObservableValueList : public virtual IValueList {
public:
    using IValueList::operator=;

    // A null listener is ignored. Neither looks for an earlier entry: a
    // listener registered twice is told twice.
    virtual void addValueListListenerStrong(IValueListListener* listener) = 0;
    virtual void addValueListListenerWeak(IValueListListener* listener) = 0;
    // Removes the earliest entry of the listener; false when there is none.
    virtual bool removeValueListListener(IValueListListener* listener) = 0;
    virtual IObservableValueList& operator=(IObservableValueList const& source) = 0;
};

// Only setValue, removeValue and removeAllValues notify; the typed setters and
// the assignments change the entries silently. Listeners are told from the one
// registered last to the one registered first, after the change is made; one
// registered during a notification is told from the next one on, one removed
// during it is not told any more. No lock: the list belongs to one thread.
class ZUVO_API CObservableValueList : public CObject, public virtual IObservableValueList {
public:
    // Names are compared without regard to case unless caseSensitive is true.
    explicit CObservableValueList(bool caseSensitive = false);
    // The other list's case rule and entries (the values shared), no listeners.
    explicit CObservableValueList(IValueList const& source);
    CObservableValueList(CObservableValueList const& source);
    ~CObservableValueList() override;

    void addValueListListenerStrong(IValueListListener* listener) override;
    void addValueListListenerWeak(IValueListListener* listener) override;
    bool removeValueListListener(IValueListListener* listener) override;

    bool isCaseSensitive() const override;
    bool hasValue(String const& name) const override;
    P<IBase> getValue(String const& name) const override;
    bool getBoolValue(String const& name, bool defaultValue) const override;
    int getIntValue(String const& name, int defaultValue) const override;
    long long getInt64Value(String const& name, long long defaultValue) const override;
    float getFloatValue(String const& name, float defaultValue) const override;
    double getDoubleValue(String const& name, double defaultValue) const override;
    String getStringValue(String const& name, String const& defaultValue) const override;
    P<IURI> getURIValue(String const& name, IURI* defaultValue) const override;
    bool setValue(String const& name, IBase* value) override;
    bool setIntValue(String const& name, int value) override;
    bool setInt64Value(String const& name, long long value) override;
    bool setBoolValue(String const& name, bool value) override;
    bool setDoubleValue(String const& name, double value) override;
    bool setFloatValue(String const& name, float value) override;
    bool setStringValue(String const& name, String const& value) override;
    bool removeValue(String const& name) override;
    void removeAllValues() override;
    PT<IConstEnum> getValueNameEnum() const override;
    // A copy without listeners.
    PT<IValueList> clone() const override;
    // Take the source's case rule and entries; the listeners stay and hear
    // nothing. Assigning a list to itself changes nothing.
    IValueList& operator=(IValueList const& source) override;
    IObservableValueList& operator=(IObservableValueList const& source) override;
    CObservableValueList& operator=(CObservableValueList const& source);

protected:
    void onValueAdded(String const& name);
    void onValueChanged(String const& name);
    void onValueRemoved(String const& name);
    void onAllValuesRemoved();

private:
    void assign(IValueList const& source);

    CValueList m_values;
    TFrailArray<IValueListListener> m_listeners;
};

} // namespace zuvo

#endif
