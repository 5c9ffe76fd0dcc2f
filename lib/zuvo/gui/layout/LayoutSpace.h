// An empty layout item that takes room and shows nothing.
#ifndef ZUVO_GUI_LAYOUTSPACE_H
#define ZUVO_GUI_LAYOUTSPACE_H

#include "zuvo/gui/layout/Layout.h"

namespace zuvo {
namespace gui {

class IGUISize;

// A space of fixed size, or of a size computed by a GUI size for the nearest
// window that encloses it (0 by 0 outside any window). It reports that size,
// final on both axes, for every size type, and takes whatever size its layout
// gives it.
class ZUVO_API CLayoutSpace : public CObject, public virtual ILayoutItem {
public:
    CLayoutSpace(int width, int height, ILayoutParams* params = nullptr);
    CLayoutSpace(IGUISize* size, ILayoutParams* params = nullptr);
    ~CLayoutSpace() override;
    CLayoutSpace(CLayoutSpace const&) = delete;
    CLayoutSpace& operator=(CLayoutSpace const&) = delete;

    // The size reported from now on, both axes final; a GUI size is dropped.
    void setFixedSize(CSize const& size);

    void setID(String const& id) override;
    String getID() const override;
    void setPosition(CPoint const& position) override;
    CPoint getPosition() const override;
    void setSize(CSize const& size) override;
    CSize getSize() const override;
    void setRect(CRect const& rect) override;
    CRect getRect() const override;

    // Resets the current layout size to 0 by 0, both axes open.
    void layoutBegin() override;
    void layoutAbort() override;
    bool layoutContinue(bool force) override;
    // Takes the position with the current layout size.
    void layoutFinish(CPoint const& position) override;
    void setCurrentLayoutSize(CLayoutSize const& size) override;
    CLayoutSize getCurrentLayoutSize() const override;
    CLayoutSize layoutGetDesiredSize(int sizeType) const override;
    bool needsValidateSize() const override;
    void validateSize(CSize& size) const override;
    void doLayout() override;
    void bringToFront() override;

    void setLayoutParams(ILayoutParams* params) override;
    PT<ILayoutParams> getLayoutParams() override;
    PCT<ILayoutParams> getLayoutParams() const override;
    PT<ILayoutGroup> getParentLayoutGroup() override;
    PCT<ILayoutGroup> getParentLayoutGroup() const override;
    void removeFromParentLayoutGroup() override;
    void onAddedToLayoutGroup(ILayoutGroup* group) override;
    void onRemovingFromLayoutGroup(ILayoutGroup* group) override;

private:
    String m_id;
    CRect m_rect;
    P<IGUISize> m_guiSize;
    CLayoutSize m_fixedSize;
    CLayoutSize m_currentLayoutSize;
    P<ILayoutParams> m_layoutParams;
    ILayoutGroup* m_parentLayoutGroup;
};

} // namespace gui
} // namespace zuvo

#endif
