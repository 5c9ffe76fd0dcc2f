#include "slv/print/GraphicButtonSwap.h"

#include "slv/print/Printout.h"

namespace slv {

CGraphicButtonSwap::CGraphicButtonSwap() = default;

// The second place goes first, then the first, then the button.
CGraphicButtonSwap::~CGraphicButtonSwap() {
    m_item2 = nullptr;
    m_item1 = nullptr;
}

// The new item is held before the old one is released.
void CGraphicButtonSwap::SetItem1(CPrintoutItem* item) {
    zuvo::P<CPrintoutItem> held(item);
    m_item1 = held;
}

void CGraphicButtonSwap::SetItem2(CPrintoutItem* item) {
    zuvo::P<CPrintoutItem> held(item);
    m_item2 = held;
}

zuvo::P<CPrintoutItem> CGraphicButtonSwap::GetItem1() const {
    return m_item1;
}

zuvo::P<CPrintoutItem> CGraphicButtonSwap::GetItem2() const {
    return m_item2;
}

} // namespace slv
