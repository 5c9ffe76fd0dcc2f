#include "minihtml/FlowElement.h"

namespace minihtml {

CFlowElement::CFlowElement() : skipped(false), x(0), y(0) {}

CFlowElement::~CFlowElement() {
    // Unlinks the rest of the chain one element at a time, so a long chain
    // does not release itself recursively.
    zuvo::P<CFlowElement> rest = next;
    next = nullptr;
    while (rest && rest->getRefCount() == 1) {
        zuvo::P<CFlowElement> after = rest->next;
        rest->next = nullptr;
        rest = after;
    }
}

} // namespace minihtml
