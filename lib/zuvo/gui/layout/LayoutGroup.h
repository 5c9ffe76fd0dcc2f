// The window-less layout group, also the base of every window.
#ifndef ZUVO_GUI_LAYOUTGROUP_H
#define ZUVO_GUI_LAYOUTGROUP_H

#include "zuvo/core/SimpleArray.h"
#include "zuvo/gui/layout/Layout.h"

namespace zuvo {
namespace gui {

// Owns its items, its layout and its layout parameters; knows its own group
// only by a plain pointer. Without a layout its items keep the positions they
// were given. A subclass that needs its items taken down while it still exists
// calls destruct() from its destructor.
class ZUVO_API CLayoutGroup : public CObject, public virtual ILayoutGroup, public virtual ILayoutClient {
public:
    // The parent is only remembered: the caller inserts the group into it.
    explicit CLayoutGroup(TOptArg<ILayoutGroup> parent = nil, TOptArg<ILayout> layout = nil,
                          TOptArg<ILayoutParams> params = nil);
    ~CLayoutGroup() override;
    CLayoutGroup(CLayoutGroup const&) = delete;
    CLayoutGroup& operator=(CLayoutGroup const&) = delete;

    void setID(String const& id) override;
    String getID() const override;
    void setPosition(CPoint const& position) override;
    CPoint getPosition() const override;
    void setSize(CSize const& size) override;
    CSize getSize() const override;
    void setRect(CRect const& rect) override;
    CRect getRect() const override;

    // Detaches the old layout (setClient(null)) and attaches the new one.
    void setLayout(ILayout* layout) override;
    PCT<ILayout> getLayout() const override;
    PT<ILayout> getLayout() override;
    PT<ILayoutGroup> newLayoutGroup(ILayout* layout = nullptr, ILayoutParams* params = nullptr,
                                    ILayoutItem* before = nullptr) override;
    bool destroyLayoutGroup(ILayoutGroup* group, ILayoutGroup* target = nullptr) override;
    // No check for an item that belongs to a group already: added twice, it
    // stands in the list twice.
    void addLayoutItem(ILayoutItem* item, ILayoutItem* before = nullptr) override;
    // Tells the item first, whether or not it is in the list.
    bool removeLayoutItem(ILayoutItem* item) override;
    // Tells the items from the last to the first, then empties the list.
    void removeAllLayoutItems() override;
    int getLayoutItemCount() const override;
    PT<ILayoutItem> getLayoutItem(int index) override;
    PCT<ILayoutItem> getLayoutItem(int index) const override;

    void layoutBegin() override;
    bool layoutContinue(bool force) override;
    void layoutAbort() override;
    void layoutFinish(CPoint const& position) override;
    void setCurrentLayoutSize(CLayoutSize const& size) override;
    CLayoutSize getCurrentLayoutSize() const override;
    CLayoutSize layoutGetDesiredSize(int sizeType) const override;
    bool needsValidateSize() const override;
    void validateSize(CSize& size) const override;
    void doLayout() override;
    // Brings every item to front in index order.
    void bringToFront() override;

    void setLayoutParams(ILayoutParams* params) override;
    PT<ILayoutParams> getLayoutParams() override;
    PCT<ILayoutParams> getLayoutParams() const override;
    PT<ILayoutGroup> getParentLayoutGroup() override;
    PCT<ILayoutGroup> getParentLayoutGroup() const override;
    void removeFromParentLayoutGroup() override;
    void onAddedToLayoutGroup(ILayoutGroup* group) override;
    // Forgets the parent only when it is the given group.
    void onRemovingFromLayoutGroup(ILayoutGroup* group) override;

    PT<ILayoutItem> findLayoutItemWithID(String const& id, bool recursive) override;
    PCT<ILayoutItem> findLayoutItemWithID(String const& id, bool recursive) const override;

protected:
    // The group's full size to the size its layout works in, and back, and its
    // position to the origin of its layout. A window-less group has no
    // coordinates of its own: all three return their argument.
    virtual CLayoutSize calcClientLayoutSizeFromFullSize(CLayoutSize const& size) const;
    virtual CLayoutSize calcFullLayoutSizeFromClientSize(CLayoutSize const& size) const;
    virtual CPoint calcClientOriginFromPosition(CPoint const& position) const;
    // Takes the items down once.
    virtual void destruct();

private:
    String m_id;
    CRect m_rect;
    CLayoutSize m_currentLayoutSize;
    ILayoutGroup* m_parentLayoutGroup;
    P<ILayout> m_layout;
    P<ILayoutParams> m_layoutParams;
    TCleaningSimpleArray<P<ILayoutItem> > m_layoutItems;
    bool m_destructed;
};

} // namespace gui
} // namespace zuvo

#endif
