// The print page's on-canvas button between two item places of a printout
// sheet; a click exchanges the designs printed in the two places.
#ifndef SLV_PRINT_GRAPHICBUTTONSWAP_H
#define SLV_PRINT_GRAPHICBUTTONSWAP_H

#include "graphics/view/ButtonDocument.h"
#include "zuvo/core/Object.h"

namespace slv {

class CPrintoutItem;

class CGraphicButtonSwap : public graphics::components::CGraphicButtonDocument {
public:
    CGraphicButtonSwap();
    ~CGraphicButtonSwap() override;

    // Null allowed; setting the held item keeps it.
    void SetItem1(CPrintoutItem* item);
    void SetItem2(CPrintoutItem* item);
    // Null when none is held.
    zuvo::P<CPrintoutItem> GetItem1() const;
    zuvo::P<CPrintoutItem> GetItem2() const;

private:
    zuvo::P<CPrintoutItem> m_item1;
    zuvo::P<CPrintoutItem> m_item2;
};

} // namespace slv

#endif
