/*
 * Defines the table that ties the colour attribute names of a cell view to the colours they set.
 */
#include "zuvo/gui/CellView.h"

namespace zuvo {
namespace gui {

// Names are in lower case. Rows that cover two colours stand before the rows for one of them, so a
// reader applying the rows in order lets "evenbackcolor" override "backcolor" for even rows. The
// array must not have more rows than its declared count; with fewer, the rest would be zero rows.
SCellViewColorAttribute const CellViewColorAttributes[CellViewColorAttributeCount] = {
    {"backcolor", ICellView::ColorEvenBack | ICellView::ColorOddBack},
    {"textcolor", ICellView::ColorEvenText | ICellView::ColorOddText},
    {"selbackcolor", ICellView::ColorSelEvenBack | ICellView::ColorSelOddBack},
    {"seltextcolor", ICellView::ColorSelEvenText | ICellView::ColorSelOddText},
    {"linehighlightcolor", ICellView::ColorLineHighlight},
    {"evenbackcolor", ICellView::ColorEvenBack},
    {"oddbackcolor", ICellView::ColorOddBack},
    {"eventextcolor", ICellView::ColorEvenText},
    {"oddtextcolor", ICellView::ColorOddText},
    {"selevenbackcolor", ICellView::ColorSelEvenBack},
    {"seloddbackcolor", ICellView::ColorSelOddBack},
    {"seleventextcolor", ICellView::ColorSelEvenText},
    {"seloddtextcolor", ICellView::ColorSelOddText},
    {"vlinescolor", ICellView::ColorVertLines},
    {"hlinescolor", ICellView::ColorHorzLines},
    {"headerbackcolor", ICellView::ColorHeaderBack},
    {"headertextcolor", ICellView::ColorHeaderText},
    {"headerborderlightcolor", ICellView::ColorHeaderBorderLight},
    {"headerborderdarkcolor", ICellView::ColorHeaderBorderDark},
    {"headersortlightcolor", ICellView::ColorHeaderSortLight},
    {"headersortdarkcolor", ICellView::ColorHeaderSortDark},
};

} // namespace gui
} // namespace zuvo
