#include "zuvo/containers/ValueList.h"

#include "zuvo/core/Errors.h"
#include "zuvo/text/NumberUtil.h"
#include "zuvo/text/Values.h"

namespace zuvo {

namespace {

// The table walked by a name enumeration; the list must be given.
CValueList const& listOf(CValueList const* list) {
    if (!list) {
        throw CInvalidArgError(String("list"), String("CNameEnum"), nullptr, &typeid(CValueList::CNameEnum));
    }
    return *list;
}

} // namespace

// ---------------------------------------------------------------- name enumeration

CValueList::CNameEnum::CNameEnum(CValueList const* list)
    : m_list(&listOf(list)), m_hasMore(false), m_walk(list->m_table) {
    m_hasMore = m_walk.next();
}

CValueList::CNameEnum::~CNameEnum() {}

bool CValueList::CNameEnum::hasMore() const {
    return m_hasMore;
}

int CValueList::CNameEnum::getElementCount() const {
    return -1;
}

PCT<IBase> CValueList::CNameEnum::nextConst() {
    if (!m_hasMore) throw CEndOfEnumError(nullptr, nullptr);
    String name = m_walk.getValue().name;
    m_hasMore = m_walk.next();
    return PCT<IBase>(static_cast<IBase const*>(name.get()));
}

void CValueList::CNameEnum::reset() {
    m_walk = Table::Walk(m_list->m_table);
    m_hasMore = m_walk.next();
}

// ---------------------------------------------------------------- the list

CValueList::CValueList(bool caseSensitive) : m_table(0, 0.8, 2.0), m_caseSensitive(caseSensitive) {}

CValueList::CValueList(IValueList const& source) : m_table(0, 0.8, 2.0), m_caseSensitive(false) {
    CValueList::operator=(source);
}

CValueList::CValueList(CValueList const& source)
    : IBase(), IValueList(), CObject(source), m_table(0, 0.8, 2.0), m_caseSensitive(false) {
    CValueList::operator=(static_cast<IValueList const&>(source));
}

CValueList::~CValueList() {}

String CValueList::makeKey(String const& name) const {
    if (m_caseSensitive) return name;
    return String(name->toLower());
}

bool CValueList::isCaseSensitive() const {
    return m_caseSensitive;
}

bool CValueList::hasValue(String const& name) const {
    return m_table.find(makeKey(name)) != nullptr;
}

P<IBase> CValueList::getValue(String const& name) const {
    Entry const* entry = m_table.find(makeKey(name));
    return entry ? entry->value : P<IBase>();
}

bool CValueList::getBoolValue(String const& name, bool defaultValue) const {
    return CNumberUtil::extractBoolValue(getValue(name), defaultValue);
}

int CValueList::getIntValue(String const& name, int defaultValue) const {
    return CNumberUtil::extractIntValue(getValue(name), defaultValue);
}

long long CValueList::getInt64Value(String const& name, long long defaultValue) const {
    return CNumberUtil::extractInt64Value(getValue(name), defaultValue);
}

float CValueList::getFloatValue(String const& name, float defaultValue) const {
    return CNumberUtil::extractFloatValue(getValue(name), defaultValue);
}

double CValueList::getDoubleValue(String const& name, double defaultValue) const {
    return CNumberUtil::extractDoubleValue(getValue(name), defaultValue);
}

String CValueList::getStringValue(String const& name, String const& defaultValue) const {
    String value = getStringValue(name);
    return value->isNull() ? defaultValue : value;
}

String CValueList::getStringValue(String const& name) const {
    P<IBase> value = getValue(name);
    return String(tryCast<IString>(value.get()));
}

P<IURI> CValueList::getURIValue(String const& name, IURI* defaultValue) const {
    P<IBase> value = getValue(name);
    if (IURI* uri = tryCast<IURI>(value.get())) return P<IURI>(uri);
    return P<IURI>(defaultValue);
}

bool CValueList::setValue(String const& name, IBase* value) {
    String key = makeKey(name);
    if (Entry* entry = m_table.find(key)) {
        // Held until the entry has the new value: the old one may run code as it goes.
        P<IBase> old = entry->value;
        entry->value = value;
        return false;
    }
    m_table.set(key, Entry{name, P<IBase>(value)});
    return true;
}

bool CValueList::setIntValue(String const& name, int value) {
    P<CInt> box = newObj<CInt>(value);
    return setValue(name, cast<IBase>(box.get()));
}

bool CValueList::setInt64Value(String const& name, long long value) {
    P<CInt64> box = newObj<CInt64>(value);
    return setValue(name, cast<IBase>(box.get()));
}

bool CValueList::setBoolValue(String const& name, bool value) {
    P<CBool> box = newObj<CBool>(value);
    return setValue(name, cast<IBase>(box.get()));
}

bool CValueList::setDoubleValue(String const& name, double value) {
    P<CDouble> box = newObj<CDouble>(value);
    return setValue(name, cast<IBase>(box.get()));
}

bool CValueList::setFloatValue(String const& name, float value) {
    P<CFloat> box = newObj<CFloat>(value);
    return setValue(name, cast<IBase>(box.get()));
}

// String objects never change, so the list may hold the caller's object.
bool CValueList::setStringValue(String const& name, String const& value) {
    IBase const* object = value.get();
    return setValue(name, const_cast<IBase*>(object));
}

bool CValueList::removeValue(String const& name) {
    return m_table.remove(makeKey(name));
}

void CValueList::removeAllValues() {
    m_table.removeAll();
}

PT<IConstEnum> CValueList::getValueNameEnum() const {
    return newObj<CNameEnum>(this);
}

PT<IValueList> CValueList::clone() const {
    return newObj<CValueList>(*this);
}

IValueList& CValueList::operator=(IValueList const& source) {
    if (static_cast<IBase const*>(&source) == static_cast<IBase const*>(this)) return *this;
    removeAllValues();
    m_caseSensitive = source.isCaseSensitive();
    P<IConstEnum> names = source.getValueNameEnum();
    while (names->hasMore()) {
        String name(tryCast<IString>(names->nextConst().get()));
        setValue(name, source.getValue(name));
    }
    return *this;
}

CValueList& CValueList::operator=(CValueList const& source) {
    static_cast<IValueList&>(*this) = static_cast<IValueList const&>(source);
    return *this;
}

} // namespace zuvo
