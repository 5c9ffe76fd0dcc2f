/*
 * Keeps named arguments in order as pointers to records, some lent by the caller and some made by
 * the list itself. Lookups by name go through find, a linear scan, and the typed getters and
 * setters rest on getValue and setValue. Records the list makes sit in m_ownedArgs as well as
 * m_args, which is how removal knows what to delete. Both addTempArg and setValue look a name up
 * before they append, so it gets one place in the list.
 */
#include "zuvo/values/ArgList.h"

#include "zuvo/core/Errors.h"
#include "zuvo/text/NumberUtil.h"
#include "zuvo/text/Values.h"

namespace zuvo {

// The base is given the address of ownName before that member is constructed, which works because
// CArg only stores the address. A copied record would point at the name inside the original, hence
// the deleted copying. CArg has no virtual destructor, so these records must be deleted as
// COwnedArg.
struct CArgList::COwnedArg : public CArg {
    COwnedArg(String const& argName, IBase* argValue) : CArg(ownName, argValue), ownName(argName) {}
    COwnedArg(COwnedArg const&) = delete;
    COwnedArg& operator=(COwnedArg const&) = delete;

    // The record's name points here; a copy of the handle keeps the text alive.
    String ownName;
};

namespace {

// Removes the entry at index; the later ones move one place toward the front.
void removeAt(TSimpleArray<CArg*>& array, int index) {
    // The index must be that of an existing entry. With [a, b, c] and index 0 the loop leaves [b,
    // c, c], and the count then drops to 2.
    for (int k = index; k + 1 < array.count; ++k) array[k] = array[k + 1];
    --array.count;
}

// Compares addresses, not names; -1 for a record from m_args means that it belongs to the caller.
int indexOf(TSimpleArray<CArg*> const& array, CArg const* arg) {
    for (int i = 0; i < array.count; ++i) {
        if (array[i] == arg) return i;
    }
    return -1;
}

} // namespace

CArgList::CArgList() : m_args(10), m_ownedArgs(10) {}

CArgList::CArgList(CArgList const& other) : IBase(), IValueList(), CObject(), m_args(10), m_ownedArgs(10) {
    operator=(static_cast<IValueList const&>(other));
}

CArgList& CArgList::operator=(CArgList const& other) {
    // The cast selects the overload for IValueList; without it this operator would call itself
    // without end.
    operator=(static_cast<IValueList const&>(other));
    return *this;
}

// Deletes the list's own records and merely forgets the caller's.
CArgList::~CArgList() {
    m_args.count = 0;
    for (int i = 0; i < m_ownedArgs.count; ++i) delete static_cast<COwnedArg*>(m_ownedArgs[i]);
    m_ownedArgs.count = 0;
}

CArg* CArgList::lookup(String const& name) const {
    int i = find(name);
    return i < 0 ? nullptr : m_args[i];
}

int CArgList::find(String const& name) const {
    for (int i = 0; i < m_args.count; ++i) {
        if ((*m_args[i]->name)->equals(*name, 0, -1)) return i;
    }
    return -1;
}

void CArgList::addTempArg(CArg const* arg) {
    if (!arg || !arg->name) {
        throw CInvalidArgError(String(arg ? "arg.name" : "arg"), String("addTempArg"), this, nullptr);
    }
    // When another record already has the name, the passed one is not kept, so later changes to it
    // do not reach the list.
    if (CArg* existing = lookup(*arg->name)) {
        existing->value = arg->value.get();
        return;
    }
    m_args.ensureAlloc(m_args.count + 1);
    // A later setValue of the same name changes this record's value: the record
    // stays the caller's, the list only updates it.
    m_args[m_args.count++] = const_cast<CArg*>(arg);
}

bool CArgList::isCaseSensitive() const {
    return true;
}

bool CArgList::hasValue(String const& name) const {
    return find(name) >= 0;
}

// Null stands both for a missing name and for a null value; hasValue tells them apart.
P<IBase> CArgList::getValue(String const& name) const {
    CArg const* arg = lookup(name);
    return arg ? arg->value : P<IBase>();
}

bool CArgList::getBoolValue(String const& name, bool defaultValue) const {
    return CNumberUtil::extractBoolValue(getValue(name).get(), defaultValue);
}

int CArgList::getIntValue(String const& name, int defaultValue) const {
    return CNumberUtil::extractIntValue(getValue(name).get(), defaultValue);
}

long long CArgList::getInt64Value(String const& name, long long defaultValue) const {
    return CNumberUtil::extractInt64Value(getValue(name).get(), defaultValue);
}

float CArgList::getFloatValue(String const& name, float defaultValue) const {
    return CNumberUtil::extractFloatValue(getValue(name).get(), defaultValue);
}

double CArgList::getDoubleValue(String const& name, double defaultValue) const {
    return CNumberUtil::extractDoubleValue(getValue(name).get(), defaultValue);
}

String CArgList::getStringValue(String const& name, String const& defaultValue) const {
    P<IBase> value = getValue(name);
    IString const* text = tryCast<IString>(value.get());
    return text ? String(text) : defaultValue;
}

P<IURI> CArgList::getURIValue(String const& name, IURI* defaultValue) const {
    P<IBase> value = getValue(name);
    IURI* uri = tryCast<IURI>(value.get());
    return P<IURI>(uri ? uri : defaultValue);
}

// Returns true for a new argument and false for a replaced value. If a caller's record named x is
// in the list, setIntValue with x and 5 puts the 5 into that record, returns false and makes no
// record of the list's own.
bool CArgList::setValue(String const& name, IBase* value) {
    if (CArg* existing = lookup(name)) {
        existing->value = value;
        return false;
    }
    // Room in both arrays first, so that nothing can fail once the record exists.
    m_ownedArgs.ensureAlloc(m_ownedArgs.count + 1);
    m_args.ensureAlloc(m_args.count + 1);
    COwnedArg* arg = new COwnedArg(name, value);
    m_ownedArgs[m_ownedArgs.count++] = arg;
    m_args[m_args.count++] = arg;
    return true;
}

bool CArgList::setIntValue(String const& name, int value) {
    return setValue(name, P<IBase>(newObj<CInt>(value)));
}

bool CArgList::setInt64Value(String const& name, long long value) {
    return setValue(name, P<IBase>(newObj<CInt64>(value)));
}

bool CArgList::setBoolValue(String const& name, bool value) {
    return setValue(name, P<IBase>(newObj<CBool>(value)));
}

bool CArgList::setDoubleValue(String const& name, double value) {
    return setValue(name, P<IBase>(newObj<CDouble>(value)));
}

bool CArgList::setFloatValue(String const& name, float value) {
    return setValue(name, P<IBase>(newObj<CFloat>(value)));
}

bool CArgList::setStringValue(String const& name, String const& value) {
    // Strings are immutable: the list shares the object.
    return setValue(name, const_cast<IString*>(value.get()));
}

bool CArgList::removeValue(String const& name) {
    int i = find(name);
    if (i < 0) return false;
    CArg* arg = m_args[i];
    // The record leaves both arrays before it is deleted, so that releasing its value finds no
    // pointer to it in the list. The name is not read after the lookup, since it may be the
    // record's own string.
    removeAt(m_args, i);
    int owned = indexOf(m_ownedArgs, arg);
    if (owned >= 0) {
        removeAt(m_ownedArgs, owned);
        delete static_cast<COwnedArg*>(arg);
    }
    return true;
}

void CArgList::removeAllValues() {
    m_args.count = 0;
    // The records leave the array before they go, so a value whose release
    // reaches back into the list finds it consistent.
    while (m_ownedArgs.count > 0) {
        CArg* arg = m_ownedArgs[--m_ownedArgs.count];
        delete static_cast<COwnedArg*>(arg);
    }
}

PT<IValueList> CArgList::clone() const {
    P<CValueList> copy = newObj<CValueList>(false);
    for (int i = 0; i < m_args.count; ++i) copy->setValue(*m_args[i]->name, m_args[i]->value.get());
    return PT<IValueList>(copy.get());
}

PT<IConstEnum> CArgList::getValueNameEnum() const {
    // The walk holds a reference to the list it walks, so the clone lives as
    // long as the walk.
    P<IValueList> copy = clone();
    return copy->getValueNameEnum();
}

// For a CArgList source the names come from a clone, so assigning a list to itself does not
// disturb the walk. Elements that are not strings are skipped.
IValueList& CArgList::operator=(IValueList const& source) {
    P<IConstEnum> names = source.getValueNameEnum();
    if (names.isNull()) return *this;
    while (names->hasMore()) {
        PC<IBase> element = names->nextConst();
        IString const* name = tryCast<IString>(element.get());
        if (!name) continue;
        String key(name);
        P<IBase> value = source.getValue(key);
        setValue(key, value.get());
    }
    return *this;
}

} // namespace zuvo
