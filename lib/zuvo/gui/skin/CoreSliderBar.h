// The skinned slider bar core: a slider bar skin's five button-skin parts
// (background, static and scaling filler, tick mark, slider) drawn in their
// areas, two visual states (one for the slider, one for the other parts)
// driven by the mouse, and the position set by pressing and dragging.
#ifndef ZUVO_GUI_SKIN_CORESLIDERBAR_H
#define ZUVO_GUI_SKIN_CORESLIDERBAR_H

#include "zuvo/gui/controls/SliderBar.h"
#include "zuvo/gui/skin/CoreWindow.h"

namespace zuvo {
namespace gui {
namespace skin {

class IButtonSkin;
class ISliderBarSkin;

// States of every part: 0 normal, 1 hover, 2 drag, 3 disabled.
class ZUVO_API CCoreSliderBar : public CCoreWindow, public virtual ICoreSliderBar {
public:
    // Copies orientation, position, maximum, bar height factor, step size and
    // tick mark delta from the facade, which it does not hold.
    CCoreSliderBar(ISliderBar* sliderBar, TConstOptArg<IValueList> options);
    ~CCoreSliderBar() override;

    // ICoreSliderBar. Orientation, bar height factor and step size are only
    // stored; a new delta repaints; position and maximum move the slider and
    // repaint. A NaN always counts as a new value.
    void setOrientation(int orientation) override;
    void setBarHeightFactor(double factor) override;
    void setSliderPosition(double position) override;
    double getSliderPosition() const override;
    void setMaxSliderPosition(double maxPosition) override;
    void setSliderStepSize(double stepSize) override;
    void setTickMarkDelta(double delta) override;

    // Position / maximum cut to 0..1; 0 for a maximum of 0 and for NaN.
    double getSliderFraction() const;
    // The widget less the skin's slider (tick mark) area margins; the whole
    // widget without a slider bar skin. Not clamped.
    CRect getSliderArea() const;
    CRect getTickMarkArea() const;
    CRect getSliderRect() const { return m_sliderRect; }
    int getSliderCenter() const { return m_sliderCenter; }
    int getSliderState() const { return m_sliderState; }
    int getBackgroundState() const { return m_backgroundState; }
    bool isDragging() const { return m_dragging; }

    void updateSliderRect();
    // Takes the pixel (point) along the bar as the new position: the facade's
    // setSliderPosition, then its delegates. Nothing for an empty area.
    void updateSliderPosition(int pixel);
    void updateSliderPosition(CPoint const& point);
    void updateState();
    void setSliderState(int state);
    void setBackgroundState(int state);
    void updateActiveSliderLayers(bool repaint, int oldState);
    void updateActiveBackgroundLayers(bool repaint, int oldState);

protected:
    unsigned int calcEventMask() const override;
    void paintSkinned(IDraw& draw) override;
    void paintUnskinned(IDraw& draw) override;
    void setEnabledImpl(bool enabled) override;
    CLayoutSize layoutGetDesiredSizeUnskinned(int sizeType) const override;
    CLayoutSize layoutGetDesiredSizeSkinned(int sizeType) const override;
    void onSkinChanged() override;
    void updateActiveLayers(bool repaint) override;
    void virtualWindowHandleMouseMoveEventImpl(IMouseMoveEvent const& event) override;
    void virtualWindowHandleMouseButtonEventImpl(IMouseButtonEvent const& event) override;
    void virtualWindowHandleMouseCrossEventImpl(IMouseCrossEvent const& event) override;
    void virtualWindowHandleMouseDragBeginEventImpl(IMouseDragEvent const& event) override;
    void virtualWindowHandleMouseDragMoveEventImpl(IMouseDragEvent const& event) override;
    void virtualWindowHandleMouseDragEndEventImpl(IMouseDragEvent const& event, bool cancelled) override;
    void onSizeChanged() override;

private:
    // The transition (old, new) when they differ, then the state's layers;
    // none while hidden or without the part. True when the set changed.
    bool updateActiveLayers(CLayerManager& layerManager, IButtonSkin const* buttonSkin, int newState, int oldState);
    void addLayersToLayerManager(CLayerManager& layerManager, IButtonSkin const* buttonSkin);
    CRect areaWithin(bool tickMarks) const;
    void paintTickMarks(IDraw& draw);
    bool horizontal() const { return m_orientation == 0; }

    ISliderBar* m_sliderBar;
    int m_backgroundState;
    int m_sliderState;
    PC<ISliderBarSkin> m_sliderBarSkin;
    P<CLayerManager> m_sliderLayerManager;
    P<CLayerManager> m_staticFillerLayerManager;
    P<CLayerManager> m_scalingFillerLayerManager;
    P<CLayerManager> m_tickMarkLayerManager;
    int m_orientation;
    double m_sliderPosition;
    double m_maxSliderPosition;
    double m_sliderStepSize;
    double m_tickMarkDelta;
    double m_barHeightFactor;
    bool m_dragging;
    bool m_mouseInside;
    bool m_buttonDown;
    CPoint m_mousePosition;
    CRect m_sliderRect;
    int m_sliderCenter;
};

class ZUVO_API CCoreSliderBarFactory : public CObject, public virtual ICoreSliderBarFactory {
public:
    PT<ICoreSliderBar> createCoreSliderBar(ISliderBar* sliderBar, TConstOptArg<IValueList> options) override;
};

} // namespace skin
} // namespace gui
} // namespace zuvo

#endif
