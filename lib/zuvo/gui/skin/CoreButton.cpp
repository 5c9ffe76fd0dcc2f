/*
 * Runs a button's states, picks the skin layers that fit them and reports clicks. Mouse events
 * change the enabled state, which becomes the shown state unless the button is disabled; a change
 * of the shown state selects new active layers and repaints. If the skin is not a button skin, the
 * button paints and measures itself. A click reaches the listeners first and the facade's click
 * handlers last.
 */
#include "zuvo/gui/skin/CoreButton.h"

#include "zuvo/containers/ConstArray.h"
#include "zuvo/gui/drawing/Draw.h"
#include "zuvo/gui/window/InputEvents.h"
#include "zuvo/gui/window/Window.h"
#include "zuvo/gui/skin/LayerManager.h"
#include "zuvo/gui/skin/LayerSets.h"
#include "zuvo/gui/skin/Skin.h"

namespace zuvo {
namespace gui {
namespace skin {

CCoreButton::CCoreButton(IButton* button, TConstOptArg<IValueList> options)
    : CCoreWindow(button, options), m_button(button), m_state(0), m_enabledState(0) {
    m_defaultSkinID = String("button");
    // m_state is what is shown, 3 while disabled; m_enabledState is what is shown once the button
    // is enabled.
    m_state = m_enabled ? 0 : 3;
    // Listeners registered on the facade before this core existed are taken over, and each keeps
    // its strong or weak kind.
    P<IFrailEnum> listeners = button->getFrailButtonListenerEnum();
    while (listeners && listeners->hasMore()) {
        PFrail<IBase> entry = listeners->nextFrail();
        IButtonListener* listener = dynamic_cast<IButtonListener*>(entry.get());
        if (!listener) continue;
        if (entry.isStrong()) {
            m_buttonListeners.addStrong(listener);
        } else {
            m_buttonListeners.addWeak(listener);
        }
    }
    initSkinnedCore();
}

CCoreButton::~CCoreButton() {}

void CCoreButton::addButtonListenerStrong(IButtonListener* listener) {
    if (listener) m_buttonListeners.addStrong(listener);
}

void CCoreButton::addButtonListenerWeak(IButtonListener* listener) {
    if (listener) m_buttonListeners.addWeak(listener);
}

bool CCoreButton::removeButtonListener(IButtonListener* listener) { return m_buttonListeners.remove(listener); }

void CCoreButton::setState(int state) {
    if (state == m_state) return;
    int previous = m_state;
    m_state = state;
    updateActiveLayers(true, previous);
}

// The state is remembered even while disabled. If a button is disabled in state 1 and the mouse
// then leaves, 3 stays on show, and enabling it later brings up 0 instead of the outdated 1.
void CCoreButton::setEnabledState(int state) {
    m_enabledState = state;
    if (m_enabled) setState(state);
}

// Passing the current state as the previous one leaves out the transition layers.
void CCoreButton::updateActiveLayers(bool repaint) { updateActiveLayers(repaint, m_state); }

// Going from state 0 to 1 activates the transition layers for that pair, followed by the layers of
// state 1. An invisible button or one without a button skin gets an empty set.
void CCoreButton::updateActiveLayers(bool repaint, int previousState) {
    P<CConstArray> active = newObj<CConstArray>();
    if (m_buttonSkin && m_visible) {
        if (previousState != m_state) {
            appendLayerEnum(*active, m_buttonSkin->getTransitionLayerEnum(previousState, m_state));
        }
        appendLayerEnum(*active, m_buttonSkin->getStateLayerEnum(m_state));
    }
    bool changed = m_layerManager->setActiveLayerSet(WConstEnum<ILayer>(active->getConstElementEnum()));
    // Without a button skin the layer set stays empty and reports no change, yet paintUnskinned()
    // depends on the state, so a repaint is still needed.
    if (repaint && (changed || !m_buttonSkin)) m_window->repaint(nil);
}

void CCoreButton::onSkinChanged() {
    m_buttonSkin = tryCast<IButtonSkin>(m_skin.get());
    // The old layers go even when the new skin is not a button skin, or they would outlive the
    // skin they came from.
    m_layerManager->removeAllLayers();
    if (!m_buttonSkin) return;
    // Registers the layers of all 4 states and all 16 pairs up front, so that updateActiveLayers()
    // only has to choose among known layers.
    for (int s = 0; s < 4; ++s) {
        addLayerEnum(*m_layerManager, m_buttonSkin->getStateLayerEnum(s));
        for (int t = 0; t < 4; ++t) addLayerEnum(*m_layerManager, m_buttonSkin->getTransitionLayerEnum(s, t));
    }
}

unsigned int CCoreButton::calcEventMask() const {
    // Adds the two kinds of events that the mouse handlers below depend on.
    return CCoreWindow::calcEventMask() | MaskMouseButton | MaskMouseCross;
}

void CCoreButton::setTextImpl(String const& text) {
    CCoreWindow::setTextImpl(text);
    repaint(nil);
}

void CCoreButton::setEnabledImpl(bool enabled) {
    CCoreWindow::setEnabledImpl(enabled);
    setState(enabled ? m_enabledState : 3);
}

void CCoreButton::virtualWindowHandleMouseButtonEventImpl(IMouseButtonEvent const& event) {
    CCoreWindow::virtualWindowHandleMouseButtonEventImpl(event);
    if (event.getButtonNumber() != 0) return;
    if (event.getType() == 0) {
        setEnabledState(2);
    } else if (event.getType() == 1) {
        setEnabledState(1);
        // Comes last because a listener may release the button; the state has already been updated
        // by then.
        if (m_enabled) notifyButtonClicked();
    }
}

void CCoreButton::virtualWindowHandleMouseCrossEventImpl(IMouseCrossEvent const& event) {
    CCoreWindow::virtualWindowHandleMouseCrossEventImpl(event);
    if (event.getType() == 0) {
        setEnabledState(1);
    } else if (event.getType() == 1) {
        setEnabledState(0);
    }
}

void CCoreButton::notifyButtonClicked() {
    // The facade, and with it this core, may lose its last outside reference
    // in a listener or handler: nothing of the core is touched after the
    // handlers.
    P<IButton> facade(m_button);
    int count = m_buttonListeners.getElementCount();
    for (int i = count - 1; i >= 0; --i) {
        // A listener may remove others during the loop. With 3 entries, if the call at index 2
        // leaves only 1, index 1 is skipped and index 0 is still called.
        if (i >= m_buttonListeners.getElementCount()) continue;
        PFrail<IButtonListener> entry = m_buttonListeners.getAt(i);
        P<IButtonListener> listener(entry.get());
        // The entry yields null when there is no object left to call; otherwise the local
        // reference holds the listener during its call.
        if (listener) listener->onButtonClicked(facade.get());
    }
    facade->handlersClicked().call(facade.get());
}

void CCoreButton::paintUnskinned(IDraw& draw) {
    int w = m_rect.width;
    int h = m_rect.height;
    draw.setColor(m_state == 2 ? CColor::LightGray : CColor::White);
    draw.fillRect(CRect(0, 0, w, h));
    draw.setColor(m_state == 3 ? CColor::LightGray : CColor::Black);
    if (m_font) draw.setFont(m_font.get());
    CSize text = draw.getTextSize(m_text);
    // Centres the text: a width of 100 and a text 40 wide start it at 30. Text wider than the
    // button starts at a negative position.
    draw.drawText(CPoint((w - text.width) / 2, (h - text.height) / 2), m_text);
    if (m_state == 1 || m_state == 2) {
        draw.setColor(CColor::White);
    } else if (m_state == 3) {
        draw.setColor(CColor::DarkGray);
    } else {
        draw.setColor(CColor::Black);
    }
    draw.drawRect(CRect(0, 0, w, h));
}

CLayoutSize CCoreButton::layoutGetDesiredSizeUnskinned(int sizeType) const {
    if (sizeType == 2) return CLayoutSize(-1, -1, true, true);
    CSize text = virtualWindowCalcTextSize(m_text, nil, true);
    // The 4 extra units leave 2 on each side once paintUnskinned() centres the text.
    return CLayoutSize(text.width + 4, text.height + 4, true, true);
}

PT<ICoreButton> CCoreButtonFactory::createCoreButton(IButton* facade, TConstOptArg<IValueList> options) {
    return newObj<CCoreButton>(facade, options);
}

} // namespace skin
} // namespace gui
} // namespace zuvo
