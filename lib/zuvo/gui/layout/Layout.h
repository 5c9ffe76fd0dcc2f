// The layout protocol: layout items, layout groups, layouts, layout parameters
// and the size value that travels through a layout pass.
//
// A pass over an item runs layoutBegin, setCurrentLayoutSize (again whenever
// more axes become fixed), layoutContinue until it returns false, and then
// layoutFinish (or layoutAbort instead). Size types select a desired size:
// 0 minimum, 1 preferred, 2 maximum. An alignment is the fraction of the free
// space that lies before an item: 0.0 left or top, 0.5 centred, 1.0 right or
// bottom. Everything here runs on the GUI thread.
#ifndef ZUVO_GUI_LAYOUT_H
#define ZUVO_GUI_LAYOUT_H

#include <cstdint>

#include "zuvo/services/Math.h"
#include "zuvo/core/String.h"

namespace zuvo {
namespace gui {

class ILayoutGroup;
class ILayoutParams;
class ILayoutClient;

// A width and a height, each with a flag that says whether it is settled.
// In a current layout size the flags mark the axes the caller has fixed; in a
// desired size a clear flag says the value still depends on the other axis.
// The default value is the neutral size: 0 by 0, both final.
class ZUVO_API CLayoutSize {
public:
    CLayoutSize() : width(0), height(0), widthFinal(true), heightFinal(true) {}
    CLayoutSize(int w, int h, bool wFinal, bool hFinal)
        : width(w), height(h), widthFinal(wFinal), heightFinal(hFinal) {}
    CLayoutSize(CSize const& size, bool wFinal, bool hFinal)
        : width(size.width), height(size.height), widthFinal(wFinal), heightFinal(hFinal) {}

    CSize getSize() const { return CSize(width, height); }
    bool isFinal() const { return widthFinal && heightFinal; }

    bool operator==(CLayoutSize const& o) const {
        return width == o.width && height == o.height && widthFinal == o.widthFinal &&
               heightFinal == o.heightFinal;
    }
    bool operator!=(CLayoutSize const& o) const { return !(*this == o); }

    int32_t width;
    int32_t height;
    bool widthFinal;
    bool heightFinal;
};

// One unit of layout: a window, a window-less group or an empty space.
class ZUVO_API ILayoutItem : public virtual IBase {
public:
    // Names the item for findLayoutItemWithID.
    virtual void setID(String const& id) = 0;
    virtual String getID() const = 0;
    // The item's place as set directly or by the last layoutFinish.
    virtual void setPosition(CPoint const& position) = 0;
    virtual CPoint getPosition() const = 0;
    virtual void setSize(CSize const& size) = 0;
    virtual CSize getSize() const = 0;
    virtual void setRect(CRect const& rect) = 0;
    virtual CRect getRect() const = 0;

    // The pass. layoutContinue answers whether another iteration is needed.
    virtual void layoutBegin() = 0;
    virtual bool layoutContinue(bool force) = 0;
    virtual void layoutAbort() = 0;
    virtual void layoutFinish(CPoint const& position) = 0;
    virtual void setCurrentLayoutSize(CLayoutSize const& size) = 0;
    virtual CLayoutSize getCurrentLayoutSize() const = 0;
    virtual CLayoutSize layoutGetDesiredSize(int sizeType) const = 0;
    // An item that accepts only some sizes replaces a proposed size by one it accepts.
    virtual bool needsValidateSize() const = 0;
    virtual void validateSize(CSize& size) const = 0;
    // A whole pass over the item's own contents at its present rectangle.
    virtual void doLayout() = 0;
    // Puts the item in front of what lies in the same place.
    virtual void bringToFront() = 0;

    // Read by the layout of the group that holds the item.
    virtual void setLayoutParams(ILayoutParams* params) = 0;
    virtual PT<ILayoutParams> getLayoutParams() = 0;
    virtual PCT<ILayoutParams> getLayoutParams() const = 0;

