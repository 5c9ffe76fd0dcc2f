// The slider bar: a horizontal or vertical bar with a slider whose position
// runs from 0 at the bar's start to a maximum at its end, optionally with tick
// marks. The facade keeps the settings; the core shows them and reports the
// user's moves back through setSliderPosition.
#ifndef ZUVO_GUI_SLIDERBAR_H
#define ZUVO_GUI_SLIDERBAR_H

#include <cstdint>

#include "zuvo/gui/window/CoreWindow.h"
#include "zuvo/gui/window/WindowBase.h"

namespace zuvo {
namespace gui {

class ISliderBar;

typedef TDelegate1V<ISliderBar*> TSliderBarDelegate;
typedef TDelegateGroup1V<ISliderBar*> TSliderBarDelegateGroup;

// Every setter reaches a linked core first and then keeps the value as it
// came, unchecked and also when it is the value already set.
class ZUVO_API ISliderBar : public virtual IWindow {
public:
    // 0 horizontal; cores show every other value vertically.
    virtual void setOrientation(int orientation) = 0;
    virtual int getOrientation() const = 0;
    // Scales the bar's thickness.
    virtual void setBarHeightFactor(double factor) = 0;
    virtual double getBarHeightFactor() const = 0;
    virtual void setSliderPosition(double position) = 0;
    // The core's position while linked, else the kept one.
    virtual double getSliderPosition() const = 0;
    virtual void setMaxSliderPosition(double maxPosition) = 0;
    virtual double getMaxSliderPosition() const = 0;
    // Kept and handed to the core; nothing rounds a position to it.
    virtual void setSliderStepSize(double stepSize) = 0;
    virtual double getSliderStepSize() const = 0;
    // Tick marks are drawn only for a delta above 0.
    virtual void setTickMarkDelta(double delta) = 0;
    virtual double getTickMarkDelta() const = 0;
    // Called by the core after each move of the user, newest delegate first,
    // with the position already set; a program's setSliderPosition calls none.
    virtual TSliderBarDelegateGroup& handlersSliderPositionChanged() = 0;
};

// A slider core reads orientation, position, maximum, bar height factor, step
// size and tick mark delta from its slider when it is made. For a move of the
// user it calls the slider's setSliderPosition and then the slider's
// position-changed delegates.
class ZUVO_API ICoreSliderBar : public virtual ICoreWindow {
public:
    virtual void setOrientation(int orientation) = 0;
    virtual void setBarHeightFactor(double factor) = 0;
    virtual void setSliderPosition(double position) = 0;
    virtual double getSliderPosition() const = 0;
    virtual void setMaxSliderPosition(double maxPosition) = 0;
    virtual void setSliderStepSize(double stepSize) = 0;
    virtual void setTickMarkDelta(double delta) = 0;
};

class ZUVO_API ICoreSliderBarFactory : public virtual IBase {
public:
    // "zuvo.gui.CoreSliderBarFactory"
    static String const SysType;

    virtual PT<ICoreSliderBar> createCoreSliderBar(ISliderBar* slider, TConstOptArg<IValueList> options) = 0;
};

// Orientation 0, position 0, maximum 1, bar height factor 1, step size 0 and
// tick mark delta 0 when made; no option sets them.
class ZUVO_API CSliderBar : public CWindow, public virtual ISliderBar {
public:
    // Ends by adding the slider to the parent, which makes its core when the
    // parent is linked.
    CSliderBar(TOptArg<IWindow> parent, TOptArg<ILayoutGroup> layoutGroup = nil,
               TOptArg<ILayoutParams> layoutParams = nil, TConstOptArg<IValueList> options = nil,
               TOptArg<IWindowSystem> windowSystem = nil);
    // Without parent; the caller adds the slider later.
    explicit CSliderBar(TConstOptArg<IValueList> options = nil, TOptArg<IWindowSystem> windowSystem = nil);
    ~CSliderBar() override;
    CSliderBar(CSliderBar const&) = delete;
    CSliderBar& operator=(CSliderBar const&) = delete;

    void setOrientation(int orientation) override;
    int getOrientation() const override;
    void setBarHeightFactor(double factor) override;
    double getBarHeightFactor() const override;
    void setSliderPosition(double position) override;
    double getSliderPosition() const override;
    void setMaxSliderPosition(double maxPosition) override;
    double getMaxSliderPosition() const override;
    void setSliderStepSize(double stepSize) override;
    double getSliderStepSize() const override;
    void setTickMarkDelta(double delta) override;
    double getTickMarkDelta() const override;
    TSliderBarDelegateGroup& handlersSliderPositionChanged() override;

protected:
    void createCoreWindow() override;
    void destroyCoreWindow() override;

private:
    P<ICoreSliderBar> m_coreSliderBar;
    int32_t m_orientation;
    double m_sliderPosition;
    double m_maxSliderPosition;
    double m_barHeightFactor;
    double m_sliderStepSize;
    double m_tickMarkDelta;
    // Last, so that it is emptied before the core is released.
    TSliderBarDelegateGroup m_positionChangedHandlers;
};

} // namespace gui
} // namespace zuvo

#endif
