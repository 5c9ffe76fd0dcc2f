// The layout that stacks all items of its group in one rectangle.
#ifndef ZUVO_GUI_LAYERLAYOUT_H
#define ZUVO_GUI_LAYERLAYOUT_H

#include "zuvo/gui/layout/Layout.h"

namespace zuvo {
namespace gui {

// Every item is offered the whole rectangle, aligned in it by its parameters
// (top left without any) and brought to front in index order, so the last
// item lies on top. Must not be used without a client.
class ZUVO_API CLayerLayout : public CObject, public virtual ILayout {
public:
    CLayerLayout();
    CLayerLayout(CLayerLayout const&) = delete;
    CLayerLayout& operator=(CLayerLayout const&) = delete;

    void setClient(ILayoutClient* client) override;
    PCT<ILayoutClient> getClient() const override;
    PT<ILayoutClient> getClient() override;
    void layoutBegin() override;
    bool layoutContinue(bool force) override;
    void layoutAbort() override;
    void layoutFinish(CPoint const& origin) override;
    void setCurrentLayoutSize(CLayoutSize const& size) override;
    CLayoutSize getCurrentLayoutSize() const override;
    // Per axis the largest of the items' sizes, final only when final for all.
    CLayoutSize layoutGetDesiredSize(int sizeType) const override;
    bool needsValidateSize() const override;
    // Lets the items adjust the size in turn, starting again after every change
    // taken, as long as the size is not below the layer's minimum. At most
    // 10 restarts per item (at least 10): items that keep undoing each other's
    // change end with the proposal of the last restart.
    void validateSize(CSize& size) const override;
    void doLayout(CRect const& rect) override;

private:
    ILayoutClient* m_client;
    CLayoutSize m_currentLayoutSize;
};

} // namespace gui
} // namespace zuvo

#endif
