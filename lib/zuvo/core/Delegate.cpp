#include "zuvo/core/Delegate.h"

#include <cassert>

#include "zuvo/core/Errors.h"

namespace zuvo {

void CDelegateBase::throwEmptyDelegate() {
    throw CInvalidObjectStateError(String("the delegate has no target object or no method"), nullptr,
                                   &typeid(CDelegateBase));
}

CDelegateGroupBase::CDelegateGroupBase() : m_first(nullptr), m_calls(nullptr) {}

CDelegateGroupBase::~CDelegateGroupBase() {
    // Calls still running on the stack stop after their current delegate.
    for (CallFrame* frame = m_calls; frame; frame = frame->outer) frame->groupGone = true;
    m_calls = nullptr;
    while (m_first) {
        BaseElement* element = m_first;
        m_first = element->next;
        delete element;
    }
}

CDelegateGroupBase::BaseElement* CDelegateGroupBase::addElement() {
    BaseElement* element = new BaseElement();
    element->next = m_first;
    m_first = element;
    return element;
}

void CDelegateGroupBase::unlink(BaseElement* previous, BaseElement* element) {
    if (m_calls) {
        // A walk may stand on the element or hold its link: it only gives back
        // its target now and goes when the outermost call ends.
        element->removed = true;
        element->holder = PFrail<IBase>(nullptr, false);
        return;
    }
    if (previous) {
        assert(previous->next == element);
        previous->next = element->next;
    } else {
        assert(m_first == element);
        m_first = element->next;
    }
    element->holder = PFrail<IBase>(nullptr, false);
    element->method = SDelegateMethod();
    element->target = nullptr;
    element->next = nullptr;
    delete element;
}

void CDelegateGroupBase::removeElement(BaseElement* previous, BaseElement* element) {
    if (!element || element->removed) return;
    unlink(previous, element);
}

bool CDelegateGroupBase::remove(IBase const* object, void* method) {
    BaseElement* previous = nullptr;
    for (BaseElement* element = m_first; element; previous = element, element = element->next) {
        if (element->removed) continue;
        if (element->holder.get() != object) continue;
        if (method && element->method.getId() != method) continue;
        unlink(previous, element);
        return true;
    }
    return false;
}

bool CDelegateGroupBase::isEmpty() const {
    return getElementCount() == 0;
}

int CDelegateGroupBase::getElementCount() const {
    int count = 0;
    for (BaseElement* element = m_first; element; element = element->next) {
        if (!element->removed) ++count;
    }
    return count;
}

void CDelegateGroupBase::purgeRemoved() {
    BaseElement* previous = nullptr;
    BaseElement* element = m_first;
    while (element) {
        BaseElement* next = element->next;
        if (element->removed) {
            if (previous) {
                previous->next = next;
            } else {
                m_first = next;
            }
            delete element;
        } else {
            previous = element;
        }
        element = next;
    }
}

CDelegateGroupBase::CCallScope::CCallScope(CDelegateGroupBase& group) : m_group(group) {
    m_frame.outer = group.m_calls;
    m_frame.groupGone = false;
    group.m_calls = &m_frame;
}

CDelegateGroupBase::CCallScope::~CCallScope() {
    if (m_frame.groupGone) return;
    m_group.m_calls = m_frame.outer;
    if (!m_group.m_calls) m_group.purgeRemoved();
}

} // namespace zuvo