    // The group that holds the item, or null.
    virtual PT<ILayoutGroup> getParentLayoutGroup() = 0;
    virtual PCT<ILayoutGroup> getParentLayoutGroup() const = 0;
    virtual void removeFromParentLayoutGroup() = 0;
    // Called by a group after it inserted the item and before it removes it.
    virtual void onAddedToLayoutGroup(ILayoutGroup* group) = 0;
    virtual void onRemovingFromLayoutGroup(ILayoutGroup* group) = 0;
};

// The items of a group as its layout sees them.
class ZUVO_API ILayoutClient : public virtual IBase {
public:
    virtual int getLayoutItemCount() const = 0;
    // index lies in 0 to count - 1.
    virtual PT<ILayoutItem> getLayoutItem(int index) = 0;
    virtual PCT<ILayoutItem> getLayoutItem(int index) const = 0;
};

// Arranges the items of one client. The protocol operations mean what they
// mean for an item, applied to the client's items as a whole.
class ZUVO_API ILayout : public virtual IBase {
public:
    // Held without a reference; the group that owns the layout sets it.
    virtual void setClient(ILayoutClient* client) = 0;
    virtual PCT<ILayoutClient> getClient() const = 0;
    virtual PT<ILayoutClient> getClient() = 0;
    virtual void layoutBegin() = 0;
    virtual bool layoutContinue(bool force) = 0;
    virtual void layoutAbort() = 0;
    virtual void layoutFinish(CPoint const& origin) = 0;
    virtual void setCurrentLayoutSize(CLayoutSize const& size) = 0;
    virtual CLayoutSize getCurrentLayoutSize() const = 0;
    virtual CLayoutSize layoutGetDesiredSize(int sizeType) const = 0;
    virtual bool needsValidateSize() const = 0;
    virtual void validateSize(CSize& size) const = 0;
    // A whole pass in the given client rectangle.
    virtual void doLayout(CRect const& rect) = 0;
};

// Where an item sits in the room its layout gives it.
class ZUVO_API ILayoutParams : public virtual IBase {
public:
    virtual void setHorzAlign(double align) = 0;
    virtual double getHorzAlign() const = 0;
    virtual void setVertAlign(double align) = 0;
    virtual double getVertAlign() const = 0;
    virtual void setAligns(double horz, double vert) = 0;
};

// An item that holds an ordered list of further items and, optionally, a
// layout that arranges them. Index order is placement and stacking order.
class ZUVO_API ILayoutGroup : public virtual ILayoutItem {
public:
    virtual void setLayout(ILayout* layout) = 0;
    virtual PCT<ILayout> getLayout() const = 0;
    virtual PT<ILayout> getLayout() = 0;
    // A new window-less group inserted before `before` (at the end when it is
    // null or not an item).
    virtual PT<ILayoutGroup> newLayoutGroup(ILayout* layout = nullptr, ILayoutParams* params = nullptr,
                                            ILayoutItem* before = nullptr) = 0;
    // Removes the group and appends its items to target (this group when null).
    virtual bool destroyLayoutGroup(ILayoutGroup* group, ILayoutGroup* target = nullptr) = 0;
    virtual void addLayoutItem(ILayoutItem* item, ILayoutItem* before = nullptr) = 0;
    virtual bool removeLayoutItem(ILayoutItem* item) = 0;
    virtual void removeAllLayoutItems() = 0;
    virtual int getLayoutItemCount() const = 0;
    virtual PT<ILayoutItem> getLayoutItem(int index) = 0;
    virtual PCT<ILayoutItem> getLayoutItem(int index) const = 0;
    // Direct items first, then the child groups one after another.
    virtual PT<ILayoutItem> findLayoutItemWithID(String const& id, bool recursive) = 0;
    virtual PCT<ILayoutItem> findLayoutItemWithID(String const& id, bool recursive) const = 0;
};

} // namespace gui
} // namespace zuvo

#endif
