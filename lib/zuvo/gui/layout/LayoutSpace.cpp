/*
 * Implements a layout item that has a size but no content. A layout pass resets the current size
 * in layoutBegin(), may ask for the desired size, stores its choice through setCurrentLayoutSize()
 * and turns it into the rectangle in layoutFinish(). The desired size depends on the parent group
 * only when a GUI size is set, because the enclosing window is then searched through the chain of
 * groups.
 */
#include "zuvo/gui/layout/LayoutSpace.h"

#include "zuvo/gui/layout/GUISize.h"
#include "zuvo/gui/window/Window.h"

namespace zuvo {
namespace gui {

CLayoutSpace::CLayoutSpace(int width, int height, ILayoutParams* params)
    : m_fixedSize(width, height, true, true), m_layoutParams(params), m_parentLayoutGroup(nullptr) {}

// With a null size the space behaves as a fixed one of 0 by 0, since m_fixedSize is what remains
// to be reported.
CLayoutSpace::CLayoutSpace(IGUISize* size, ILayoutParams* params)
    : m_guiSize(size), m_fixedSize(0, 0, true, true), m_layoutParams(params), m_parentLayoutGroup(nullptr) {}

CLayoutSpace::~CLayoutSpace() {}

void CLayoutSpace::setFixedSize(CSize const& size) {
    m_fixedSize = CLayoutSize(size, true, true);
    // Needed for the new size to count: layoutGetDesiredSize() prefers a GUI size whenever there
    // is one.
    m_guiSize = nullptr;
}

void CLayoutSpace::setID(String const& id) {
    m_id = id;
}

String CLayoutSpace::getID() const {
    return m_id;
}

void CLayoutSpace::setPosition(CPoint const& position) {
    m_rect.x = position.x;
    m_rect.y = position.y;
}

CPoint CLayoutSpace::getPosition() const {
    return CPoint(m_rect.x, m_rect.y);
}

void CLayoutSpace::setSize(CSize const& size) {
    m_rect.width = size.width;
    m_rect.height = size.height;
}

CSize CLayoutSpace::getSize() const {
    return CSize(m_rect.width, m_rect.height);
}

void CLayoutSpace::setRect(CRect const& rect) {
    m_rect = rect;
}

CRect CLayoutSpace::getRect() const {
    return m_rect;
}

void CLayoutSpace::layoutBegin() {
    m_currentLayoutSize = CLayoutSize(0, 0, false, false);
}

void CLayoutSpace::layoutAbort() {}

// The size never needs another round of negotiation, so the force flag makes no difference.
bool CLayoutSpace::layoutContinue(bool) {
    return false;
}

// Without a setCurrentLayoutSize() call since layoutBegin() the rectangle ends up 0 by 0 at the
// position.
void CLayoutSpace::layoutFinish(CPoint const& position) {
    m_rect = CRect(position.x, position.y, m_currentLayoutSize.width, m_currentLayoutSize.height);
}

void CLayoutSpace::setCurrentLayoutSize(CLayoutSize const& size) {
    m_currentLayoutSize = size;
}

CLayoutSize CLayoutSpace::getCurrentLayoutSize() const {
    return m_currentLayoutSize;
}

CLayoutSize CLayoutSpace::layoutGetDesiredSize(int) const {
    if (!m_guiSize) return m_fixedSize;
    // The search starts at the direct parent and goes outwards, so with nested windows the
    // innermost one supplies the size. Nothing is cached: a space moved to another window gets
    // that window's size at the next call.
    P<ILayoutGroup> group(m_parentLayoutGroup);
    while (group) {
        if (IWindow* window = tryCast<IWindow>(static_cast<IBase*>(group.get()))) {
            return CLayoutSize(m_guiSize->getSizeForWindow(window), true, true);
        }
        group = group->getParentLayoutGroup();
    }
    return CLayoutSize(0, 0, true, true);
}

bool CLayoutSpace::needsValidateSize() const {
    return false;
}

void CLayoutSpace::validateSize(CSize&) const {}

void CLayoutSpace::doLayout() {}

void CLayoutSpace::bringToFront() {}

void CLayoutSpace::setLayoutParams(ILayoutParams* params) {
    m_layoutParams = params;
}

PT<ILayoutParams> CLayoutSpace::getLayoutParams() {
    return PT<ILayoutParams>(m_layoutParams.get());
}

PCT<ILayoutParams> CLayoutSpace::getLayoutParams() const {
    return PCT<ILayoutParams>(m_layoutParams.get());
}

PT<ILayoutGroup> CLayoutSpace::getParentLayoutGroup() {
    return PT<ILayoutGroup>(m_parentLayoutGroup);
}

PCT<ILayoutGroup> CLayoutSpace::getParentLayoutGroup() const {
    return PCT<ILayoutGroup>(m_parentLayoutGroup);
}

void CLayoutSpace::removeFromParentLayoutGroup() {
    if (!m_parentLayoutGroup) return;
    // The group may hold the last reference to this space.
    P<ILayoutItem> self(static_cast<ILayoutItem*>(this));
    // Removal can lead to onRemovingFromLayoutGroup(), which clears the member, so the call goes
    // through a local reference.
    P<ILayoutGroup> parent(m_parentLayoutGroup);
    parent->removeLayoutItem(self);
}

void CLayoutSpace::onAddedToLayoutGroup(ILayoutGroup* group) {
    m_parentLayoutGroup = group;
}

void CLayoutSpace::onRemovingFromLayoutGroup(ILayoutGroup* group) {
    // A notice from a group that is no longer the parent must not erase the link to the current
    // one.
    if (m_parentLayoutGroup == group) m_parentLayoutGroup = nullptr;
}

} // namespace gui
} // namespace zuvo
