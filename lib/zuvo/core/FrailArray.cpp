#include "zuvo/core/FrailArray.h"

#include "zuvo/core/Errors.h"

namespace zuvo {

// The list is usually a member of its owner: the error names its type only and
// keeps no reference to it.
void CFrailArrayTemplateBase::throwNullListener(char const* method) const {
    throw CInvalidArgError(String("listener"), String(method), nullptr, &typeid(*this));
}

CFrailArrayTemplateBase::~CFrailArrayTemplateBase() {
    // Walks still running on the stack stop after their current listener.
    for (WalkFrame* frame = m_walks; frame; frame = frame->outer) frame->listGone = true;
}

CFrailArrayTemplateBase::CWalkScope::CWalkScope(CFrailArrayTemplateBase const& list) : m_list(list) {
    frame.outer = list.m_walks;
    frame.pending = 0;
    frame.listGone = false;
    list.m_walks = &frame;
}

CFrailArrayTemplateBase::CWalkScope::~CWalkScope() {
    if (!frame.listGone) m_list.m_walks = frame.outer;
}

CFrailArrayTemplateBase::CFrailEnum::CFrailEnum(Storage const* storage)
    : m_storage(storage), m_position(0) {}

CFrailArrayTemplateBase::CFrailEnum::~CFrailEnum() {}

bool CFrailArrayTemplateBase::CFrailEnum::hasMore() const {
    return m_position < m_storage->getCount();
}

int CFrailArrayTemplateBase::CFrailEnum::getElementCount() const {
    return m_storage->getCount();
}

PFrail<IBase> CFrailArrayTemplateBase::CFrailEnum::nextFrail() {
    if (m_position >= m_storage->getCount()) throw CEndOfEnumError(cast<IBase>(this), nullptr);
    PFrail<IBase> entry = (*m_storage)[m_position];
    ++m_position;
    return entry;
}

void CFrailArrayTemplateBase::CFrailEnum::reset() {
    m_position = 0;
}

} // namespace zuvo
