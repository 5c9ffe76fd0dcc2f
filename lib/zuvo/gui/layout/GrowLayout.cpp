#include "zuvo/gui/layout/GrowLayout.h"

#include <cstdint>

#include "zuvo/containers/ArrayOps.h"

namespace zuvo {
namespace gui {

namespace {

typedef arrayops::TOps<P<IGrowLayoutSizeLink> > LinkOps;

// Sums wrap like the processor's adds: maxima of -1 or huge ones are added as
// they come, without undefined overflow.
int32_t addWrapping(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t& extent(CLayoutSize& size, bool width) {
    return width ? size.width : size.height;
}

bool& finalFlag(CLayoutSize& size, bool width) {
    return width ? size.widthFinal : size.heightFinal;
}

// (room - extent) * align, truncated toward zero.
int32_t alignOffset(int32_t room, int32_t size, double align) {
    double free = static_cast<double>(static_cast<int64_t>(room) - static_cast<int64_t>(size));
    return static_cast<int32_t>(free * align);
}

} // namespace

// ---------------------------------------------------------------- size links

CGrowLayoutSizeLink::CGrowLayoutSizeLink(ILayoutItem* partner, int linkFields, int sizeTypes, bool strong)
    : m_partner(partner, strong), m_linkFields(linkFields), m_sizeTypes(sizeTypes) {}

int CGrowLayoutSizeLink::getSizeTypes() const {
    return m_sizeTypes;
}

int CGrowLayoutSizeLink::getLinkFields() const {
    return m_linkFields;
}

PT<ILayoutItem> CGrowLayoutSizeLink::getPartnerItem() const {
    return PT<ILayoutItem>(m_partner.get());
}

// ---------------------------------------------------------------- parameters

CGrowLayoutParams::CGrowLayoutParams(double horzGrow, double vertGrow, double horzAlign, double vertAlign)
    : m_horzAlign(horzAlign), m_vertAlign(vertAlign), m_horzGrow(horzGrow), m_vertGrow(vertGrow), m_sizeLinks(10) {}

CGrowLayoutParams::CGrowLayoutParams(ILayoutParams const& other)
    : m_horzAlign(other.getHorzAlign()),
      m_vertAlign(other.getVertAlign()),
      m_horzGrow(0.0),
      m_vertGrow(0.0),
      m_sizeLinks(10) {}

CGrowLayoutParams::CGrowLayoutParams(IGrowLayoutParams const& other)
    : m_horzAlign(other.getHorzAlign()),
      m_vertAlign(other.getVertAlign()),
      m_horzGrow(other.getHorzGrow()),
      m_vertGrow(other.getVertGrow()),
      m_sizeLinks(10) {}

CGrowLayoutParams::CGrowLayoutParams(CGrowLayoutParams const& other)
    : IBase(),
      ILayoutParams(),
      IGrowLayoutParams(),
      CObject(other),
      m_horzAlign(other.m_horzAlign),
      m_vertAlign(other.m_vertAlign),
      m_horzGrow(other.m_horzGrow),
      m_vertGrow(other.m_vertGrow),
      m_sizeLinks(10) {}

void CGrowLayoutParams::setHorzAlign(double align) {
    m_horzAlign = align;
}

double CGrowLayoutParams::getHorzAlign() const {
    return m_horzAlign;
}

void CGrowLayoutParams::setVertAlign(double align) {
    m_vertAlign = align;
}

double CGrowLayoutParams::getVertAlign() const {
    return m_vertAlign;
}

void CGrowLayoutParams::setAligns(double horz, double vert) {
    m_horzAlign = horz;
    m_vertAlign = vert;
}

void CGrowLayoutParams::setHorzGrow(double grow) {
    m_horzGrow = grow;
}

double CGrowLayoutParams::getHorzGrow() const {
    return m_horzGrow;
}

void CGrowLayoutParams::setVertGrow(double grow) {
    m_vertGrow = grow;
}

double CGrowLayoutParams::getVertGrow() const {
    return m_vertGrow;
}

void CGrowLayoutParams::setGrows(double horz, double vert) {
    m_horzGrow = horz;
    m_vertGrow = vert;
}

void CGrowLayoutParams::addSizeLink(IGrowLayoutSizeLink* link) {
    LinkOps::add(m_sizeLinks, link);
}

bool CGrowLayoutParams::removeSizeLink(IGrowLayoutSizeLink* link) {
    int index = LinkOps::findFrom(m_sizeLinks, 0, link);
    if (index < 0) return false;
    P<IGrowLayoutSizeLink> keep(link);
    LinkOps::removeAt(m_sizeLinks, index);
    return true;
}

void CGrowLayoutParams::removeSizeLinksWithItem(ILayoutItem* item) {
    for (int i = m_sizeLinks.getCount() - 1; i >= 0; --i) {
        if (i >= m_sizeLinks.getCount()) continue;
        P<ILayoutItem> partner = m_sizeLinks[i]->getPartnerItem();
        if (partner.get() == item) LinkOps::removeAt(m_sizeLinks, i);
    }
}

void CGrowLayoutParams::removeAllSizeLinks() {
    TCleaningSimpleArray<P<IGrowLayoutSizeLink> > old(m_sizeLinks);
    LinkOps::removeAll(m_sizeLinks);
}

int CGrowLayoutParams::getSizeLinkCount() const {
    return m_sizeLinks.getCount();
}

PT<IGrowLayoutSizeLink> CGrowLayoutParams::getSizeLink(int index) {
    return PT<IGrowLayoutSizeLink>(LinkOps::at(m_sizeLinks, index).get());
}

PCT<IGrowLayoutSizeLink> CGrowLayoutParams::getSizeLink(int index) const {
    return PCT<IGrowLayoutSizeLink>(LinkOps::at(m_sizeLinks, index).get());
}

// ---------------------------------------------------------------- the layout

CGrowLayout::SLayoutData::SLayoutData()
    : size(0, 0, false, false),
      minSize(0, 0, false, false),
      needsValidate(false),
      base(0),
      horzGrow(0.0),
      vertGrow(0.0),
      growAlong(0.0),
      alignAcross(0.0),
      widthSettled(false),
      heightSettled(false) {}

CGrowLayout::CGrowLayout(int orientation)
    : m_orientation(orientation),
      m_client(nullptr),
      m_records(10),
      m_complete(false),
      m_forceChildren(false),
      m_initialSized(false) {
    for (int i = 0; i < 3; ++i) m_desiredValid[i] = false;
}

void CGrowLayout::setClient(ILayoutClient* client) {
    m_client = client;
}

PCT<ILayoutClient> CGrowLayout::getClient() const {
    return PCT<ILayoutClient>(m_client);
}

PT<ILayoutClient> CGrowLayout::getClient() {
    return PT<ILayoutClient>(m_client);
}

void CGrowLayout::invalidateDesiredSizes() const {
    for (int i = 0; i < 3; ++i) m_desiredValid[i] = false;
}

void CGrowLayout::clearRecords() {
    // The storage stays for the next pass; the item references go.
    m_records.setCount(0);
}

void CGrowLayout::setCurrentLayoutSize(CLayoutSize const& size) {
    m_currentLayoutSize = size;
}

CLayoutSize CGrowLayout::getCurrentLayoutSize() const {
    return m_currentLayoutSize;
}

bool CGrowLayout::needsValidateSize() const {
    return false;
}

void CGrowLayout::validateSize(CSize&) const {}

void CGrowLayout::doLayout(CRect const& rect) {
    layoutBegin();
    setCurrentLayoutSize(CLayoutSize(rect.width, rect.height, true, true));
    while (layoutContinue(false)) {
    }
    layoutFinish(CPoint(rect.x, rect.y));
}

void CGrowLayout::layoutBegin() {
    invalidateDesiredSizes();
    clearRecords();
    int n = m_client->getLayoutItemCount();
    if (n > 0) {
        m_records.setCount(n);
        for (int i = 0; i < n; ++i) {
            m_records[i] = SLayoutData();
            m_records[i].item = m_client->getLayoutItem(i);
        }
        for (int i = 0; i < n; ++i) {
            P<ILayoutItem> item = m_records[i].item;
            item->layoutBegin();
        }
        bool horizontal = isHorizontal();
        for (int i = 0; i < n; ++i) {
            SLayoutData& r = m_records[i];
            P<ILayoutParams> params = r.item->getLayoutParams();
            IGrowLayoutParams* growParams = tryCast<IGrowLayoutParams>(static_cast<IBase*>(params.get()));
            r.needsValidate = r.item->needsValidateSize();
            r.alignAcross = 0.0;
            r.horzGrow = 0.0;
            r.vertGrow = 0.0;
            r.widthSettled = false;
            r.heightSettled = false;
            if (growParams) {
                r.horzGrow = growParams->getHorzGrow();
                r.vertGrow = growParams->getVertGrow();
            }
            if (params) r.alignAcross = horizontal ? params->getVertAlign() : params->getHorzAlign();
            r.growAlong = horizontal ? r.horzGrow : r.vertGrow;
        }
    }
    m_initialSized = false;
    m_complete = false;
    m_forceChildren = true;
}

void CGrowLayout::initialItemSizeInit() {
    for (int i = 0; i < m_records.getCount(); ++i) {
        SLayoutData& r = m_records[i];
        CLayoutSize m = calcLinkedItemSize(r.item.get(), 0);
        r.minSize = m;
        r.size = CLayoutSize(m.width, m.height, false, false);
        P<ILayoutItem> item = r.item;
        item->setCurrentLayoutSize(r.size);
    }
    m_initialSized = true;
}

bool CGrowLayout::layoutContinue(bool force) {
    if (!m_initialSized) initialItemSizeInit();
    if (m_complete) return false;
    bool const horizontal = isHorizontal();
    bool const alongIsWidth = horizontal;
    bool progress = false;
    for (int sweeps = 1;; ++sweeps) {
        bool changed = false;

        // The items first.
        bool forceItems = m_forceChildren || force;
        for (int i = 0; i < m_records.getCount(); ++i) {
            P<ILayoutItem> item = m_records[i].item;
            if (item->layoutContinue(forceItems)) changed = true;
        }

        // The sizes of the records that are not final yet.
        bool allWidthsFinal = true;
        bool allHeightsFinal = true;
        for (int i = 0; i < m_records.getCount(); ++i) {
            SLayoutData& r = m_records[i];
            if (r.size.isFinal()) continue;
            CLayoutSize m = r.minSize.isFinal() ? r.minSize : calcLinkedItemSize(r.item.get(), 0);
            if (r.size.widthFinal && !m.widthFinal) {
                m.widthFinal = true;
                changed = true;
            }
            if (r.size.heightFinal && !m.heightFinal) {
                m.heightFinal = true;
                changed = true;
            }
            r.minSize = m;
            if (!r.size.widthFinal) r.size.width = m.width;
            if (!r.size.heightFinal) r.size.height = m.height;
            if (m.widthFinal && r.horzGrow == 0.0 && !r.widthSettled) {
                r.widthSettled = true;
                changed = true;
            }
            if (m.heightFinal && r.vertGrow == 0.0 && !r.heightSettled) {
                r.heightSettled = true;
                changed = true;
            }
            // Across the axis: stretch a growing item to the layout's extent.
            bool const acrossIsWidth = !alongIsWidth;
            if (finalFlag(m, acrossIsWidth)) {
                double growAcross = acrossIsWidth ? r.horzGrow : r.vertGrow;
                if (growAcross != 0.0 && extent(r.size, acrossIsWidth) < extent(m_currentLayoutSize, acrossIsWidth))
                    extent(r.size, acrossIsWidth) = extent(m_currentLayoutSize, acrossIsWidth);
                bool& settledAcross = acrossIsWidth ? r.widthSettled : r.heightSettled;
                if (finalFlag(m_currentLayoutSize, acrossIsWidth) && !settledAcross) {
                    settledAcross = true;
                    changed = true;
                }
            }
            if (!r.needsValidate || (r.widthSettled && r.heightSettled)) {
                if (r.widthSettled && !r.size.widthFinal) {
                    r.size.widthFinal = true;
                    changed = true;
                }
                if (r.heightSettled && !r.size.heightFinal) {
                    r.size.heightFinal = true;
                    changed = true;
                }
                if (r.needsValidate) {
                    CSize proposal = r.size.getSize();
                    P<ILayoutItem> item = r.item;
                    item->validateSize(proposal);
                    m_records[i].size = CLayoutSize(proposal, true, true);
                }
            }
            if (!m.widthFinal) allWidthsFinal = false;
            if (!m.heightFinal) allHeightsFinal = false;
        }

        // The free room, once every minimum along the axis is known.
        if (horizontal ? allWidthsFinal : allHeightsFinal) {
            do {
                if (distributeFreeSpace()) changed = true;
            } while (validateSizes());
            for (int i = 0; i < m_records.getCount(); ++i) {
                SLayoutData& r = m_records[i];
                bool settledAlong = alongIsWidth ? r.widthSettled : r.heightSettled;
                if (settledAlong && !finalFlag(r.size, alongIsWidth)) {
                    finalFlag(r.size, alongIsWidth) = true;
                    changed = true;
                }
            }
        }

        // Publish.
        m_complete = true;
        for (int i = 0; i < m_records.getCount(); ++i) {
            CLayoutSize size = m_records[i].size;
            P<ILayoutItem> item = m_records[i].item;
            item->setCurrentLayoutSize(size);
            if (!size.isFinal()) m_complete = false;
        }

        if (changed) {
            m_forceChildren = true;
            progress = true;
        } else if (force || m_complete || progress || !m_forceChildren) {
            break;
        } else {
            m_forceChildren = false;
        }
        if (sweeps >= MaxSweeps) {
            progress = false;
            break;
        }
    }
    invalidateDesiredSizes();
    return progress;
}

bool CGrowLayout::distributeFreeSpace() {
    bool const alongIsWidth = isHorizontal();
    TSimpleArray<SLayoutData*> growing(10);
    int64_t used = 0;
    for (int i = 0; i < m_records.getCount(); ++i) {
        SLayoutData& r = m_records[i];
        bool settledAlong = alongIsWidth ? r.widthSettled : r.heightSettled;
        if (settledAlong) {
            r.base = extent(r.size, alongIsWidth);
        } else {
            r.base = extent(r.minSize, alongIsWidth);
            if (r.growAlong > 0.0) insertSortedByGrow(growing, &r);
        }
        used += r.base;
    }
    double sum = 0.0;
    for (int k = 0; k < growing.count; ++k) sum += growing[k]->growAlong;
    int64_t free = static_cast<int64_t>(extent(m_currentLayoutSize, alongIsWidth)) - used;
    if (sum > 0.0 && free > 0) {
        int64_t given = 0;
        for (int k = 0; k < growing.count; ++k) {
            SLayoutData* g = growing[k];
            int64_t share = static_cast<int64_t>((g->growAlong / sum) * static_cast<double>(free));
            g->base = addWrapping(g->base, static_cast<int32_t>(share));
            given += share;
        }
        int64_t rest = free - given;
        while (rest > 0) {
            for (int k = 0; k < growing.count && rest > 0; ++k) {
                growing[k]->base = addWrapping(growing[k]->base, 1);
                rest -= 1;
            }
        }
    }
    bool settledNew = false;
    for (int k = 0; k < growing.count; ++k) {
        SLayoutData* g = growing[k];
        extent(g->size, alongIsWidth) = g->base;
        if (finalFlag(m_currentLayoutSize, alongIsWidth)) {
            bool& settledAlong = alongIsWidth ? g->widthSettled : g->heightSettled;
            if (!settledAlong) settledNew = true;
            settledAlong = true;
        }
    }
    return settledNew;
}

bool CGrowLayout::validateSizes() {
    bool changed = false;
    for (int i = 0; i < m_records.getCount(); ++i) {
        SLayoutData& r = m_records[i];
        if (!r.needsValidate || !r.widthSettled || !r.heightSettled) continue;
        CSize p = r.size.getSize();
        P<ILayoutItem> item = r.item;
        item->validateSize(p);
        SLayoutData& rec = m_records[i];
        // An item may only give up room here.
        if (p.width > rec.size.width || rec.size.widthFinal) p.width = rec.size.width;
        if (p.height > rec.size.height || rec.size.heightFinal) p.height = rec.size.height;
        if (p.width != rec.size.width || p.height != rec.size.height) changed = true;
        rec.size = CLayoutSize(p, true, true);
    }
    return changed;
}

void CGrowLayout::insertSortedByGrow(TSimpleArray<SLayoutData*>& list, SLayoutData* record) {
    int index = list.count;
    for (int k = 0; k < list.count; ++k) {
        if (list[k]->growAlong < record->growAlong) {
            index = k;
            break;
        }
    }
    int old = list.count;
    list.setCount(old + 1);
    list.moveRange(index, index + 1, old - index);
    list[index] = record;
}

void CGrowLayout::layoutFinish(CPoint const& origin) {
    bool const alongIsWidth = isHorizontal();
    int32_t position = alongIsWidth ? origin.x : origin.y;
    for (int i = 0; i < m_records.getCount(); ++i) {
        CLayoutSize size = m_records[i].size;
        int32_t offset = alignOffset(extent(m_currentLayoutSize, !alongIsWidth), extent(size, !alongIsWidth),
                                     m_records[i].alignAcross);
        CPoint place = alongIsWidth ? CPoint(position, addWrapping(origin.y, offset))
                                    : CPoint(addWrapping(origin.x, offset), position);
        P<ILayoutItem> item = m_records[i].item;
        item->layoutFinish(place);
        position = addWrapping(position, extent(size, alongIsWidth));
    }
    clearRecords();
    invalidateDesiredSizes();
}

void CGrowLayout::layoutAbort() {
    for (int i = 0; i < m_records.getCount(); ++i) {
        P<ILayoutItem> item = m_records[i].item;
        item->layoutAbort();
    }
    clearRecords();
    invalidateDesiredSizes();
}

// ---------------------------------------------------------------- desired sizes

CLayoutSize CGrowLayout::calcLinkedItemSize(ILayoutItem const* item, int sizeType) {
    TSimpleArray<ILayoutItem const*> visited(10);
    return calcLinkedItemSize(item, sizeType, visited);
}

CLayoutSize CGrowLayout::calcLinkedItemSize(ILayoutItem const* item, int sizeType,
                                            TSimpleArray<ILayoutItem const*>& visited) {
    CLayoutSize result = item->layoutGetDesiredSize(sizeType);
    int mask = sizeType == 0 ? 1 : (sizeType == 1 ? 2 : 0);
    PCT<ILayoutParams> params = item->getLayoutParams();
    IGrowLayoutParams const* growParams = tryCast<IGrowLayoutParams>(static_cast<IBase const*>(params.get()));
    if (!growParams) return result;
    for (int k = 0; k < visited.count; ++k) {
        if (visited[k] == item) return result;
    }
    int mark = visited.count;
    visited.setCount(mark + 1);
    visited[mark] = item;
    for (int i = 0; i < growParams->getSizeLinkCount(); ++i) {
        PCT<IGrowLayoutSizeLink> link = growParams->getSizeLink(i);
        if ((link->getSizeTypes() & mask) == 0) continue;
        P<ILayoutItem> partner = link->getPartnerItem();
        if (!partner) continue;
        CLayoutSize q = calcLinkedItemSize(partner.get(), sizeType, visited);
        int fields = link->getLinkFields();
        if (fields & 1) {
            if (q.width > result.width) result.width = q.width;
            if (!q.widthFinal) result.widthFinal = false;
        }
        if (fields & 2) {
            if (q.height > result.height) result.height = q.height;
            if (!q.heightFinal) result.heightFinal = false;
        }
    }
    visited.setCount(mark);
    return result;
}

CLayoutSize CGrowLayout::calcSize(int sizeType) const {
    bool const alongIsWidth = isHorizontal();
    CLayoutSize sum;
    for (int i = 0; i < m_records.getCount(); ++i) {
        CLayoutSize q = calcLinkedItemSize(m_records[i].item.get(), sizeType);
        extent(sum, alongIsWidth) = addWrapping(extent(sum, alongIsWidth), extent(q, alongIsWidth));
        if (extent(q, !alongIsWidth) > extent(sum, !alongIsWidth)) extent(sum, !alongIsWidth) = extent(q, !alongIsWidth);
        if (!q.widthFinal) sum.widthFinal = false;
        if (!q.heightFinal) sum.heightFinal = false;
    }
    return sum;
}

CLayoutSize CGrowLayout::layoutGetDesiredSize(int sizeType) const {
    if (sizeType < 0 || sizeType > 2) return calcSize(sizeType);
    if (!m_desiredValid[sizeType]) {
        m_desiredCache[sizeType] = calcSize(sizeType);
        m_desiredValid[sizeType] = true;
    }
    return m_desiredCache[sizeType];
}

// ---------------------------------------------------------------- links for a group

void CGrowLayout::createItemSizeLinks(WArray<ILayoutItem> const& items, int linkFields, int sizeTypes) {
    int n = items.getSize();
    if (n < 2) return;
    for (int i = 0; i < n; ++i) {
        P<ILayoutItem> item(items[i]);
        P<ILayoutItem> partner(items[i + 1 < n ? i + 1 : 0]);
        P<ILayoutParams> params = item->getLayoutParams();
        P<IGrowLayoutParams> growParams(tryCast<IGrowLayoutParams>(static_cast<IBase*>(params.get())));
        if (!growParams) {
            growParams = params ? newObj<CGrowLayoutParams>(static_cast<ILayoutParams const&>(*params))
                                : newObj<CGrowLayoutParams>();
            item->setLayoutParams(growParams.get());
        }
        P<IGrowLayoutSizeLink> link = newObj<CGrowLayoutSizeLink>(partner.get(), linkFields, sizeTypes, false);
        growParams->addSizeLink(link.get());
    }
}

// ---------------------------------------------------------------- the spacer

CGrowLayoutSpace::CGrowLayoutSpace(int width, double horzGrow, int height, double vertGrow)
    : CLayoutSpace(width, height, P<ILayoutParams>(newObj<CGrowLayoutParams>(horzGrow, vertGrow)).get()) {}

} // namespace gui
} // namespace zuvo
