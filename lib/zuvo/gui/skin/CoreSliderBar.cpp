#include "zuvo/gui/skin/CoreSliderBar.h"

#include <cmath>

#include "zuvo/containers/ConstArray.h"
#include "zuvo/services/RectTests.h"
#include "zuvo/gui/drawing/Draw.h"
#include "zuvo/gui/window/InputEvents.h"
#include "zuvo/gui/window/Window.h"
#include "zuvo/gui/skin/LayerManager.h"
#include "zuvo/gui/skin/LayerSets.h"
#include "zuvo/gui/skin/Skin.h"
#include "zuvo/gui/skin/SliderBarSkin.h"

namespace zuvo {
namespace gui {
namespace skin {

namespace {

bool differs(double a, double b) { return !(a == b); }

// The extent times the fraction, cut toward zero; the fraction lies in 0..1.
int share(int extent, double fraction) { return static_cast<int>(std::trunc(extent * fraction)); }

double fractionOf(double position, double maximum) {
    if (maximum == 0.0) return 0.0;
    double const f = position / maximum;
    if (std::isnan(f)) return 0.0;
    if (f < 0.0) return 0.0;
    if (f > 1.0) return 1.0;
    return f;
}

PT<CLayerManager> newManager(IWindow* window) {
    return newObj<CLayerManager>(PFrail<IWindow>(window, false), TConstOptArg<ITextSource>(nil));
}

} // namespace

CCoreSliderBar::CCoreSliderBar(ISliderBar* sliderBar, TConstOptArg<IValueList> options)
    : CCoreWindow(sliderBar, options),
      m_sliderBar(sliderBar),
      m_backgroundState(-1),
      m_sliderState(-1),
      m_sliderLayerManager(newManager(sliderBar)),
      m_staticFillerLayerManager(newManager(sliderBar)),
      m_scalingFillerLayerManager(newManager(sliderBar)),
      m_tickMarkLayerManager(newManager(sliderBar)),
      m_orientation(0),
      m_sliderPosition(0.0),
      m_maxSliderPosition(0.0),
      m_sliderStepSize(0.0),
      m_tickMarkDelta(0.0),
      m_barHeightFactor(0.0),
      m_dragging(false),
      m_mouseInside(false),
      m_buttonDown(false),
      m_mousePosition(0, 0),
      m_sliderRect(0, 0, 0, 0),
      m_sliderCenter(0) {
    m_defaultSkinID = String("sliderbar");
    m_orientation = sliderBar->getOrientation();
    m_sliderPosition = sliderBar->getSliderPosition();
    m_maxSliderPosition = sliderBar->getMaxSliderPosition();
    m_barHeightFactor = sliderBar->getBarHeightFactor();
    m_sliderStepSize = sliderBar->getSliderStepSize();
    m_tickMarkDelta = sliderBar->getTickMarkDelta();
    updateSliderRect();
    updateState();
    initSkinnedCore();
}

CCoreSliderBar::~CCoreSliderBar() {}

// ---------------------------------------------------------------- settings

void CCoreSliderBar::setOrientation(int orientation) { m_orientation = orientation; }

void CCoreSliderBar::setBarHeightFactor(double factor) {
    if (differs(factor, m_barHeightFactor)) m_barHeightFactor = factor;
}

void CCoreSliderBar::setSliderStepSize(double stepSize) {
    if (differs(stepSize, m_sliderStepSize)) m_sliderStepSize = stepSize;
}

void CCoreSliderBar::setTickMarkDelta(double delta) {
    if (!differs(delta, m_tickMarkDelta)) return;
    m_tickMarkDelta = delta;
    repaint(nil);
}

void CCoreSliderBar::setSliderPosition(double position) {
    if (!differs(position, m_sliderPosition)) return;
    m_sliderPosition = position;
    updateSliderRect();
    repaint(nil);
}

double CCoreSliderBar::getSliderPosition() const { return m_sliderPosition; }

void CCoreSliderBar::setMaxSliderPosition(double maxPosition) {
    if (!differs(maxPosition, m_maxSliderPosition)) return;
    m_maxSliderPosition = maxPosition;
    updateSliderRect();
    repaint(nil);
}

// ---------------------------------------------------------------- geometry

double CCoreSliderBar::getSliderFraction() const { return fractionOf(m_sliderPosition, m_maxSliderPosition); }

CRect CCoreSliderBar::areaWithin(bool tickMarks) const {
    int const w = m_rect.width;
    int const h = m_rect.height;
    if (!m_sliderBarSkin) return CRect(0, 0, w, h);
    CDynamicMargins const margins =
        tickMarks ? m_sliderBarSkin->getTickMarkAreaMargins() : m_sliderBarSkin->getSliderAreaMargins();
    CMargins const m = margins.resolve(CSize(w, h));
    return CRect(m.left, m.top, w - m.left - m.right, h - m.top - m.bottom);
}

CRect CCoreSliderBar::getSliderArea() const { return areaWithin(false); }
CRect CCoreSliderBar::getTickMarkArea() const { return areaWithin(true); }

void CCoreSliderBar::updateSliderRect() {
    CRect const a = getSliderArea();
    double const f = getSliderFraction();
    CLayoutSize const m = m_sliderLayerManager->calcMinLayerSize(nil);
    CRect next;
    int center;
    if (horizontal()) {
        center = a.x + share(a.width, f);
        next = CRect(center - m.width / 2, a.y, m.width, a.height);
    } else {
        center = a.y + share(a.height, f);
        next = CRect(a.x, center - m.height / 2, a.width, m.height);
    }
    m_sliderCenter = center;
    if (next == m_sliderRect) return;
    m_sliderRect = next;
    updateState();
}

void CCoreSliderBar::updateSliderPosition(CPoint const& point) {
    updateSliderPosition(horizontal() ? point.x : point.y);
}

void CCoreSliderBar::updateSliderPosition(int pixel) {
    CRect const a = getSliderArea();
    if (a.width <= 0 || a.height <= 0) return;
    double f = horizontal() ? double(pixel - a.x) / a.width : double(pixel - a.y) / a.height;
    if (f < 0.0) f = 0.0;
    if (f > 1.0) f = 1.0;
    // The facade's setter and its delegates may drop the facade's core.
    P<CCoreSliderBar> self(this);
    P<ISliderBar> facade(m_sliderBar);
    facade->setSliderPosition(f * m_maxSliderPosition);
    facade->handlersSliderPositionChanged().call(facade.get());
}

// ---------------------------------------------------------------- states

void CCoreSliderBar::updateState() {
    int slider;
    int background;
    if (!m_enabled) {
        slider = background = 3;
    } else if (m_dragging) {
        slider = background = 2;
    } else if (m_mouseInside) {
        int const s = m_buttonDown ? 2 : 1;
        slider = rectContains(m_sliderRect, m_mousePosition) ? s : 0;
        background = s;
    } else {
        slider = background = 0;
    }
    setSliderState(slider);
    setBackgroundState(background);
}

void CCoreSliderBar::setSliderState(int state) {
    if (state == m_sliderState) return;
    int const previous = m_sliderState;
    m_sliderState = state;
    updateActiveSliderLayers(true, previous);
}

void CCoreSliderBar::setBackgroundState(int state) {
    if (state == m_backgroundState) return;
    int const previous = m_backgroundState;
    m_backgroundState = state;
    updateActiveBackgroundLayers(true, previous);
}

bool CCoreSliderBar::updateActiveLayers(CLayerManager& layerManager, IButtonSkin const* buttonSkin, int newState,
                                        int oldState) {
    P<CConstArray> set = newObj<CConstArray>();
    if (buttonSkin && m_visible) {
        if (oldState != newState && oldState >= 0) {
            appendLayerEnum(*set, buttonSkin->getTransitionLayerEnum(oldState, newState));
        }
        appendLayerEnum(*set, buttonSkin->getStateLayerEnum(newState));
    }
    return layerManager.setActiveLayerSet(WConstEnum<ILayer>(set->getConstElementEnum()));
}

void CCoreSliderBar::updateActiveSliderLayers(bool repaint, int oldState) {
    PC<IButtonSkin> part = m_sliderBarSkin ? m_sliderBarSkin->getSliderSkin() : nullptr;
    bool const changed = updateActiveLayers(*m_sliderLayerManager, part.get(), m_sliderState, oldState);
    if (!changed && m_sliderBarSkin) return;
    if (repaint) m_window->repaint(nil);
}

void CCoreSliderBar::updateActiveBackgroundLayers(bool repaint, int oldState) {
    PC<ISliderBarSkin> skin = m_sliderBarSkin;
    PC<IButtonSkin> background = skin ? skin->getBackgroundSkin() : nullptr;
    PC<IButtonSkin> staticFiller = skin ? skin->getStaticFillerSkin() : nullptr;
    PC<IButtonSkin> scalingFiller = skin ? skin->getScalingFillerSkin() : nullptr;
    PC<IButtonSkin> tickMark = skin ? skin->getTickMarkSkin() : nullptr;
    bool changed = updateActiveLayers(*m_layerManager, background.get(), m_backgroundState, oldState);
    changed = updateActiveLayers(*m_staticFillerLayerManager, staticFiller.get(), m_backgroundState, oldState) ||
              changed;
    changed = updateActiveLayers(*m_scalingFillerLayerManager, scalingFiller.get(), m_backgroundState, oldState) ||
              changed;
    changed = updateActiveLayers(*m_tickMarkLayerManager, tickMark.get(), m_backgroundState, oldState) || changed;
    if (!changed && skin) return;
    if (repaint) m_window->repaint(nil);
}

void CCoreSliderBar::updateActiveLayers(bool repaint) {
    updateActiveSliderLayers(false, m_sliderState);
    updateActiveBackgroundLayers(repaint, m_backgroundState);
}

// ---------------------------------------------------------------- skin

void CCoreSliderBar::addLayersToLayerManager(CLayerManager& layerManager, IButtonSkin const* buttonSkin) {
    if (!buttonSkin) return;
    for (int i = 0; i < 4; ++i) {
        addLayerEnum(layerManager, buttonSkin->getStateLayerEnum(i));
        for (int j = 0; j < 4; ++j) addLayerEnum(layerManager, buttonSkin->getTransitionLayerEnum(i, j));
    }
}

void CCoreSliderBar::onSkinChanged() {
    m_sliderBarSkin = tryCast<ISliderBarSkin>(m_skin.get());
    m_layerManager->removeAllLayers();
    m_sliderLayerManager->removeAllLayers();
    m_staticFillerLayerManager->removeAllLayers();
    m_scalingFillerLayerManager->removeAllLayers();
    m_tickMarkLayerManager->removeAllLayers();
    if (m_sliderBarSkin) {
        addLayersToLayerManager(*m_layerManager, m_sliderBarSkin->getBackgroundSkin().get());
        addLayersToLayerManager(*m_sliderLayerManager, m_sliderBarSkin->getSliderSkin().get());
        addLayersToLayerManager(*m_staticFillerLayerManager, m_sliderBarSkin->getStaticFillerSkin().get());
        addLayersToLayerManager(*m_scalingFillerLayerManager, m_sliderBarSkin->getScalingFillerSkin().get());
        addLayersToLayerManager(*m_tickMarkLayerManager, m_sliderBarSkin->getTickMarkSkin().get());
    }
    updateSliderRect();
}

void CCoreSliderBar::onSizeChanged() {
    CCoreWindow::onSizeChanged();
    int const w = m_rect.width;
    int const h = m_rect.height;
    m_staticFillerLayerManager->setLayerSize(CSize(w, h));
    m_scalingFillerLayerManager->setLayerSize(CSize(m_scalingFillerLayerManager->getLayerSize().width, h));
    m_sliderLayerManager->setLayerSize(
        CSize(m_sliderLayerManager->getLayerSize().width, getSliderArea().height));
    updateSliderRect();
}

// ---------------------------------------------------------------- painting

void CCoreSliderBar::paintSkinned(IDraw& draw) {
    int const w = m_rect.width;
    int const h = m_rect.height;
    m_layerManager->draw(draw);
    CRect const filled = horizontal() ? CRect(0, 0, m_sliderCenter, h) : CRect(0, 0, w, m_sliderCenter);
    draw.pushClipRect(filled);
    m_staticFillerLayerManager->draw(draw);
    CSize const fillerSize(filled.width, filled.height);
    CSize const current = m_scalingFillerLayerManager->getLayerSize();
    if (current.width != fillerSize.width || current.height != fillerSize.height) {
        m_scalingFillerLayerManager->setLayerSize(fillerSize);
    }
    m_scalingFillerLayerManager->draw(draw);
    draw.popClipRect();
    if (m_tickMarkDelta > 0.0) paintTickMarks(draw);
    CPoint const corner(m_sliderRect.x, m_sliderRect.y);
    draw.moveOrigin(corner);
    CSize const sliderSize = m_sliderLayerManager->getLayerSize();
    if (sliderSize.width != m_sliderRect.width || sliderSize.height != m_sliderRect.height) {
        m_sliderLayerManager->setLayerSize(CSize(m_sliderRect.width, m_sliderRect.height));
    }
    m_sliderLayerManager->draw(draw);
    draw.moveOrigin(CPoint(-corner.x, -corner.y));
}

void CCoreSliderBar::paintTickMarks(IDraw& draw) {
    CRect const t = getTickMarkArea();
    if (t.width <= 0 || t.height <= 0) return;
    CSize const s = m_tickMarkLayerManager->getLayerSize();
    if (!(m_maxSliderPosition >= 0.0)) return;
    // v grows by addition; the walk also ends once v stops growing and after
    // one tick per pixel of the area (plus the end), so a huge maximum or a
    // tiny delta cannot keep the paint from ending.
    long long const limit = static_cast<long long>(horizontal() ? t.width : t.height) + 1;
    long long drawn = 0;
    double v = 0.0;
    for (;;) {
        double const g = fractionOf(v, m_maxSliderPosition);
        CPoint at;
        if (horizontal()) {
            at = CPoint(t.x + share(t.width, g), t.y + t.height - s.height);
        } else {
            at = CPoint(t.x + t.width - s.width, t.y + share(t.height, g));
        }
        draw.moveOrigin(at);
        m_tickMarkLayerManager->draw(draw);
        draw.moveOrigin(CPoint(-at.x, -at.y));
        ++drawn;
        double const next = v + m_tickMarkDelta;
        if (!(next > v) || drawn >= limit) break;
        v = next;
        if (!(v <= m_maxSliderPosition)) break;
    }
}

void CCoreSliderBar::paintUnskinned(IDraw& draw) {
    int const w = m_rect.width;
    int const h = m_rect.height;
    draw.setColor(CColor::White);
    draw.fillRect(CRect(0, 0, w, h));
    draw.setColor(CColor::Black);
    draw.drawRect(CRect(0, 0, w, h));
    double const f = getSliderFraction();
    if (horizontal()) {
        int const x = share(w - 4, f);
        draw.drawLine(CPoint(x, 0), CPoint(x, h - 1));
    } else {
        int const y = share(h - 4, f);
        draw.drawLine(CPoint(0, y), CPoint(w - 1, y));
    }
}

// ---------------------------------------------------------------- layout

CLayoutSize CCoreSliderBar::layoutGetDesiredSizeUnskinned(int sizeType) const {
    if (sizeType == 2) return CLayoutSize(-1, -1, true, true);
    int const textHeight = virtualWindowCalcTextSize(m_text, nil, true).height;
    double const scaled = std::trunc(textHeight * m_barHeightFactor);
    int const k = std::isfinite(scaled) && std::fabs(scaled) < 1e9 ? static_cast<int>(scaled) : 0;
    return horizontal() ? CLayoutSize(5, 4 + k, true, true) : CLayoutSize(4, 5 + k, true, true);
}

CLayoutSize CCoreSliderBar::layoutGetDesiredSizeSkinned(int sizeType) const {
    if (!m_skin) return CLayoutSize(-1, -1, true, true);
    if (sizeType == 2 && isPartOfLayout()) return CLayoutSize(-1, -1, true, true);
    CLayoutSize const* layout = &m_currentLayoutSize;
    CLayerManager const* managers[] = {m_layerManager.get(), m_sliderLayerManager.get(),
                                       m_staticFillerLayerManager.get(), m_scalingFillerLayerManager.get(),
                                       m_tickMarkLayerManager.get()};
    int width = 0;
    int height = 0;
    bool first = true;
    for (CLayerManager const* manager : managers) {
        CLayoutSize const size = manager->calcMinLayerSize(layout);
        if (first || size.width > width) width = size.width;
        if (first || size.height > height) height = size.height;
        first = false;
    }
    return CLayoutSize(width, height, true, true);
}

// ---------------------------------------------------------------- input

unsigned int CCoreSliderBar::calcEventMask() const {
    return CCoreWindow::calcEventMask() | MaskMouseMove | MaskMouseButton | MaskMouseCross | MaskMouseDrag;
}

void CCoreSliderBar::setEnabledImpl(bool enabled) {
    CCoreWindow::setEnabledImpl(enabled);
    if (!enabled) m_dragging = false;
    updateState();
}

void CCoreSliderBar::virtualWindowHandleMouseButtonEventImpl(IMouseButtonEvent const& event) {
    CCoreWindow::virtualWindowHandleMouseButtonEventImpl(event);
    if (!m_enabled || event.getButtonNumber() != 0) return;
    if (event.getType() == 0) {
        m_buttonDown = true;
        updateState();
        updateSliderPosition(event.getMousePosition());
    } else if (event.getType() == 1) {
        m_buttonDown = false;
        updateState();
    }
}

void CCoreSliderBar::virtualWindowHandleMouseMoveEventImpl(IMouseMoveEvent const& event) {
    CCoreWindow::virtualWindowHandleMouseMoveEventImpl(event);
    m_mousePosition = event.getMousePosition();
    updateState();
}

void CCoreSliderBar::virtualWindowHandleMouseCrossEventImpl(IMouseCrossEvent const& event) {
    CCoreWindow::virtualWindowHandleMouseCrossEventImpl(event);
    if (event.getType() == 0) {
        m_mouseInside = true;
        updateState();
    } else if (event.getType() == 1) {
        m_mouseInside = false;
        m_buttonDown = false;
        updateState();
    }
}

// The drag hooks leave the base out: drag listeners of a slider bar hear nothing.
void CCoreSliderBar::virtualWindowHandleMouseDragBeginEventImpl(IMouseDragEvent const& event) {
    if (!m_enabled) return;
    m_dragging = true;
    updateState();
    updateSliderPosition(event.getMousePosition());
}

void CCoreSliderBar::virtualWindowHandleMouseDragMoveEventImpl(IMouseDragEvent const& event) {
    if (!m_enabled) return;
    updateSliderPosition(event.getMousePosition());
}

void CCoreSliderBar::virtualWindowHandleMouseDragEndEventImpl(IMouseDragEvent const& event, bool) {
    if (!m_enabled) return;
    m_dragging = false;
    updateState();
    updateSliderPosition(event.getMousePosition());
}

PT<ICoreSliderBar> CCoreSliderBarFactory::createCoreSliderBar(ISliderBar* sliderBar,
                                                              TConstOptArg<IValueList> options) {
    return newObj<CCoreSliderBar>(sliderBar, options);
}

} // namespace skin
} // namespace gui
} // namespace zuvo
