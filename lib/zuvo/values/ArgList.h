// Argument lists: named arguments gathered on the caller's stack and handed to a
// call as one value list.
#ifndef ZUVO_ARGLIST_H
#define ZUVO_ARGLIST_H

#include "zuvo/core/SimpleArray.h"
#include "zuvo/containers/ValueList.h"

namespace zuvo {

// One named argument. The record refers to its caller's name string, which must
// outlive it, and holds one reference on its value (which may be null).
struct ZUVO_API CArg {
    CArg(String const& argName, IBase* argValue) : name(&argName), value(argValue) {}
    // A temporary name would be gone before the record.
    CArg(String const&& argName, IBase* argValue) = delete;

    String const* name;
    P<IBase> value;
};

// A value list over argument records, for handing named arguments to a call:
//
//     String iconName("iconURI");
//     CArg icon(iconName, uri);
//     CArgList options;
//     options.addTempArg(&icon);
//     build(options);
//
// Records added with addTempArg stay the caller's: the list neither copies them
// nor counts references on them, so they must outlive the list. The setters and
// the assignments make records of the list's own, which keep a copy of their
// name. Arguments keep the order of adding; names are compared exactly, with
// regard to case. A name that is there already gets the new value in its
// argument's place, also when that argument is a caller's record.
//
// No lock: one thread uses a list at a time.
class ZUVO_API CArgList : public CObject, public virtual IValueList {
public:
    CArgList();
    // An empty list that then takes over the other list's values.
    CArgList(CArgList const& other);
    // Takes over the other list's values (see operator=(IValueList const&)).
    CArgList& operator=(CArgList const& other);
    ~CArgList() override;

    // Appends the caller's record; when its name is there already, the argument
    // with that name takes the record's value instead. A null record, or one
    // without a name, throws CInvalidArgError.
    void addTempArg(CArg const* arg);
    // The position of the argument with the name in the order of adding, or -1.
    int find(String const& name) const;

    // Always true.
    bool isCaseSensitive() const override;
    bool hasValue(String const& name) const override;
    P<IBase> getValue(String const& name) const override;
    bool getBoolValue(String const& name, bool defaultValue) const override;
    int getIntValue(String const& name, int defaultValue) const override;
    long long getInt64Value(String const& name, long long defaultValue) const override;
    float getFloatValue(String const& name, float defaultValue) const override;
    double getDoubleValue(String const& name, double defaultValue) const override;
    // The value's string object, whatever it holds; the default for other kinds.
    String getStringValue(String const& name, String const& defaultValue) const override;
    P<IURI> getURIValue(String const& name, IURI* defaultValue) const override;
    bool setValue(String const& name, IBase* value) override;
    bool setIntValue(String const& name, int value) override;
    bool setInt64Value(String const& name, long long value) override;
    bool setBoolValue(String const& name, bool value) override;
    bool setDoubleValue(String const& name, double value) override;
    bool setFloatValue(String const& name, float value) override;
    bool setStringValue(String const& name, String const& value) override;
    // A caller's record is only dropped from the list; its value stays.
    bool removeValue(String const& name) override;
    void removeAllValues() override;
    // The names of the clone, in its order; the walk keeps the clone alive.
    PT<IConstEnum> getValueNameEnum() const override;
    // A case-insensitive CValueList sharing the values; names that differ only
    // in case become one entry.
    PT<IValueList> clone() const override;
    // Sets every name of the source to its value in this list. Arguments that
    // the source lacks stay as they were.
    IValueList& operator=(IValueList const& source) override;

private:
    // A record of the list's own, with its own copy of its name.
    struct COwnedArg;

    // The argument with the name, or null.
    CArg* lookup(String const& name) const;

    // Every argument in the order of adding.
    TSimpleArray<CArg*> m_args;
    // The records that the list made itself; each is in m_args as well.
    TSimpleArray<CArg*> m_ownedArgs;
};

} // namespace zuvo

#endif
