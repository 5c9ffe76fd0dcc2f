/*
 * Holds an ordered list of items and passes each step of a layout pass on to its layout, or
 * straight to the items when it has none. The group is the layout's client, so the layout reads
 * the items back through getLayoutItemCount and getLayoutItem. Sizes and positions cross between
 * group and layout through the three calc functions at the end. Membership is kept on both sides:
 * the list here holds references to the items, while the items learn their group through
 * onAddedToLayoutGroup and onRemovingFromLayoutGroup, so changes to the list have to go with those
 * calls.
 */
#include "zuvo/gui/layout/LayoutGroup.h"

#include "zuvo/containers/ArrayOps.h"

namespace zuvo {
namespace gui {

namespace {

typedef arrayops::TOps<P<ILayoutItem> > Ops;

} // namespace

// Passing a parent only records it; the new group is not in the parent's list until addLayoutItem
// is called there, as newLayoutGroup does.
CLayoutGroup::CLayoutGroup(TOptArg<ILayoutGroup> parent, TOptArg<ILayout> layout, TOptArg<ILayoutParams> params)
    : m_id(nil),
      m_parentLayoutGroup(parent.get()),
      m_layoutParams(params.get()),
      m_layoutItems(10),
      m_destructed(false) {
    setLayout(layout.get());
}

CLayoutGroup::~CLayoutGroup() {
    if (!m_destructed) {
        m_destructed = true;
        // The class is named because a virtual call in a destructor cannot reach an override of a
        // derived class. destruct() makes the plain call while the object is still whole.
        CLayoutGroup::removeAllLayoutItems();
    }
    // Items added after destruct() has run are released here without a call to
    // onRemovingFromLayoutGroup.
    Ops::removeAll(m_layoutItems);
    m_layoutParams = nullptr;
    // A layout kept elsewhere must not point at a group that is gone; one that
    // serves another group by now keeps that client.
    if (m_layout) {
        P<ILayoutClient> client = m_layout->getClient();
        if (client.get() == static_cast<ILayoutClient*>(this)) m_layout->setClient(nullptr);
        client = nullptr;
        m_layout = nullptr;
    }
}

void CLayoutGroup::destruct() {
    if (m_destructed) return;
    // Set before the items are told, so a nested call returns at once and the destructor does not
    // tell them a second time.
    m_destructed = true;
    removeAllLayoutItems();
}

// ---------------------------------------------------------------- place

void CLayoutGroup::setID(String const& id) {
    m_id = id;
}

String CLayoutGroup::getID() const {
    return m_id;
}

void CLayoutGroup::setPosition(CPoint const& position) {
    m_rect.x = position.x;
    m_rect.y = position.y;
}

CPoint CLayoutGroup::getPosition() const {
    return CPoint(m_rect.x, m_rect.y);
}

void CLayoutGroup::setSize(CSize const& size) {
    m_rect.width = size.width;
    m_rect.height = size.height;
}

CSize CLayoutGroup::getSize() const {
    return CSize(m_rect.width, m_rect.height);
}

void CLayoutGroup::setRect(CRect const& rect) {
    m_rect = rect;
}

CRect CLayoutGroup::getRect() const {
    return m_rect;
}

// ---------------------------------------------------------------- layout and parameters

void CLayoutGroup::setLayout(ILayout* layout) {
    // The old layout is detached before the new one is attached. In this order, setting the same
    // layout again still ends with this group as its client.
    if (m_layout) m_layout->setClient(nullptr);
    m_layout = layout;
    if (layout) layout->setClient(static_cast<ILayoutClient*>(this));
}

PCT<ILayout> CLayoutGroup::getLayout() const {
    return PCT<ILayout>(m_layout.get());
}

PT<ILayout> CLayoutGroup::getLayout() {
    return PT<ILayout>(m_layout.get());
}

void CLayoutGroup::setLayoutParams(ILayoutParams* params) {
    m_layoutParams = params;
}

PT<ILayoutParams> CLayoutGroup::getLayoutParams() {
    return PT<ILayoutParams>(m_layoutParams.get());
}

PCT<ILayoutParams> CLayoutGroup::getLayoutParams() const {
    return PCT<ILayoutParams>(m_layoutParams.get());
}

// ---------------------------------------------------------------- membership

PT<ILayoutGroup> CLayoutGroup::getParentLayoutGroup() {
    return PT<ILayoutGroup>(m_parentLayoutGroup);
}

PCT<ILayoutGroup> CLayoutGroup::getParentLayoutGroup() const {
    return PCT<ILayoutGroup>(m_parentLayoutGroup);
}

void CLayoutGroup::removeFromParentLayoutGroup() {
    if (!m_parentLayoutGroup) return;
    // The parent may hold the last reference to this group.
    P<ILayoutItem> self(static_cast<ILayoutItem*>(this));
    P<ILayoutGroup> parent(m_parentLayoutGroup);
    parent->removeLayoutItem(self);
}

void CLayoutGroup::onAddedToLayoutGroup(ILayoutGroup* group) {
    m_parentLayoutGroup = group;
}

void CLayoutGroup::onRemovingFromLayoutGroup(ILayoutGroup* group) {
    // Only the group recorded as parent can clear it. An item that has already joined another
    // group keeps its new parent when the old group lets go of it.
    if (m_parentLayoutGroup == group) m_parentLayoutGroup = nullptr;
}

// ---------------------------------------------------------------- items

PT<ILayoutGroup> CLayoutGroup::newLayoutGroup(ILayout* layout, ILayoutParams* params, ILayoutItem* before) {
    P<CLayoutGroup> group = newObj<CLayoutGroup>(TOptArg<ILayoutGroup>(static_cast<ILayoutGroup*>(this)),
                                                 TOptArg<ILayout>(layout), TOptArg<ILayoutParams>(params));
    // This puts the group into the list and records the parent once more through
    // onAddedToLayoutGroup.
    addLayoutItem(group.get(), before);
    return PT<ILayoutGroup>(group.get());
}

// Returns false and moves nothing when the group is not an item here. The local reference keeps
// the group alive after it has left the list, so that its items can still be read.
bool CLayoutGroup::destroyLayoutGroup(ILayoutGroup* group, ILayoutGroup* target) {
    P<ILayoutGroup> removed(group);
    if (!removeLayoutItem(removed.get())) return false;
    P<ILayoutGroup> receiver(target ? target : static_cast<ILayoutGroup*>(this));
    int count = removed->getLayoutItemCount();
    // The items are not taken out of the removed group's list, so the index moves on by one each
    // time. The second bound is read again each round in case adding an item to the receiver
    // shortens that list.
    for (int i = 0; i < count && i < removed->getLayoutItemCount(); ++i) {
        P<ILayoutItem> item = removed->getLayoutItem(i);
        receiver->addLayoutItem(item.get(), nullptr);
    }
    return true;
}

// The item must not be null. It is neither looked up in this list first nor taken out of another
// group, so adding it twice gives two entries.
void CLayoutGroup::addLayoutItem(ILayoutItem* item, ILayoutItem* before) {
    P<ILayoutItem> keep(item);
    // Without `before`, or when it is not in the list, the index is -1 and the item goes to the
    // end.
    int index = before ? Ops::findFrom(m_layoutItems, 0, before) : -1;
    Ops::insertAt(m_layoutItems, index, item);
    // Called once the item is in the list, so an item that looks at its group from here finds
    // itself there.
    item->onAddedToLayoutGroup(static_cast<ILayoutGroup*>(this));
}

bool CLayoutGroup::removeLayoutItem(ILayoutItem* item) {
    // The list may hold the last reference; this one keeps the item alive until the call returns.
    P<ILayoutItem> keep(item);
    // The item is told while it is still listed, and before the lookup, so it gets this call even
    // when the result is false.
    item->onRemovingFromLayoutGroup(static_cast<ILayoutGroup*>(this));
    int index = Ops::findFrom(m_layoutItems, 0, item);
    if (index < 0) return false;
    Ops::removeAt(m_layoutItems, index);
    return true;
}

void CLayoutGroup::removeAllLayoutItems() {
    for (int i = m_layoutItems.getCount() - 1; i >= 0; --i) {
        // onRemovingFromLayoutGroup may take further items out of the list. If it drops from 5
        // entries to 2 while i is 4, the indices 3 and 2 are skipped and the walk goes on at 1.
        if (i >= m_layoutItems.getCount()) continue;
        P<ILayoutItem> item = m_layoutItems[i];
        item->onRemovingFromLayoutGroup(static_cast<ILayoutGroup*>(this));
    }
    // The references go after the list is empty, so an item that goes with
    // them finds a consistent group.
    TCleaningSimpleArray<P<ILayoutItem> > old(m_layoutItems);
    Ops::removeAll(m_layoutItems);
}

int CLayoutGroup::getLayoutItemCount() const {
    return m_layoutItems.getCount();
}

PT<ILayoutItem> CLayoutGroup::getLayoutItem(int index) {
    return PT<ILayoutItem>(Ops::at(m_layoutItems, index).get());
}

PCT<ILayoutItem> CLayoutGroup::getLayoutItem(int index) const {
    return PCT<ILayoutItem>(Ops::at(m_layoutItems, index).get());
}

PT<ILayoutItem> CLayoutGroup::findLayoutItemWithID(String const& id, bool recursive) {
    // Direct items are compared before any child group is entered, so a match at this level wins
    // over one inside a group that comes earlier in the list.
    for (int i = 0; i < m_layoutItems.getCount(); ++i) {
        P<ILayoutItem> item = m_layoutItems[i];
        if (item->getID()->equals(*id, 0, -1)) return PT<ILayoutItem>(item.get());
    }
    if (!recursive) return nullptr;
    for (int i = 0; i < m_layoutItems.getCount(); ++i) {
        P<ILayoutItem> item = m_layoutItems[i];
        // Items that are not groups have nothing to search. The groups are searched depth first,
        // and the first match ends the search.
        ILayoutGroup* group = tryCast<ILayoutGroup>(static_cast<IBase*>(item.get()));
        if (!group) continue;
        P<ILayoutItem> found = group->findLayoutItemWithID(id, true);
        if (found) return PT<ILayoutItem>(found.get());
    }
    return nullptr;
}

PCT<ILayoutItem> CLayoutGroup::findLayoutItemWithID(String const& id, bool recursive) const {
    return PCT<ILayoutItem>(const_cast<CLayoutGroup*>(this)->findLayoutItemWithID(id, recursive));
}

void CLayoutGroup::bringToFront() {
    for (int i = 0; i < m_layoutItems.getCount(); ++i) {
        P<ILayoutItem> item = m_layoutItems[i];
        item->bringToFront();
    }
}

// ---------------------------------------------------------------- the pass

void CLayoutGroup::layoutBegin() {
    if (m_layout) {
        m_layout->layoutBegin();
    } else {
        for (int i = 0; i < m_layoutItems.getCount(); ++i) {
            P<ILayoutItem> item = m_layoutItems[i];
            item->layoutBegin();
        }
    }
    // A new pass starts with neither axis fixed; the width and height of the last pass stay until
    // setCurrentLayoutSize replaces them.
    m_currentLayoutSize.widthFinal = false;
    m_currentLayoutSize.heightFinal = false;
}

// Without a layout the size stops here: the items are not given one, since nothing decides how
// they would share it.
void CLayoutGroup::setCurrentLayoutSize(CLayoutSize const& size) {
    if (m_layout) m_layout->setCurrentLayoutSize(calcClientLayoutSizeFromFullSize(size));
    // The full size is kept, not the converted one, because layoutFinish builds the group's own
    // rectangle from it.
    m_currentLayoutSize = size;
}

CLayoutSize CLayoutGroup::getCurrentLayoutSize() const {
    return m_currentLayoutSize;
}

bool CLayoutGroup::layoutContinue(bool force) {
    if (m_layout) return m_layout->layoutContinue(force);
    bool again = false;
    for (int i = 0; i < m_layoutItems.getCount(); ++i) {
        P<ILayoutItem> item = m_layoutItems[i];
        if (item->layoutContinue(force)) again = true;
    }
    return again;
}

void CLayoutGroup::layoutAbort() {
    if (m_layout) {
        m_layout->layoutAbort();
        return;
    }
    for (int i = 0; i < m_layoutItems.getCount(); ++i) {
        P<ILayoutItem> item = m_layoutItems[i];
        item->layoutAbort();
    }
}

void CLayoutGroup::layoutFinish(CPoint const& position) {
    // The size comes from the pass, not from the old rectangle, so setCurrentLayoutSize must have
    // run before.
    m_rect = CRect(position.x, position.y, m_currentLayoutSize.width, m_currentLayoutSize.height);
    if (m_layout) {
        m_layout->layoutFinish(calcClientOriginFromPosition(position));
        return;
    }
    for (int i = 0; i < m_layoutItems.getCount(); ++i) {
        P<ILayoutItem> item = m_layoutItems[i];
        // With no layout to place them, the items finish where they already are, whatever position
        // the group was given.
        item->layoutFinish(item->getPosition());
    }
}

CLayoutSize CLayoutGroup::layoutGetDesiredSize(int sizeType) const {
    // The neutral size stands when there is no layout, so such a group asks for 0 by 0, final on
    // both axes.
    CLayoutSize size;
    if (m_layout) size = m_layout->layoutGetDesiredSize(sizeType);
    return calcFullLayoutSizeFromClientSize(size);
}

bool CLayoutGroup::needsValidateSize() const {
    return m_layout ? m_layout->needsValidateSize() : false;
}

// The layout judges only the room inside the group: the proposal is converted to client size,
// adjusted there, and converted back for the caller.
void CLayoutGroup::validateSize(CSize& size) const {
    CLayoutSize client = calcClientLayoutSizeFromFullSize(CLayoutSize(size, true, true));
    if (m_layout) {
        CSize proposal = client.getSize();
        m_layout->validateSize(proposal);
        client.width = proposal.width;
        client.height = proposal.height;
    }
    size = calcFullLayoutSizeFromClientSize(client).getSize();
}

void CLayoutGroup::doLayout() {
    if (m_layout) {
        CPoint origin = calcClientOriginFromPosition(getPosition());
        CLayoutSize client = calcClientLayoutSizeFromFullSize(CLayoutSize(getSize(), true, true));
        // The layout runs the whole pass itself, so neither m_rect nor m_currentLayoutSize of the
        // group changes on this path.
        m_layout->doLayout(CRect(origin.x, origin.y, client.width, client.height));
        return;
    }
    layoutBegin();
    // Fixing the present size makes layoutFinish write back the same rectangle.
    setCurrentLayoutSize(CLayoutSize(getSize(), true, true));
    while (layoutContinue(false)) {
    }
    layoutFinish(getPosition());
}

// ---------------------------------------------------------------- coordinates

CLayoutSize CLayoutGroup::calcClientLayoutSizeFromFullSize(CLayoutSize const& size) const {
    // In this class the client area is the whole group, so all three conversions return their
    // argument. The two size conversions have to stay inverse to each other, or validateSize would
    // alter a size that the layout had accepted.
    return size;
}

CLayoutSize CLayoutGroup::calcFullLayoutSizeFromClientSize(CLayoutSize const& size) const {
    return size;
}

CPoint CLayoutGroup::calcClientOriginFromPosition(CPoint const& position) const {
    return position;
}

} // namespace gui
} // namespace zuvo
