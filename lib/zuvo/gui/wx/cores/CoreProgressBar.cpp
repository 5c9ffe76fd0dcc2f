#include "zuvo/gui/wx/cores/CoreProgressBar.h"

#include <climits>
#include <cmath>

#include <wx/gauge.h>

#include "zuvo/containers/ValueList.h"
#include "zuvo/gui/wx/cores/ControlCore.h"
#include "zuvo/gui/wx/cores/NativeParent.h"

namespace zuvo {
namespace gui {
namespace wx {

int const CCoreProgressBar::GaugeRange;

PT<CCoreProgressBar> CCoreProgressBar::newInstance(IProgressBar* bar, IWXWindowSystem* windowSystem,
                                                   TConstOptArg<IValueList>) {
    P<IWXCoreWindow> parent;
    wxWindow* parentWindow = findNativeParent(bar, parent);
    wxGauge* gauge = new wxGauge();
    gauge->Create(parentWindow, wxID_ANY, GaugeRange, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL,
                  wxDefaultValidator, wxGaugeNameStr);
    gauge->Show(bar->isVisible());
    return newObj<CCoreProgressBar>(bar, windowSystem, gauge);
}

CCoreProgressBar::CCoreProgressBar(IProgressBar* bar, IWXWindowSystem* windowSystem, wxGauge* gauge)
    : CCoreWindow(bar, windowSystem, gauge, true),
      m_gauge(gauge),
      m_barHeightFactor(bar->getBarHeightFactor()),
      m_progress(bar->getProgress()),
      m_maxProgress(bar->getMaxProgress()) {
    showProgress();
}

CCoreProgressBar::~CCoreProgressBar() {
    releaseControlWindow(getWxWindow());
}

int CCoreProgressBar::calcGaugeValue(double progress, double maxProgress) {
    double fraction = progress / maxProgress;
    if (std::isnan(fraction) || fraction < 0.0) fraction = 0.0;
    if (fraction > 1.0) fraction = 1.0;
    return static_cast<int>(std::lround(fraction * GaugeRange));
}

void CCoreProgressBar::showProgress() {
    // The gauge is gone once the window core has seen it destroyed.
    if (!getWxWindow()) return;
    m_gauge->SetValue(calcGaugeValue(m_progress, m_maxProgress));
}

void CCoreProgressBar::setBarHeightFactor(double factor) {
    m_barHeightFactor = factor;
}

void CCoreProgressBar::setProgress(double progress) {
    m_progress = progress;
    showProgress();
}

void CCoreProgressBar::setMaxProgress(double maxProgress) {
    m_maxProgress = maxProgress;
    showProgress();
}

CLayoutSize CCoreProgressBar::layoutGetDesiredSizeImpl(int sizeType) const {
    if (sizeType == 2) return CLayoutSize(-1, -1, true, true);
    double const height = calcWindowTextSize(String(L""), true).height * m_barHeightFactor;
    // A factor that is no number, negative or too large asks for no height or
    // the most there is.
    int whole = 0;
    if (height >= static_cast<double>(INT_MAX)) {
        whole = INT_MAX;
    } else if (height > 0.0) {
        whole = static_cast<int>(height);
    }
    return CLayoutSize(0, whole, true, true);
}

CCoreProgressBarFactory::CCoreProgressBarFactory(IWXWindowSystem* windowSystem) : m_windowSystem(windowSystem) {}

CCoreProgressBarFactory::~CCoreProgressBarFactory() {}

PT<ICoreProgressBar> CCoreProgressBarFactory::createCoreProgressBar(IProgressBar* bar,
                                                                    TConstOptArg<IValueList> options) {
    return PT<ICoreProgressBar>(CCoreProgressBar::newInstance(bar, m_windowSystem, options));
}

} // namespace wx
} // namespace gui
} // namespace zuvo
