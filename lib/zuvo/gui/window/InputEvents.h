// The records of keyboard and mouse input.
//
// Each record names its source (the window that received the input) and
// carries plain values; it never changes once made. Producers make records as
// short-lived objects: a receiver that keeps one copies it with the copy
// constructor from the interface, which shares the source.
//
// Codes: key type 0 down, 1 up; key codes are the framework's own (see
// zuvo/Keyboard.h). Button type 0 down (also the second press of a
// double-click), 1 up, 2 click (right after every up), 3 double-click (right
// after its down); button number 0 left, 1 right, 2 middle. Cross type 0
// entered, 1 left. A wheel delta of 1.0 is one notch turned away from the user.
// Positions are pixels from the top-left corner of the source window.
#ifndef ZUVO_GUI_INPUTEVENTS_H
#define ZUVO_GUI_INPUTEVENTS_H

#include "zuvo/core/Event.h"
#include "zuvo/services/Math.h"

namespace zuvo {
namespace gui {

class ZUVO_API IKeyEvent : public virtual IEvent {
public:
    virtual int getType() const = 0;
    virtual int getKey() const = 0;
};

class ZUVO_API IMouseButtonEvent : public virtual IEvent {
public:
    virtual int getType() const = 0;
    virtual int getButtonNumber() const = 0;
    virtual CPoint getMousePosition() const = 0;
};

class ZUVO_API IMouseCrossEvent : public virtual IEvent {
public:
    virtual int getType() const = 0;
};

class ZUVO_API IMouseDragEvent : public virtual IEvent {
public:
    // Where the button that started the drag went down.
    virtual CPoint getBeginMousePosition() const = 0;
    virtual CPoint getMousePosition() const = 0;
    virtual int getButtonNumber() const = 0;
};

class ZUVO_API IMouseMoveEvent : public virtual IEvent {
public:
    virtual CPoint getMousePosition() const = 0;
};

class ZUVO_API IMouseWheelEvent : public virtual IEvent {
public:
    virtual double getDelta() const = 0;
    virtual int getWheelNumber() const = 0;
    virtual CPoint getMousePosition() const = 0;
};

// The records store what they are given, unchecked; the source may be null.

class ZUVO_API CKeyEvent : public CObject, public virtual IKeyEvent {
public:
    CKeyEvent(IBase* source, int type, int key);
    explicit CKeyEvent(IKeyEvent const& other);

    PT<IBase> getSource() const override;
    int getType() const override;
    int getKey() const override;

private:
    P<IBase> m_source;
    int32_t m_type;
    int32_t m_key;
};

class ZUVO_API CMouseButtonEvent : public CObject, public virtual IMouseButtonEvent {
public:
    CMouseButtonEvent(IBase* source, int type, int buttonNumber, CPoint const& position);
    explicit CMouseButtonEvent(IMouseButtonEvent const& other);

    PT<IBase> getSource() const override;
    int getType() const override;
    int getButtonNumber() const override;
    CPoint getMousePosition() const override;

private:
    P<IBase> m_source;
    int32_t m_type;
    int32_t m_buttonNumber;
    CPoint m_position;
};

class ZUVO_API CMouseCrossEvent : public CObject, public virtual IMouseCrossEvent {
public:
    CMouseCrossEvent(IBase* source, int type);
    explicit CMouseCrossEvent(IMouseCrossEvent const& other);

    PT<IBase> getSource() const override;
    int getType() const override;

private:
    P<IBase> m_source;
    int32_t m_type;
};

class ZUVO_API CMouseDragEvent : public CObject, public virtual IMouseDragEvent {
public:
    CMouseDragEvent(IBase* source, CPoint const& beginPosition, CPoint const& position, int buttonNumber);
    explicit CMouseDragEvent(IMouseDragEvent const& other);

    PT<IBase> getSource() const override;
    CPoint getBeginMousePosition() const override;
    CPoint getMousePosition() const override;
    int getButtonNumber() const override;

private:
    P<IBase> m_source;
    CPoint m_beginPosition;
    CPoint m_position;
    int32_t m_buttonNumber;
};

class ZUVO_API CMouseMoveEvent : public CObject, public virtual IMouseMoveEvent {
public:
    CMouseMoveEvent(IBase* source, CPoint const& position);
    explicit CMouseMoveEvent(IMouseMoveEvent const& other);

    PT<IBase> getSource() const override;
    CPoint getMousePosition() const override;

private:
    P<IBase> m_source;
    CPoint m_position;
};

class ZUVO_API CMouseWheelEvent : public CObject, public virtual IMouseWheelEvent {
public:
    CMouseWheelEvent(IBase* source, double delta, int wheelNumber, CPoint const& position);
    explicit CMouseWheelEvent(IMouseWheelEvent const& other);

    PT<IBase> getSource() const override;
    double getDelta() const override;
    int getWheelNumber() const override;
    CPoint getMousePosition() const override;

private:
    P<IBase> m_source;
    double m_delta;
    int32_t m_wheelNumber;
    CPoint m_position;
};

} // namespace gui
} // namespace zuvo

#endif
