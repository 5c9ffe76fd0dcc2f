/*
 * Gives page elements their link behaviour: a non-empty link address makes an element show the
 * link cursor and pass clicks to its control. The control is a bare pointer, so detachControl has
 * to clear it before the control goes away.
 */
#include "minihtml/HTMLElement.h"

#include "minihtml/HTMLControl.h"
#include "zuvo/gui/drawing/MouseCursor.h"
#include "zuvo/gui/window/Window.h"
#include "zuvo/gui/window/WindowSystem.h"

namespace minihtml {

CHTMLElement::CHTMLElement(CHTMLControl* control)
    : control(control), linkURL(""), linkTarget(""), vertAlign(3), horzAlign(0), anchor(0), width(0), height(0),
      baseLineAscent(0), baseLineDescent(0) {}

CHTMLElement::~CHTMLElement() {}

bool CHTMLElement::updateMouseCursor(zuvo::gui::IWindow* window, int, int) {
    if (linkURL->isEmpty()) return false;
    showLinkCursor(window);
    return true;
}

void CHTMLElement::showLinkCursor(zuvo::gui::IWindow* window) {
    zuvo::P<zuvo::gui::IWindowSystem> system = zuvo::gui::IWindowSystem::getGlobalInstance();
    zuvo::P<zuvo::gui::IMouseCursor> cursor = system ? system->getDefaultMouseCursor(11) : nullptr;
    if (window) window->setMouseCursor(cursor.get());
}

// An element that belongs to a different control keeps it. Once detached, handleMouseClick does
// nothing.
void CHTMLElement::detachControl(CHTMLControl* from) {
    if (control == from) control = nullptr;
}

void CHTMLElement::handleMouseClick(int, int, int) {
    if (linkURL->isEmpty() || !control) return;
    control->onLinkClicked(linkURL, linkTarget);
}

void CHTMLElement::deliverImage(CHTMLElement*, zuvo::String const&, zuvo::gui::IImage*, zuvo::IBase*, bool&) {}

void CHTMLElement::setLinkURL(zuvo::String const& url, zuvo::String const& target) {
    linkURL = url;
    linkTarget = target;
}

CHTMLEndAnchorExpansion::CHTMLEndAnchorExpansion(CHTMLControl* control, int endAnchorExpansionID, int horzAlign)
    : CHTMLElement(control), endAnchorExpansionID(endAnchorExpansionID) {
    // Width and height stay 0 from the base constructor, so the marker takes up no room.
    setHorzAlign(horzAlign);
}

} // namespace minihtml
