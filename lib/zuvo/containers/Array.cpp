#include "zuvo/containers/Array.h"

#include "zuvo/containers/ArrayOps.h"
#include "zuvo/core/Errors.h"

namespace zuvo {

namespace {

typedef arrayops::TOps<P<IBase> > ObjectOps;

bool isSameObject(IBase const* a, IBase const* b) {
    return a == b;
}

} // namespace

// ---------------------------------------------------------------- enumerations

CArray::CEnum::CEnum(Storage const* storage, bool reverse)
    : m_storage(storage), m_position(0), m_reverse(reverse) {
    if (reverse) m_position = storage->getCount() - 1;
}

CArray::CEnum::~CEnum() {}

bool CArray::CEnum::hasMore() const {
    return m_position >= 0 && m_position < m_storage->getCount();
}

int CArray::CEnum::getElementCount() const {
    return m_storage->getCount();
}

PT<IBase> CArray::CEnum::next() {
    // A reversed walk over an array that shrank below its position ends here too.
    if (m_position < 0 || m_position >= m_storage->getCount()) throw CEndOfEnumError(cast<IBase>(this), nullptr);
    PT<IBase> element(m_storage->getData()[m_position].get());
    m_position += m_reverse ? -1 : 1;
    return element;
}

PCT<IBase> CArray::CEnum::nextConst() {
    return next();
}

void CArray::CEnum::reset() {
    m_position = m_reverse ? m_storage->getCount() - 1 : 0;
}

CArray::CConstEnum::CConstEnum(Storage const* storage, bool reverse)
    : m_storage(storage), m_position(0), m_reverse(reverse) {
    if (reverse) m_position = storage->getCount() - 1;
}

CArray::CConstEnum::~CConstEnum() {}

bool CArray::CConstEnum::hasMore() const {
    return m_position >= 0 && m_position < m_storage->getCount();
}

int CArray::CConstEnum::getElementCount() const {
    return m_storage->getCount();
}

PCT<IBase> CArray::CConstEnum::nextConst() {
    if (m_position < 0 || m_position >= m_storage->getCount()) throw CEndOfEnumError(cast<IBase>(this), nullptr);
    PCT<IBase> element(m_storage->getData()[m_position].get());
    m_position += m_reverse ? -1 : 1;
    return element;
}

void CArray::CConstEnum::reset() {
    m_position = m_reverse ? m_storage->getCount() - 1 : 0;
}

// ---------------------------------------------------------------- construction

CArray::CArray() : m_storage(newObj<Storage>()) {}

CArray::CArray(CArray const& other) : IBase(), IBucket(), IArray(), CObject(other), m_storage(newObj<Storage>()) {
    addAll(static_cast<IArray const&>(other));
}

CArray::CArray(IArray const& other) : m_storage(newObj<Storage>()) {
    addAll(other);
}

CArray::CArray(IEnum& elements) : m_storage(newObj<Storage>()) {
    addAll(elements);
}

CArray::~CArray() {}

// ---------------------------------------------------------------- adding

void CArray::add(IBase* object) {
    ObjectOps::add(*m_storage, object);
}

// Reads the size once; an array added to itself ends up twice as long.
void CArray::addAll(IArray const& other) {
    ObjectOps::addAllGet(*m_storage, other.getSize(), [&other](int k) { return other.getAt(k); });
}

void CArray::addAll(IEnum& elements) {
    ObjectOps::addAllEnum(*m_storage, elements, [](IEnum& e) { return e.next(); });
}

void CArray::insertAt(int index, IBase* object) {
    ObjectOps::insertAt(*m_storage, index, object);
}

void CArray::insertAllAt(int index, IArray const& other) {
    if (isSameObject(&other, this)) {
        // The array into itself: its elements as they were before the call.
        TSimpleArray<P<IBase> > before(m_storage->array);
        ObjectOps::insertAllGet(*m_storage, index, before.count, [&before](int k) { return before.data[k].get(); });
        return;
    }
    ObjectOps::insertAllGet(*m_storage, index, other.getSize(), [&other](int k) { return other.getAt(k); });
}

void CArray::insertAllAt(int index, IEnum& elements) {
    ObjectOps::insertAllEnum(*m_storage, index, elements, [](IEnum& e) { return e.next(); });
}

void CArray::insertBefore(IBase const* before, IBase* object) {
    ObjectOps::insertAt(*m_storage, find(before), object);
}

void CArray::insertAllBefore(IBase const* before, IArray const& other) {
    insertAllAt(find(before), other);
}

void CArray::insertAllBefore(IBase const* before, IEnum& elements) {
    insertAllAt(find(before), elements);
}

// ---------------------------------------------------------------- removing

void CArray::removeAt(int index) {
    ObjectOps::removeAt(*m_storage, index);
}

bool CArray::remove(IBase const* object) {
    PC<IBase> keep(object);
    int index = ObjectOps::findFrom(*m_storage, 0, object);
    if (index == -1) return false;
    ObjectOps::removeAt(*m_storage, index);
    return true;
}

void CArray::removeAll() {
    ObjectOps::removeAll(*m_storage);
}

void CArray::removeAll(IArray const& other) {
    for (int i = other.getSize() - 1; i >= 0; --i) remove(other[i]);
}

void CArray::removeAll(IEnum& elements) {
    while (elements.hasMore()) {
        P<IBase> element = elements.next();
        remove(element);
    }
}

void CArray::clear() {
    ObjectOps::removeAll(*m_storage);
}

// ---------------------------------------------------------------- moving and searching

void CArray::moveTo(int to, int from) {
    ObjectOps::moveTo(*m_storage, to, from);
}

void CArray::moveTo(int to, IBase* object) {
    P<IBase> keep(object);
    int from = ObjectOps::findFrom(*m_storage, 0, object);
    if (from == -1) {
        ObjectOps::insertAt(*m_storage, to, object);
        return;
    }
    if (to == -1) to = m_storage->getCount();
    ObjectOps::moveTo(*m_storage, to, from);
}

int CArray::find(IBase const* object) const {
    return ObjectOps::findFrom(*m_storage, 0, object);
}

int CArray::findFrom(int start, IBase const* object) const {
    return ObjectOps::findFrom(*m_storage, start, object);
}

bool CArray::contains(IBase const* object) const {
    return find(object) != -1;
}

// ---------------------------------------------------------------- size and access

void CArray::setSize(int size) {
    ObjectOps::setSize(*m_storage, size);
}

int CArray::getSize() const {
    return m_storage->getCount();
}

int CArray::getElementCount() const {
    return m_storage->getCount();
}

IBase* CArray::getAt(int index) const {
    return ObjectOps::at(*m_storage, index).get();
}

void CArray::setAt(int index, IBase* object) {
    ObjectOps::at(*m_storage, index) = object;
}

IBase* CArray::operator[](int index) const {
    return ObjectOps::at(*m_storage, index).get();
}

bool CArray::isEmpty() const {
    return m_storage->getCount() == 0;
}

void CArray::compact() {
    ObjectOps::compact(*m_storage);
}

PT<IEnum> CArray::getElementEnum() const {
    return newObj<CEnum>(m_storage.get(), false);
}

PT<IConstEnum> CArray::getConstElementEnum() const {
    return newObj<CConstEnum>(m_storage.get(), false);
}

PT<IEnum> CArray::getReverseElementEnum() const {
    return newObj<CEnum>(m_storage.get(), true);
}

PT<IConstEnum> CArray::getReverseConstElementEnum() const {
    return newObj<CConstEnum>(m_storage.get(), true);
}

// ---------------------------------------------------------------- sorting

void CArray::sort(bool ascending) {
    if (!ascending) {
        sortDescending();
        return;
    }
    heapSort<P<IBase>, &CArray::sortCompareFunc>(m_storage->getData(), m_storage->getCount(), nullptr);
}

void CArray::sort(CompareFunc compare, void* data) {
    if (!compare) throw CInvalidArgError(String("compare"), String("sort"), cast<IBase>(this), nullptr);
    CustomSortData sortData = {compare, data};
    sortCustomFunc(&sortData);
}

void CArray::sortDescending() {
    heapSort<P<IBase>, &CArray::descendingSortCompareFunc>(m_storage->getData(), m_storage->getCount(), nullptr);
}

void CArray::sortCustomFunc(CustomSortData* sortData) {
    heapSort<P<IBase>, &CArray::customSortCompareFunc>(m_storage->getData(), m_storage->getCount(), sortData);
}

int CArray::sortCompareFunc(P<IBase>& a, P<IBase>& b, void*) {
    if (a.isNull()) return b.isNull() ? 0 : -1;
    if (b.isNull()) return 1;
    return cast<IComparable>(a.get())->compareObject(*b);
}

int CArray::descendingSortCompareFunc(P<IBase>& a, P<IBase>& b, void*) {
    if (a.isNull()) return b.isNull() ? 0 : 1;
    if (b.isNull()) return -1;
    int result = cast<IComparable>(a.get())->compareObject(*b);
    return result > 0 ? -1 : (result < 0 ? 1 : 0);
}

int CArray::customSortCompareFunc(P<IBase>& a, P<IBase>& b, void* data) {
    CustomSortData* sortData = static_cast<CustomSortData*>(data);
    return sortData->compare(a, b, sortData->data);
}

} // namespace zuvo
