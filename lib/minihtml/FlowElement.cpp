#include "minihtml/FlowElement.h"

namespace minihtml {

CFlowElement::CFlowElement() : x(0), y(0), skipped(false) {}

CFlowElement::~CFlowElement() {
    releaseChain(next);
}

bool CFlowElement::updateMouseCursor(zuvo::gui::IWindow*, int, int) {
    return false;
}

void CFlowElement::handleMouseClick(int, int, int) {}

void CFlowElement::paint(zuvo::gui::IDraw&) {}

void CFlowElement::setNextElement(CFlowElement* element) {
    zuvo::P<CFlowElement> keep(element);
    next = keep;
}

void CFlowElement::releaseChain(zuvo::P<CFlowElement>& first) {
    zuvo::P<CFlowElement> rest = first;
    first = nullptr;
    // Each element whose last reference is ours gives up its successor before
    // it goes, so no destructor reaches further than one element.
    while (rest && rest->getRefCount() == 1) {
        zuvo::P<CFlowElement> after = rest->next;
        rest->next = nullptr;
        rest = after;
    }
}

} // namespace minihtml
