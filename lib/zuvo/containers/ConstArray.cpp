#include "zuvo/containers/ConstArray.h"

#include "zuvo/containers/ArrayOps.h"
#include "zuvo/core/Errors.h"

namespace zuvo {

namespace {

typedef arrayops::TOps<PC<IBase> > ConstObjectOps;

} // namespace

// ---------------------------------------------------------------- enumeration

CConstArray::CConstEnum::CConstEnum(Storage const* storage) : m_storage(storage), m_position(0) {}

CConstArray::CConstEnum::~CConstEnum() {}

bool CConstArray::CConstEnum::hasMore() const {
    return m_position < m_storage->getCount();
}

int CConstArray::CConstEnum::getElementCount() const {
    return m_storage->getCount();
}

PCT<IBase> CConstArray::CConstEnum::nextConst() {
    if (m_position >= m_storage->getCount()) throw CEndOfEnumError(cast<IBase>(this), nullptr);
    PCT<IBase> element(m_storage->getData()[m_position].get());
    m_position += 1;
    return element;
}

void CConstArray::CConstEnum::reset() {
    m_position = 0;
}

// ---------------------------------------------------------------- construction

CConstArray::CConstArray() : m_storage(newObj<Storage>()) {}

CConstArray::CConstArray(CConstArray const& other)
    : IBase(), IConstBucket(), IConstArray(), CObject(other), m_storage(newObj<Storage>()) {
    addAll(static_cast<IConstArray const&>(other));
}

CConstArray::CConstArray(IConstArray const& other) : m_storage(newObj<Storage>()) {
    addAll(other);
}

CConstArray::CConstArray(IArray const& other) : m_storage(newObj<Storage>()) {
    addAll(other);
}

CConstArray::CConstArray(IConstEnum& elements) : m_storage(newObj<Storage>()) {
    addAll(elements);
}

CConstArray::~CConstArray() {}

// ---------------------------------------------------------------- adding

void CConstArray::add(IBase const* object) {
    ConstObjectOps::add(*m_storage, object);
}

void CConstArray::addAll(IConstEnum& elements) {
    ConstObjectOps::addAllEnum(*m_storage, elements, [](IConstEnum& e) { return e.nextConst(); });
}

void CConstArray::addAll(IConstArray const& other) {
    ConstObjectOps::addAllGet(*m_storage, other.getSize(), [&other](int k) { return other.getAt(k); });
}

void CConstArray::addAll(IArray const& other) {
    ConstObjectOps::addAllGet(*m_storage, other.getSize(),
                              [&other](int k) { return static_cast<IBase const*>(other.getAt(k)); });
}

void CConstArray::insertAt(int index, IBase const* object) {
    ConstObjectOps::insertAt(*m_storage, index, object);
}

void CConstArray::insertAllAt(int index, IConstArray const& other) {
    if (static_cast<IBase const*>(&other) == static_cast<IBase const*>(this)) {
        // The array into itself: its elements as they were before the call.
        TSimpleArray<PC<IBase> > before(m_storage->array);
        ConstObjectOps::insertAllGet(*m_storage, index, before.count,
                                     [&before](int k) { return before.data[k].get(); });
        return;
    }
    ConstObjectOps::insertAllGet(*m_storage, index, other.getSize(), [&other](int k) { return other.getAt(k); });
}

void CConstArray::insertAllAt(int index, IArray const& other) {
    ConstObjectOps::insertAllGet(*m_storage, index, other.getSize(),
                                 [&other](int k) { return static_cast<IBase const*>(other.getAt(k)); });
}

void CConstArray::insertAllAt(int index, IConstEnum& elements) {
    ConstObjectOps::insertAllEnum(*m_storage, index, elements, [](IConstEnum& e) { return e.nextConst(); });
}

void CConstArray::insertBefore(IBase const* before, IBase const* object) {
    ConstObjectOps::insertAt(*m_storage, find(before), object);
}

void CConstArray::insertAllBefore(IBase const* before, IConstArray const& other) {
    insertAllAt(find(before), other);
}

void CConstArray::insertAllBefore(IBase const* before, IArray const& other) {
    insertAllAt(find(before), other);
}

void CConstArray::insertAllBefore(IBase const* before, IConstEnum& elements) {
    insertAllAt(find(before), elements);
}

// ---------------------------------------------------------------- removing

void CConstArray::removeAt(int index) {
    ConstObjectOps::removeAt(*m_storage, index);
}

bool CConstArray::remove(IBase const* object) {
    PC<IBase> keep(object);
    int index = ConstObjectOps::findFrom(*m_storage, 0, object);
    if (index == -1) return false;
    ConstObjectOps::removeAt(*m_storage, index);
    return true;
}

void CConstArray::removeAll() {
    ConstObjectOps::removeAll(*m_storage);
}

void CConstArray::removeAll(IConstEnum& elements) {
    while (elements.hasMore()) {
        PC<IBase> element = elements.nextConst();
        remove(element);
    }
}

void CConstArray::removeAll(IArray const& other) {
    for (int i = other.getSize() - 1; i >= 0; --i) remove(other[i]);
}

void CConstArray::removeAll(IConstArray const& other) {
    for (int i = other.getSize() - 1; i >= 0; --i) remove(other[i]);
}

void CConstArray::clear() {
    ConstObjectOps::removeAll(*m_storage);
}

// ---------------------------------------------------------------- moving and searching

void CConstArray::moveTo(int to, int from) {
    ConstObjectOps::moveTo(*m_storage, to, from);
}

void CConstArray::moveTo(int to, IBase const* object) {
    PC<IBase> keep(object);
    int from = ConstObjectOps::findFrom(*m_storage, 0, object);
    if (from == -1) {
        ConstObjectOps::insertAt(*m_storage, to, object);
        return;
    }
    if (to == -1) to = m_storage->getCount();
    ConstObjectOps::moveTo(*m_storage, to, from);
}

int CConstArray::find(IBase const* object) const {
    return ConstObjectOps::findFrom(*m_storage, 0, object);
}

int CConstArray::findFrom(int start, IBase const* object) const {
    return ConstObjectOps::findFrom(*m_storage, start, object);
}

bool CConstArray::contains(IBase const* object) const {
    return find(object) != -1;
}

// ---------------------------------------------------------------- size and access

void CConstArray::setSize(int size) {
    ConstObjectOps::setSize(*m_storage, size);
}

int CConstArray::getSize() const {
    return m_storage->getCount();
}

int CConstArray::getElementCount() const {
    return m_storage->getCount();
}

IBase const* CConstArray::getAt(int index) const {
    return ConstObjectOps::at(*m_storage, index).get();
}

void CConstArray::setAt(int index, IBase const* object) {
    ConstObjectOps::at(*m_storage, index) = object;
}

IBase const* CConstArray::operator[](int index) const {
    return ConstObjectOps::at(*m_storage, index).get();
}

bool CConstArray::isEmpty() const {
    return m_storage->getCount() == 0;
}

void CConstArray::compact() {
    ConstObjectOps::compact(*m_storage);
}

PT<IConstEnum> CConstArray::getConstElementEnum() const {
    return newObj<CConstEnum>(m_storage.get());
}

// ---------------------------------------------------------------- sorting

void CConstArray::sort(bool ascending) {
    if (!ascending) {
        sortDescending();
        return;
    }
    heapSort<PC<IBase>, &CConstArray::sortCompareFunc>(m_storage->getData(), m_storage->getCount(), nullptr);
}

void CConstArray::sort(CompareFunc compare, void* data) {
    if (!compare) throw CInvalidArgError(String("compare"), String("sort"), cast<IBase>(this), nullptr);
    CustomSortData sortData = {compare, data};
    sortCustomFunc(&sortData);
}

void CConstArray::sortDescending() {
    heapSort<PC<IBase>, &CConstArray::descendingSortCompareFunc>(m_storage->getData(), m_storage->getCount(),
                                                                  nullptr);
}

void CConstArray::sortCustomFunc(CustomSortData* sortData) {
    heapSort<PC<IBase>, &CConstArray::customSortCompareFunc>(m_storage->getData(), m_storage->getCount(),
                                                              sortData);
}

int CConstArray::sortCompareFunc(PC<IBase>& a, PC<IBase>& b, void*) {
    if (a.isNull()) return b.isNull() ? 0 : -1;
    if (b.isNull()) return 1;
    return cast<IComparable>(a.get())->compareObject(*b);
}

int CConstArray::descendingSortCompareFunc(PC<IBase>& a, PC<IBase>& b, void*) {
    if (a.isNull()) return b.isNull() ? 0 : 1;
    if (b.isNull()) return -1;
    int result = cast<IComparable>(a.get())->compareObject(*b);
    return result > 0 ? -1 : (result < 0 ? 1 : 0);
}

int CConstArray::customSortCompareFunc(PC<IBase>& a, PC<IBase>& b, void* data) {
    CustomSortData* sortData = static_cast<CustomSortData*>(data);
    return sortData->compare(a, b, sortData->data);
}

} // namespace zuvo
