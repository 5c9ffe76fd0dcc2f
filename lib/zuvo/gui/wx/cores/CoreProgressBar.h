// The progress bar core of the wxWidgets back-end: a native horizontal wxGauge
// for a toolkit progress bar. For the back-end only: it includes wxWidgets
// headers.
#ifndef ZUVO_GUI_WX_CORES_COREPROGRESSBAR_H
#define ZUVO_GUI_WX_CORES_COREPROGRESSBAR_H

#include "zuvo/gui/controls/ProgressBar.h"
#include "zuvo/gui/wx/CoreWindow.h"

class wxGauge;

namespace zuvo {
namespace gui {
namespace wx {

// The gauge is made with wxID_ANY and wxGA_HORIZONTAL only, shown as the bar
// is, with a fixed range of GaugeRange. It shows the progress as a fraction of
// the maximum: NaN counts as 0 and the fraction is held within [0, 1], so a
// negative, missing or exceeded maximum shows an empty or a full bar. The
// core reads the bar's progress, maximum and height factor when it is made.
// Every window operation is the window core's. Used on the GUI thread only.
class ZUVO_API CCoreProgressBar : public CCoreWindow, public virtual ICoreProgressBar {
public:
    static int const GaugeRange = 10000;

    // Throws CCastError when the bar's parent has a content window of another
    // back-end and CInvalidObjectStateError when there is no native parent,
    // before any native window is made. The options are not read.
    static PT<CCoreProgressBar> newInstance(IProgressBar* bar, IWXWindowSystem* windowSystem,
                                            TConstOptArg<IValueList> options);
    CCoreProgressBar(IProgressBar* bar, IWXWindowSystem* windowSystem, wxGauge* gauge);
    ~CCoreProgressBar() override;

    // Takes effect at the next desired-size request; nothing is repainted.
    void setBarHeightFactor(double factor) override;
    void setProgress(double progress) override;
    void setMaxProgress(double maxProgress) override;

    // The gauge position for the progress and maximum, in [0, GaugeRange].
    static int calcGaugeValue(double progress, double maxProgress);

protected:
    // Maximum (-1, -1); minimum and preferred width 0 and the window font's
    // ascent plus descent times the factor, truncated.
    CLayoutSize layoutGetDesiredSizeImpl(int sizeType) const override;

private:
    void showProgress();

    wxGauge* m_gauge;
    double m_barHeightFactor;
    double m_progress;
    double m_maxProgress;
};

class ZUVO_API CCoreProgressBarFactory : public CObject, public virtual ICoreProgressBarFactory {
public:
    // The window system is not held: it holds the factory.
    explicit CCoreProgressBarFactory(IWXWindowSystem* windowSystem);
    ~CCoreProgressBarFactory() override;

    PT<ICoreProgressBar> createCoreProgressBar(IProgressBar* bar, TConstOptArg<IValueList> options) override;

private:
    IWXWindowSystem* m_windowSystem;
};

} // namespace wx
} // namespace gui
} // namespace zuvo

#endif
