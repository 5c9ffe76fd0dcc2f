/*
 * Places all items of a client on top of one another by handing each the same size and combining
 * their answers. The client's list is read afresh in each step, so no record per item is kept; the
 * only state of a pass is m_currentLayoutSize. setCurrentLayoutSize must therefore run before
 * layoutFinish, which measures the free room against that size. Size limits of single items come
 * in through validateSize, which looks for one size that suits them together.
 */
#include "zuvo/gui/layout/LayerLayout.h"

namespace zuvo {
namespace gui {

CLayerLayout::CLayerLayout() : m_client(nullptr) {}

void CLayerLayout::setClient(ILayoutClient* client) {
    m_client = client;
}

PCT<ILayoutClient> CLayerLayout::getClient() const {
    return PCT<ILayoutClient>(m_client);
}

PT<ILayoutClient> CLayerLayout::getClient() {
    return PT<ILayoutClient>(m_client);
}

void CLayerLayout::doLayout(CRect const& rect) {
    layoutBegin();
    // Both axes are fixed from the start, so the loop below only has to let the items settle their
    // own contents.
    setCurrentLayoutSize(CLayoutSize(rect.width, rect.height, true, true));
    while (layoutContinue(false)) {
    }
    layoutFinish(CPoint(rect.x, rect.y));
}

void CLayerLayout::layoutBegin() {
    m_currentLayoutSize.widthFinal = false;
    m_currentLayoutSize.heightFinal = false;
    for (int i = 0; i < m_client->getLayoutItemCount(); ++i) m_client->getLayoutItem(i)->layoutBegin();
}

void CLayerLayout::setCurrentLayoutSize(CLayoutSize const& size) {
    for (int i = 0; i < m_client->getLayoutItemCount(); ++i) m_client->getLayoutItem(i)->setCurrentLayoutSize(size);
    m_currentLayoutSize = size;
}

CLayoutSize CLayerLayout::getCurrentLayoutSize() const {
    return m_currentLayoutSize;
}

bool CLayerLayout::layoutContinue(bool force) {
    bool again = false;
    for (int i = 0; i < m_client->getLayoutItemCount(); ++i) {
        // The loop does not stop at the first true: each item gets its turn in the same round, and
        // one unsettled item is enough to ask for another.
        if (m_client->getLayoutItem(i)->layoutContinue(force)) again = true;
    }
    return again;
}

void CLayerLayout::layoutAbort() {
    m_currentLayoutSize.widthFinal = false;
    m_currentLayoutSize.heightFinal = false;
}

void CLayerLayout::layoutFinish(CPoint const& origin) {
    for (int i = 0; i < m_client->getLayoutItemCount(); ++i) {
        P<ILayoutItem> item = m_client->getLayoutItem(i);
        double horzAlign = 0.0;
        double vertAlign = 0.0;
        P<ILayoutParams> params = item->getLayoutParams();
        if (params) {
            horzAlign = params->getHorzAlign();
            vertAlign = params->getVertAlign();
        }
        CSize proposal = m_currentLayoutSize.getSize();
        if (item->needsValidateSize()) item->validateSize(proposal);
        // The item's share of the free room goes before it. In a layer 200 wide, an item that
        // accepts 120 with align 0.5 starts at 40. The cast cuts toward zero.
        int x = origin.x + static_cast<int>(static_cast<double>(m_currentLayoutSize.width - proposal.width) * horzAlign);
        int y = origin.y + static_cast<int>(static_cast<double>(m_currentLayoutSize.height - proposal.height) * vertAlign);
        item->layoutFinish(CPoint(x, y));
        item->bringToFront();
    }
}

// The axes are taken separately, so the result may match no single item: 80 by 20 and 50 by 40
// give 80 by 40.
CLayoutSize CLayerLayout::layoutGetDesiredSize(int sizeType) const {
    CLayoutSize result;
    for (int i = 0; i < m_client->getLayoutItemCount(); ++i) {
        CLayoutSize size = m_client->getLayoutItem(i)->layoutGetDesiredSize(sizeType);
        if (size.width > result.width) result.width = size.width;
        if (size.height > result.height) result.height = size.height;
        if (!size.widthFinal) result.widthFinal = false;
        if (!size.heightFinal) result.heightFinal = false;
    }
    return result;
}

bool CLayerLayout::needsValidateSize() const {
    for (int i = 0; i < m_client->getLayoutItemCount(); ++i) {
        if (m_client->getLayoutItem(i)->needsValidateSize()) return true;
    }
    return false;
}

void CLayerLayout::validateSize(CSize& size) const {
    CSize proposal = size;
    CLayoutSize minimum = layoutGetDesiredSize(0);
    int count = m_client->getLayoutItemCount();
    // Three items allow 30 restarts; none or one allows 10.
    int maxRestarts = count * 10 > 10 ? count * 10 : 10;
    int restarts = 0;
    for (int i = 0; i < m_client->getLayoutItemCount();) {
        PCT<ILayoutItem> item = m_client->getLayoutItem(i);
        if (!item->needsValidateSize()) {
            ++i;
            continue;
        }
        CSize adjusted = proposal;
        item->validateSize(adjusted);
        // The test looks at the proposal before the change. With a minimum width of 50, a change
        // from 60 to 40 is still taken, but later changes are then ignored.
        if (adjusted != proposal && proposal.width >= minimum.width && proposal.height >= minimum.height) {
            proposal = adjusted;
            if (++restarts >= maxRestarts) break;
            // Items already asked must see the new size too. If the first accepts multiples of 10
            // and the second multiples of 15, both rounding down, 100 becomes 90 at the second,
            // and the next round leaves 90 alone.
            i = 0;
            continue;
        }
        ++i;
    }
    size = proposal;
}

} // namespace gui
} // namespace zuvo
