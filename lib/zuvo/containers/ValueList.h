// Named values: options, properties, header fields and other tables of objects
// found by name.
#ifndef ZUVO_VALUELIST_H
#define ZUVO_VALUELIST_H

#include "zuvo/core/Enum.h"
#include "zuvo/containers/SimpleHashTable.h"
#include "zuvo/core/URI.h"

namespace zuvo {

// A set of name-to-object pairs. The list stores and hands out objects; it never
// copies, parses or formats them. A typed getter gives a value only when the
// stored object already is of a suitable kind, the caller's default otherwise.
class ZUVO_API IValueList : public virtual IBase {
public:
    virtual bool isCaseSensitive() const = 0;
    // True for an entry whose value is null as well.
    virtual bool hasValue(String const& name) const = 0;
    // Null when there is no entry or its value is null.
    virtual P<IBase> getValue(String const& name) const = 0;
    // A boolean box.
    virtual bool getBoolValue(String const& name, bool defaultValue) const = 0;
    // Any numeric box: 64-bit integers give their low 32 bits, floating point
    // values are truncated toward zero.
    virtual int getIntValue(String const& name, int defaultValue) const = 0;
    virtual long long getInt64Value(String const& name, long long defaultValue) const = 0;
    virtual float getFloatValue(String const& name, float defaultValue) const = 0;
    virtual double getDoubleValue(String const& name, double defaultValue) const = 0;
    // A string object; the default for anything else and for the null string.
    virtual String getStringValue(String const& name, String const& defaultValue) const = 0;
    // The stored URI object itself; the default (which may be null) for anything else.
    virtual P<IURI> getURIValue(String const& name, IURI* defaultValue) const = 0;
    // True when a new entry was made, false when an entry's value was replaced.
    // A null value is stored like any other.
    virtual bool setValue(String const& name, IBase* value) = 0;
    // The typed setters store a new box through setValue.
    virtual bool setIntValue(String const& name, int value) = 0;
    virtual bool setInt64Value(String const& name, long long value) = 0;
    virtual bool setBoolValue(String const& name, bool value) = 0;
    virtual bool setDoubleValue(String const& name, double value) = 0;
    virtual bool setFloatValue(String const& name, float value) = 0;
    // Stores the string object of the value itself.
    virtual bool setStringValue(String const& name, String const& value) = 0;
    virtual bool removeValue(String const& name) = 0;
    virtual void removeAllValues() = 0;
    // The names, each as a string object; the count is not reported (-1).
    virtual PT<IConstEnum> getValueNameEnum() const = 0;
    virtual PT<IValueList> clone() const = 0;
    // Makes this list a copy of the source: its case rule and its entries, which
    // share the source's value objects.
    virtual IValueList& operator=(IValueList const& source) = 0;
};

// The hashed value list. A case-insensitive list finds names through their
// lower-case form and keeps each name as it was first given. No lock.
class ZUVO_API CValueList : public CObject, public virtual IValueList {
public:
    struct Entry {
        // The name as first given.
        String name;
        P<IBase> value;
    };

    typedef TSimpleHashTable<String, Entry> Table;

    // The walk over the names of a list, in the order of the table. It holds a
    // reference to its list. Adding or removing entries meanwhile leaves it good
    // only for reset() or release; replacing a value is allowed.
    class ZUVO_API CNameEnum : public CObject, public virtual IConstEnum {
    public:
        explicit CNameEnum(CValueList const* list);
        ~CNameEnum() override;
        CNameEnum(CNameEnum const&) = delete;
        CNameEnum& operator=(CNameEnum const&) = delete;

        bool hasMore() const override;
        // Always -1.
        int getElementCount() const override;
        // Throws CEndOfEnumError past the last name.
        PCT<IBase> nextConst() override;
        // Starts again over the table as it is now.
        void reset() override;

    private:
        PC<CValueList> m_list;
        bool m_hasMore;
        Table::Walk m_walk;
    };

    explicit CValueList(bool caseSensitive = false);
    explicit CValueList(IValueList const& source);
    CValueList(CValueList const& source);
    ~CValueList() override;

    bool isCaseSensitive() const override;
    bool hasValue(String const& name) const override;
    P<IBase> getValue(String const& name) const override;
    bool getBoolValue(String const& name, bool defaultValue) const override;
    int getIntValue(String const& name, int defaultValue) const override;
    long long getInt64Value(String const& name, long long defaultValue) const override;
    float getFloatValue(String const& name, float defaultValue) const override;
    double getDoubleValue(String const& name, double defaultValue) const override;
    String getStringValue(String const& name, String const& defaultValue) const override;
    // The stored string, or the null string.
    String getStringValue(String const& name) const;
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
    PT<IValueList> clone() const override;
    // Assigning a list to itself changes nothing.
    IValueList& operator=(IValueList const& source) override;
    CValueList& operator=(CValueList const& source);

protected:
    // The key of a name: the name itself, or its lower-case form.
    String makeKey(String const& name) const;

    Table m_table;
    bool m_caseSensitive;
};

} // namespace zuvo

#endif
