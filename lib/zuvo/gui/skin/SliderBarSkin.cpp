#include "zuvo/gui/skin/SliderBarSkin.h"

namespace zuvo {
namespace gui {
namespace skin {

CSliderBarSkin::CSliderBarSkin() {}

CSliderBarSkin::~CSliderBarSkin() {}

String CSliderBarSkin::getID() const { return m_id; }
CDynamicMargins CSliderBarSkin::getSliderAreaMargins() const { return m_sliderAreaMargins; }
PCT<IButtonSkin> CSliderBarSkin::getSliderSkin() const { return PCT<IButtonSkin>(m_sliderSkin); }
CDynamicMargins CSliderBarSkin::getTickMarkAreaMargins() const { return m_tickMarkAreaMargins; }
PCT<IButtonSkin> CSliderBarSkin::getTickMarkSkin() const { return PCT<IButtonSkin>(m_tickMarkSkin); }
PCT<IButtonSkin> CSliderBarSkin::getBackgroundSkin() const { return PCT<IButtonSkin>(m_backgroundSkin); }
PCT<IButtonSkin> CSliderBarSkin::getStaticFillerSkin() const { return PCT<IButtonSkin>(m_staticFillerSkin); }
PCT<IButtonSkin> CSliderBarSkin::getScalingFillerSkin() const { return PCT<IButtonSkin>(m_scalingFillerSkin); }

void CSliderBarSkin::setID(String const& id) { m_id = id; }
void CSliderBarSkin::setSliderAreaMargins(CDynamicMargins const& margins) { m_sliderAreaMargins = margins; }
void CSliderBarSkin::setTickMarkAreaMargins(CDynamicMargins const& margins) { m_tickMarkAreaMargins = margins; }
void CSliderBarSkin::setSliderSkin(IButtonSkin const* skin) { m_sliderSkin = skin; }
void CSliderBarSkin::setTickMarkSkin(IButtonSkin const* skin) { m_tickMarkSkin = skin; }
void CSliderBarSkin::setBackgroundSkin(IButtonSkin const* skin) { m_backgroundSkin = skin; }
void CSliderBarSkin::setStaticFillerSkin(IButtonSkin const* skin) { m_staticFillerSkin = skin; }
void CSliderBarSkin::setScalingFillerSkin(IButtonSkin const* skin) { m_scalingFillerSkin = skin; }

} // namespace skin
} // namespace gui
} // namespace zuvo
