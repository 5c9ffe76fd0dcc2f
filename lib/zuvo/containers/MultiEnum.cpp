#include "zuvo/containers/MultiEnum.h"

#include "zuvo/core/Errors.h"
#include "zuvo/values/StringLocalizer.h"

namespace zuvo {

namespace {

String lockedReason(char const* key, wchar_t const* defaultText) {
    return IStringLocalizer::getGlobalInstance()->getLocalString(String(key), String(defaultText));
}

int addCount(int total, int count) {
    if (total == -1 || count == -1) return -1;
    return total + count;
}

} // namespace

// ---------------------------------------------------------------- CMultiEnum

CMultiEnum::CMultiEnum() : m_subEnums(newObj<CArray>()), m_index(0), m_elementCount(0), m_locked(false) {}

CMultiEnum::~CMultiEnum() {
    m_current = nullptr;
    m_subEnums = nullptr;
}

void CMultiEnum::addSubEnum(IEnum* subEnum) {
    if (m_locked) {
        throw CInvalidObjectStateError(
            lockedReason("zuvo.CMultiEnum.addLocked",
                         L"No more sub enums can be added to a multi enum after one of its IEnum methods "
                         L"has been called."),
            cast<IBase>(this), nullptr);
    }
    if (!subEnum) throw CInvalidArgError(String("subEnum"), String("addSubEnum"), cast<IBase>(this), nullptr);
    m_subEnums->add(subEnum);
    m_elementCount = addCount(m_elementCount, subEnum->getElementCount());
}

void CMultiEnum::goToNextElement() const {
    if (m_current) {
        if (m_current->hasMore()) return;
        m_current = nullptr;
        m_index += 1;
    }
    while (!m_current) {
        if (m_index >= m_subEnums->getSize()) return;
        m_current = cast<IEnum>(m_subEnums->getAt(m_index));
        if (!m_current->hasMore()) {
            m_current = nullptr;
            m_index += 1;
        }
    }
}

bool CMultiEnum::hasMore() const {
    m_locked = true;
    goToNextElement();
    return !m_current.isNull();
}

int CMultiEnum::getElementCount() const {
    m_locked = true;
    return m_elementCount;
}

PT<IBase> CMultiEnum::next() {
    m_locked = true;
    goToNextElement();
    if (!m_current) throw CEndOfEnumError(cast<IBase>(this), nullptr);
    return m_current->next();
}

PCT<IBase> CMultiEnum::nextConst() {
    return next();
}

void CMultiEnum::reset() {
    m_locked = true;
    m_index = 0;
    m_current = nullptr;
}

// ---------------------------------------------------------------- CConstMultiEnum

CConstMultiEnum::CConstMultiEnum()
    : m_subEnums(newObj<CArray>()), m_index(0), m_elementCount(0), m_locked(false) {}

CConstMultiEnum::~CConstMultiEnum() {
    m_current = nullptr;
    m_subEnums = nullptr;
}

void CConstMultiEnum::addSubEnum(IConstEnum* subEnum) {
    if (m_locked) {
        throw CInvalidObjectStateError(
            lockedReason("zuvo.CConstMultiEnum.addLocked",
                         L"No more sub enums can be added to a multi enum after one of its IConstEnum methods "
                         L"has been called."),
            cast<IBase>(this), nullptr);
    }
    if (!subEnum) throw CInvalidArgError(String("subEnum"), String("addSubEnum"), cast<IBase>(this), nullptr);
    m_subEnums->add(subEnum);
    m_elementCount = addCount(m_elementCount, subEnum->getElementCount());
}

void CConstMultiEnum::goToNextElement() const {
    if (m_current) {
        if (m_current->hasMore()) return;
        m_current = nullptr;
        m_index += 1;
    }
    while (!m_current) {
        if (m_index >= m_subEnums->getSize()) return;
        m_current = cast<IConstEnum>(m_subEnums->getAt(m_index));
        if (!m_current->hasMore()) {
            m_current = nullptr;
            m_index += 1;
        }
    }
}

bool CConstMultiEnum::hasMore() const {
    m_locked = true;
    goToNextElement();
    return !m_current.isNull();
}

int CConstMultiEnum::getElementCount() const {
    m_locked = true;
    return m_elementCount;
}

PCT<IBase> CConstMultiEnum::nextConst() {
    m_locked = true;
    goToNextElement();
    if (!m_current) throw CEndOfEnumError(cast<IBase>(this), nullptr);
    return m_current->nextConst();
}

void CConstMultiEnum::reset() {
    m_locked = true;
    m_index = 0;
    m_current = nullptr;
}

} // namespace zuvo
