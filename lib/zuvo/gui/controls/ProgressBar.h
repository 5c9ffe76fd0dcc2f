// The progress bar: shows how far a piece of work has come against a maximum.
// The facade keeps the three numbers; the core only shows them.
#ifndef ZUVO_GUI_PROGRESSBAR_H
#define ZUVO_GUI_PROGRESSBAR_H

#include "zuvo/gui/window/CoreWindow.h"
#include "zuvo/gui/window/WindowBase.h"

namespace zuvo {
namespace gui {

// Every setter reaches a linked core first, also with the value already set,
// and then keeps the value as it came: progress beyond the maximum, negative
// values, a maximum of 0 and NaN alike. The getters answer from the facade.
class ZUVO_API IProgressBar : public virtual IWindow {
public:
    // The bar's desired height in text heights of the window's font.
    virtual void setBarHeightFactor(double factor) = 0;
    virtual double getBarHeightFactor() const = 0;
    virtual void setProgress(double progress) = 0;
    virtual double getProgress() const = 0;
    // The progress at which the bar is full.
    virtual void setMaxProgress(double maxProgress) = 0;
    virtual double getMaxProgress() const = 0;
};

// A progress-bar core reads from its facade what it needs when it is made;
// nothing is pushed into it then.
class ZUVO_API ICoreProgressBar : public virtual ICoreWindow {
public:
    virtual void setBarHeightFactor(double factor) = 0;
    virtual void setProgress(double progress) = 0;
    virtual void setMaxProgress(double maxProgress) = 0;
};

class ZUVO_API ICoreProgressBarFactory : public virtual IBase {
public:
    // "zuvo.gui.CoreProgressBarFactory"
    static String const SysType;

    virtual PT<ICoreProgressBar> createCoreProgressBar(IProgressBar* facade, TConstOptArg<IValueList> options) = 0;
};

// Progress 0, maximum 1 and factor 1 when made.
class ZUVO_API CProgressBar : public CWindow, public virtual IProgressBar {
public:
    // Ends by adding the bar to the parent, which makes its core when the
    // parent is linked.
    CProgressBar(TOptArg<IWindow> parent, TOptArg<ILayoutGroup> layoutGroup = nil,
                 TOptArg<ILayoutParams> layoutParams = nil, TConstOptArg<IValueList> options = nil,
                 TOptArg<IWindowSystem> windowSystem = nil);
    // Without parent; the caller adds the bar later.
    explicit CProgressBar(TConstOptArg<IValueList> options = nil, TOptArg<IWindowSystem> windowSystem = nil);
    ~CProgressBar() override;
    CProgressBar(CProgressBar const&) = delete;
    CProgressBar& operator=(CProgressBar const&) = delete;

    // A core that throws leaves the value kept so far.
    void setBarHeightFactor(double factor) override;
    double getBarHeightFactor() const override;
    void setProgress(double progress) override;
    double getProgress() const override;
    void setMaxProgress(double maxProgress) override;
    double getMaxProgress() const override;

protected:
    void createCoreWindow() override;
    void destroyCoreWindow() override;

private:
    P<ICoreProgressBar> m_coreProgressBar;
    double m_progress;
    double m_maxProgress;
    double m_barHeightFactor;
};

} // namespace gui
} // namespace zuvo

#endif
