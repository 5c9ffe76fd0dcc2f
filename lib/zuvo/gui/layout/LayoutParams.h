// The plain layout parameters: two alignments.
#ifndef ZUVO_GUI_LAYOUTPARAMS_H
#define ZUVO_GUI_LAYOUTPARAMS_H

#include "zuvo/gui/layout/Layout.h"

namespace zuvo {
namespace gui {

// Both alignments must be given at construction, as there are no defaults. The setters change the
// object in place, so items that were handed the same object all see the new values.
class ZUVO_API CLayoutParams : public CObject, public virtual ILayoutParams {
public:
    CLayoutParams(double horzAlign, double vertAlign);

    void setHorzAlign(double align) override;
    double getHorzAlign() const override;
    void setVertAlign(double align) override;
    double getVertAlign() const override;
    void setAligns(double horz, double vert) override;

private:
    double m_horzAlign;
    double m_vertAlign;
};

} // namespace gui
} // namespace zuvo

#endif
