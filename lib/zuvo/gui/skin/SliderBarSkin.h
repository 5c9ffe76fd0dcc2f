// The look of a skinned slider bar: five button-skin parts and two margin sets.
#ifndef ZUVO_GUI_SKIN_SLIDERBARSKIN_H
#define ZUVO_GUI_SKIN_SLIDERBARSKIN_H

#include "zuvo/gui/skin/Layer.h"
#include "zuvo/gui/skin/Skin.h"

namespace zuvo {
namespace gui {
namespace skin {

class ZUVO_API ISliderBarSkin : public virtual ISkin {
public:
    virtual CDynamicMargins getSliderAreaMargins() const = 0;
    virtual PCT<IButtonSkin> getSliderSkin() const = 0;
    virtual CDynamicMargins getTickMarkAreaMargins() const = 0;
    virtual PCT<IButtonSkin> getTickMarkSkin() const = 0;
    virtual PCT<IButtonSkin> getBackgroundSkin() const = 0;
    virtual PCT<IButtonSkin> getStaticFillerSkin() const = 0;
    virtual PCT<IButtonSkin> getScalingFillerSkin() const = 0;
};

// A holder filled by the package reader; parts may be null.
class ZUVO_API CSliderBarSkin : public CObject, public virtual ISliderBarSkin {
public:
    CSliderBarSkin();
    ~CSliderBarSkin() override;

    String getID() const override;
    CDynamicMargins getSliderAreaMargins() const override;
    PCT<IButtonSkin> getSliderSkin() const override;
    CDynamicMargins getTickMarkAreaMargins() const override;
    PCT<IButtonSkin> getTickMarkSkin() const override;
    PCT<IButtonSkin> getBackgroundSkin() const override;
    PCT<IButtonSkin> getStaticFillerSkin() const override;
    PCT<IButtonSkin> getScalingFillerSkin() const override;

    void setID(String const& id);
    void setSliderAreaMargins(CDynamicMargins const& margins);
    void setTickMarkAreaMargins(CDynamicMargins const& margins);
    // Each takes its reference on the new skin before it lets the old one go.
    void setSliderSkin(IButtonSkin const* skin);
    void setTickMarkSkin(IButtonSkin const* skin);
    void setBackgroundSkin(IButtonSkin const* skin);
    void setStaticFillerSkin(IButtonSkin const* skin);
    void setScalingFillerSkin(IButtonSkin const* skin);

private:
    String m_id;
    CDynamicMargins m_sliderAreaMargins;
    PC<IButtonSkin> m_sliderSkin;
    CDynamicMargins m_tickMarkAreaMargins;
    PC<IButtonSkin> m_tickMarkSkin;
    PC<IButtonSkin> m_backgroundSkin;
    PC<IButtonSkin> m_staticFillerSkin;
    PC<IButtonSkin> m_scalingFillerSkin;
};

} // namespace skin
} // namespace gui
} // namespace zuvo

#endif
