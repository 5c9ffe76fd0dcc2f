/*
 * Turns a layer's fixed and factor margins into pixels for a given box, and gives layers and their
 * per-window states a common base. A state keeps the size it was last given, and getContentRect()
 * resolves the layer's margins against it on each call, so a new size or new margins show at the
 * next call with no rectangle to refresh.
 */
#include "zuvo/gui/skin/Layer.h"

#include <climits>
#include <cmath>

#include "zuvo/gui/drawing/Draw.h"
#include "zuvo/gui/window/Window.h"
#include "zuvo/gui/skin/TextSource.h"

namespace zuvo {
namespace gui {
namespace skin {

namespace {

// The factor cut toward zero to a whole number, times the extent; a value
// beyond int (or a factor that is no number) is held at the nearest end.
int wholeTimes(double factor, int extent) {
    double const whole = std::trunc(factor);
    // The extent is tested before the product because an infinite factor times 0 is NaN, which
    // would pass both range tests and reach the cast.
    if (whole == 0.0 || extent == 0 || std::isnan(whole)) return 0;
    double const product = whole * static_cast<double>(extent);
    if (product >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (product <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(product);
}

} // namespace

CMargins CDynamicMargins::resolve(CSize const& size) const {
    int const innerWidth = size.width - left - right;
    int const innerHeight = size.height - top - bottom;
    // With width 100, left 10, right 20 and leftFactor 1.0 the inner width is 70, so the left
    // margin becomes 80.
    return CMargins(left + wholeTimes(leftFactor, innerWidth), top + wholeTimes(topFactor, innerHeight),
                    right + wholeTimes(rightFactor, innerWidth), bottom + wholeTimes(bottomFactor, innerHeight));
}

CLayer::CLayer(int layerNumber) : m_layerNumber(layerNumber), m_opacity(1.0) {}

CLayer::~CLayer() {}

int CLayer::getLayerNumber() const { return m_layerNumber; }

CLayerState::CLayerState(CLayer const* layer, IWindow* window, ITextSource const* textSource, CSize const& size)
    : m_layer(layer), m_window(window), m_textSource(textSource), m_size(size) {}

CLayerState::~CLayerState() {}

PCT<ILayer> CLayerState::getLayer() const { return PCT<ILayer>(m_layer); }

void CLayerState::setSize(CSize const& size) { m_size = size; }

CSize CLayerState::getSize() const { return m_size; }

void CLayerState::draw(IDraw&) {}

CRect CLayerState::getContentRect() const {
    CMargins const m = m_layer->getContentMargins().resolve(m_size);
    return CRect(m.left, m.top, m_size.width - m.left - m.right, m_size.height - m.top - m.bottom);
}

} // namespace skin
} // namespace gui
} // namespace zuvo
