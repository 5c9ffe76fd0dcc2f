// The grow layout: items in a row or a column, each given its minimum extent
// and a share of the room left over by its grow factor, with size links that
// give linked items the same width or height.
#ifndef ZUVO_GUI_GROWLAYOUT_H
#define ZUVO_GUI_GROWLAYOUT_H

#include "zuvo/core/FrailArray.h"
#include "zuvo/core/SimpleArray.h"
#include "zuvo/containers/WArray.h"
#include "zuvo/gui/layout/Layout.h"
#include "zuvo/gui/layout/LayoutSpace.h"

namespace zuvo {
namespace gui {

// A link from an item's grow parameters to a partner item whose extent the
// item shares.
class ZUVO_API IGrowLayoutSizeLink : public virtual IBase {
public:
    // Bit set of the size types linked: 1 minimum, 2 preferred. Maximum sizes
    // are never linked.
    virtual int getSizeTypes() const = 0;
    // Bit set of the extents shared: 1 width, 2 height.
    virtual int getLinkFields() const = 0;
    virtual PT<ILayoutItem> getPartnerItem() const = 0;
};

// Alignments, grow factors and size links of one item. The grow factor along
// the layout's axis is the item's share of the free room; across the axis any
// factor other than 0.0 makes the item fill the layout's extent.
class ZUVO_API IGrowLayoutParams : public virtual ILayoutParams {
public:
    virtual void setHorzGrow(double grow) = 0;
    virtual double getHorzGrow() const = 0;
    virtual void setVertGrow(double grow) = 0;
    virtual double getVertGrow() const = 0;
    virtual void setGrows(double horz, double vert) = 0;
    // The same link may be added twice.
    virtual void addSizeLink(IGrowLayoutSizeLink* link) = 0;
    // Removes the first entry that is the link.
    virtual bool removeSizeLink(IGrowLayoutSizeLink* link) = 0;
    // Removes every link to the item.
    virtual void removeSizeLinksWithItem(ILayoutItem* item) = 0;
    virtual void removeAllSizeLinks() = 0;
    virtual int getSizeLinkCount() const = 0;
    virtual PT<IGrowLayoutSizeLink> getSizeLink(int index) = 0;
    virtual PCT<IGrowLayoutSizeLink> getSizeLink(int index) const = 0;
};

class ZUVO_API CGrowLayoutSizeLink : public CObject, public virtual IGrowLayoutSizeLink {
public:
    // A weak link does not keep its partner alive: the partner must outlive
    // the link, or the link must be removed first.
    CGrowLayoutSizeLink(ILayoutItem* partner, int linkFields, int sizeTypes, bool strong = false);
    CGrowLayoutSizeLink(CGrowLayoutSizeLink const&) = delete;
    CGrowLayoutSizeLink& operator=(CGrowLayoutSizeLink const&) = delete;

    int getSizeTypes() const override;
    int getLinkFields() const override;
    PT<ILayoutItem> getPartnerItem() const override;

private:
    PFrail<ILayoutItem> m_partner;
    int32_t m_linkFields;
    int32_t m_sizeTypes;
};

class ZUVO_API CGrowLayoutParams : public CObject, public virtual IGrowLayoutParams {
public:
    // The grow factors come first.
    explicit CGrowLayoutParams(double horzGrow = 0.0, double vertGrow = 0.0, double horzAlign = 0.0,
                               double vertAlign = 0.0);
    // Takes the aligns; no growth.
    explicit CGrowLayoutParams(ILayoutParams const& other);
    // Take aligns and grow factors; links are not copied.
    explicit CGrowLayoutParams(IGrowLayoutParams const& other);
    CGrowLayoutParams(CGrowLayoutParams const& other);
    CGrowLayoutParams& operator=(CGrowLayoutParams const&) = delete;

    void setHorzAlign(double align) override;
    double getHorzAlign() const override;
    void setVertAlign(double align) override;
    double getVertAlign() const override;
    void setAligns(double horz, double vert) override;

