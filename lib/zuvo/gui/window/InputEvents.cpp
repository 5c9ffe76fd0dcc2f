#include "zuvo/gui/window/InputEvents.h"

namespace zuvo {
namespace gui {

// The copies read the other record's getters in the interface's order.

CKeyEvent::CKeyEvent(IBase* source, int type, int key) : m_source(source), m_type(type), m_key(key) {}

CKeyEvent::CKeyEvent(IKeyEvent const& other)
    : m_source(other.getSource()), m_type(other.getType()), m_key(other.getKey()) {}

PT<IBase> CKeyEvent::getSource() const {
    return PT<IBase>(m_source.get());
}

int CKeyEvent::getType() const {
    return m_type;
}

int CKeyEvent::getKey() const {
    return m_key;
}

CMouseButtonEvent::CMouseButtonEvent(IBase* source, int type, int buttonNumber, CPoint const& position)
    : m_source(source), m_type(type), m_buttonNumber(buttonNumber), m_position(position) {}

CMouseButtonEvent::CMouseButtonEvent(IMouseButtonEvent const& other)
    : m_source(other.getSource()),
      m_type(other.getType()),
      m_buttonNumber(other.getButtonNumber()),
      m_position(other.getMousePosition()) {}

PT<IBase> CMouseButtonEvent::getSource() const {
    return PT<IBase>(m_source.get());
}

int CMouseButtonEvent::getType() const {
    return m_type;
}

int CMouseButtonEvent::getButtonNumber() const {
    return m_buttonNumber;
}

CPoint CMouseButtonEvent::getMousePosition() const {
    return m_position;
}

CMouseCrossEvent::CMouseCrossEvent(IBase* source, int type) : m_source(source), m_type(type) {}

CMouseCrossEvent::CMouseCrossEvent(IMouseCrossEvent const& other)
    : m_source(other.getSource()), m_type(other.getType()) {}

PT<IBase> CMouseCrossEvent::getSource() const {
    return PT<IBase>(m_source.get());
}

int CMouseCrossEvent::getType() const {
    return m_type;
}

CMouseDragEvent::CMouseDragEvent(IBase* source, CPoint const& beginPosition, CPoint const& position,
                                 int buttonNumber)
    : m_source(source), m_beginPosition(beginPosition), m_position(position), m_buttonNumber(buttonNumber) {}

CMouseDragEvent::CMouseDragEvent(IMouseDragEvent const& other)
    : m_source(other.getSource()),
      m_beginPosition(other.getBeginMousePosition()),
      m_position(other.getMousePosition()),
      m_buttonNumber(other.getButtonNumber()) {}

PT<IBase> CMouseDragEvent::getSource() const {
    return PT<IBase>(m_source.get());
}

CPoint CMouseDragEvent::getBeginMousePosition() const {
    return m_beginPosition;
}

CPoint CMouseDragEvent::getMousePosition() const {
    return m_position;
}

int CMouseDragEvent::getButtonNumber() const {
    return m_buttonNumber;
}

CMouseMoveEvent::CMouseMoveEvent(IBase* source, CPoint const& position) : m_source(source), m_position(position) {}

CMouseMoveEvent::CMouseMoveEvent(IMouseMoveEvent const& other)
    : m_source(other.getSource()), m_position(other.getMousePosition()) {}

PT<IBase> CMouseMoveEvent::getSource() const {
    return PT<IBase>(m_source.get());
}

CPoint CMouseMoveEvent::getMousePosition() const {
    return m_position;
}

CMouseWheelEvent::CMouseWheelEvent(IBase* source, double delta, int wheelNumber, CPoint const& position)
    : m_source(source), m_delta(delta), m_wheelNumber(wheelNumber), m_position(position) {}

CMouseWheelEvent::CMouseWheelEvent(IMouseWheelEvent const& other)
    : m_source(other.getSource()),
      m_delta(other.getDelta()),
      m_wheelNumber(other.getWheelNumber()),
      m_position(other.getMousePosition()) {}

PT<IBase> CMouseWheelEvent::getSource() const {
    return PT<IBase>(m_source.get());
}

double CMouseWheelEvent::getDelta() const {
    return m_delta;
}

int CMouseWheelEvent::getWheelNumber() const {
    return m_wheelNumber;
}

CPoint CMouseWheelEvent::getMousePosition() const {
    return m_position;
}

} // namespace gui
} // namespace zuvo
