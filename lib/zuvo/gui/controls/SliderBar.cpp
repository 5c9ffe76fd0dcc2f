#include "zuvo/gui/controls/SliderBar.h"

#include "zuvo/gui/window/ControlCore.h"

namespace zuvo {
namespace gui {

String const ICoreSliderBarFactory::SysType(L"zuvo.gui.CoreSliderBarFactory");

CSliderBar::CSliderBar(TOptArg<IWindow> parent, TOptArg<ILayoutGroup> layoutGroup,
                       TOptArg<ILayoutParams> layoutParams, TConstOptArg<IValueList> options,
                       TOptArg<IWindowSystem> windowSystem)
    : CSliderBar(options, windowSystem) {
    init(String(), parent.get(), layoutGroup.get(), layoutParams.get(), options.get());
}

CSliderBar::CSliderBar(TConstOptArg<IValueList> options, TOptArg<IWindowSystem> windowSystem)
    : CWindow(options, windowSystem),
      m_orientation(0),
      m_sliderPosition(0.0),
      m_maxSliderPosition(1.0),
      m_barHeightFactor(1.0),
      m_sliderStepSize(0.0),
      m_tickMarkDelta(0.0) {}

CSliderBar::~CSliderBar() {
    try {
        destruct();
    } catch (...) {
    }
}

void CSliderBar::setOrientation(int orientation) {
    if (m_coreSliderBar) m_coreSliderBar->setOrientation(orientation);
    m_orientation = orientation;
}

int CSliderBar::getOrientation() const {
    return m_orientation;
}

void CSliderBar::setBarHeightFactor(double factor) {
    if (m_coreSliderBar) m_coreSliderBar->setBarHeightFactor(factor);
    m_barHeightFactor = factor;
}

double CSliderBar::getBarHeightFactor() const {
    return m_barHeightFactor;
}

void CSliderBar::setSliderPosition(double position) {
    if (m_coreSliderBar) m_coreSliderBar->setSliderPosition(position);
    m_sliderPosition = position;
}

double CSliderBar::getSliderPosition() const {
    return m_coreSliderBar ? m_coreSliderBar->getSliderPosition() : m_sliderPosition;
}

void CSliderBar::setMaxSliderPosition(double maxPosition) {
    if (m_coreSliderBar) m_coreSliderBar->setMaxSliderPosition(maxPosition);
    m_maxSliderPosition = maxPosition;
}

double CSliderBar::getMaxSliderPosition() const {
    return m_maxSliderPosition;
}

void CSliderBar::setSliderStepSize(double stepSize) {
    if (m_coreSliderBar) m_coreSliderBar->setSliderStepSize(stepSize);
    m_sliderStepSize = stepSize;
}

double CSliderBar::getSliderStepSize() const {
    return m_sliderStepSize;
}

void CSliderBar::setTickMarkDelta(double delta) {
    if (m_coreSliderBar) m_coreSliderBar->setTickMarkDelta(delta);
    m_tickMarkDelta = delta;
}

double CSliderBar::getTickMarkDelta() const {
    return m_tickMarkDelta;
}

TSliderBarDelegateGroup& CSliderBar::handlersSliderPositionChanged() {
    return m_positionChangedHandlers;
}

void CSliderBar::createCoreWindow() {
    P<ICoreSliderBarFactory> factory = getCoreFactory<ICoreSliderBarFactory>(*getCurrentWindowSystem());
    m_coreSliderBar = factory->createCoreSliderBar(this, getCreationOptions());
    setCoreWindow(m_coreSliderBar.get());
}

void CSliderBar::destroyCoreWindow() {
    CWindow::destroyCoreWindow();
    m_coreSliderBar = nullptr;
}

} // namespace gui
} // namespace zuvo