    void setHorzGrow(double grow) override;
    double getHorzGrow() const override;
    void setVertGrow(double grow) override;
    double getVertGrow() const override;
    void setGrows(double horz, double vert) override;
    void addSizeLink(IGrowLayoutSizeLink* link) override;
    bool removeSizeLink(IGrowLayoutSizeLink* link) override;
    void removeSizeLinksWithItem(ILayoutItem* item) override;
    void removeAllSizeLinks() override;
    int getSizeLinkCount() const override;
    PT<IGrowLayoutSizeLink> getSizeLink(int index) override;
    PCT<IGrowLayoutSizeLink> getSizeLink(int index) const override;

private:
    double m_horzAlign;
    double m_vertAlign;
    double m_horzGrow;
    double m_vertGrow;
    TCleaningSimpleArray<P<IGrowLayoutSizeLink> > m_sizeLinks;
};

// The layout. Items without grow parameters count as grow 0.0 without links,
// items without any parameters also as align 0.0. Only minimum sizes decide
// the layout; what an item accepts reaches it through validateSize.
class ZUVO_API CGrowLayout : public CObject, public virtual ILayout {
public:
    enum OrientVerts : int32_t {
        Vertical = 0,   // top to bottom
        Horizontal = 1  // left to right
    };

    // One call of layoutContinue runs at most this many sweeps; at the bound
    // it ends like a call without progress, so a pass always ends.
    static constexpr int MaxSweeps = 1000;

    // The layout's record of one item during a pass.
    struct SLayoutData {
        SLayoutData();

        P<ILayoutItem> item;
        CLayoutSize size;     // the item's size in this pass
        CLayoutSize minSize;  // its linked minimum size
        bool needsValidate;
        int32_t base;         // its extent along the axis while room is shared out
        double horzGrow;
        double vertGrow;
        double growAlong;
        double alignAcross;
        bool widthSettled;
        bool heightSettled;
    };

    explicit CGrowLayout(int orientation);
    CGrowLayout(CGrowLayout const&) = delete;
    CGrowLayout& operator=(CGrowLayout const&) = delete;

    void setClient(ILayoutClient* client) override;
    PCT<ILayoutClient> getClient() const override;
    PT<ILayoutClient> getClient() override;
    void layoutBegin() override;
    // True when the call made progress; false when the layout is complete or
    // waits for its parent to fix more of its size.
    bool layoutContinue(bool force) override;
    void layoutAbort() override;
    // Packs the items from the origin along the axis, each aligned across it.
    void layoutFinish(CPoint const& origin) override;
    void setCurrentLayoutSize(CLayoutSize const& size) override;
    CLayoutSize getCurrentLayoutSize() const override;
    // Along the axis the sum, across it the largest of the items' linked
    // sizes; 0 by 0, final, outside a pass. Cached until the next change.
    CLayoutSize layoutGetDesiredSize(int sizeType) const override;
    bool needsValidateSize() const override;
    void validateSize(CSize& size) const override;
    void doLayout(CRect const& rect) override;

    // Links the items in a ring (each to the next, the last to the first) with
    // weak links; items without grow parameters get them first. Nothing for
    // fewer than two items.
    static void createItemSizeLinks(WArray<ILayoutItem> const& items, int linkFields, int sizeTypes);
    // The item's desired size widened on its linked axes to the largest of its
    // partners', followed transitively; an item met again counts without its links.
    static CLayoutSize calcLinkedItemSize(ILayoutItem const* item, int sizeType);
    static CLayoutSize calcLinkedItemSize(ILayoutItem const* item, int sizeType,
                                          TSimpleArray<ILayoutItem const*>& visited);

    void initialItemSizeInit();
    // Shares the free room along the axis among the growing items; true when
    // it settled an item that was not settled before.
    bool distributeFreeSpace();
    // Lets settled items shrink the size they were given; true when one did.
    bool validateSizes();
    CLayoutSize calcSize(int sizeType) const;
    // Keeps the list in falling order of growAlong, equal factors in item order.
    static void insertSortedByGrow(TSimpleArray<SLayoutData*>& list, SLayoutData* record);

private:
    bool isHorizontal() const { return m_orientation == Horizontal; }
    void invalidateDesiredSizes() const;
    void clearRecords();

    int32_t m_orientation;
    ILayoutClient* m_client;
    TCleaningSimpleArray<SLayoutData> m_records;
    bool m_complete;
    bool m_forceChildren;
    CLayoutSize m_currentLayoutSize;
    bool m_initialSized;
    mutable CLayoutSize m_desiredCache[3];
    mutable bool m_desiredValid[3];
};

// A spacer of fixed size that takes free room by its grow factors.
class ZUVO_API CGrowLayoutSpace : public CLayoutSpace {
public:
    CGrowLayoutSpace(int width, double horzGrow, int height, double vertGrow);
};

} // namespace gui
} // namespace zuvo

#endif
