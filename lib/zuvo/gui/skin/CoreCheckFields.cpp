#include "zuvo/gui/skin/CoreCheckFields.h"

#include "zuvo/containers/ConstArray.h"
#include "zuvo/gui/drawing/Draw.h"
#include "zuvo/gui/window/InputEvents.h"
#include "zuvo/gui/window/Window.h"
#include "zuvo/gui/skin/FieldSkin.h"
#include "zuvo/gui/skin/LayerManager.h"
#include "zuvo/gui/skin/LayerSets.h"
#include "zuvo/gui/skin/Skin.h"

namespace zuvo {
namespace gui {
namespace skin {

// ---------------------------------------------------------------- shared part

CCoreCheckField::CCoreCheckField(IWindow* window, TConstOptArg<IValueList> options)
    : CCoreWindow(window, options), m_state(-1), m_checked(false), m_mouseInside(false), m_pressed(false) {}

CCoreCheckField::~CCoreCheckField() {}

void CCoreCheckField::initCheckField(bool checked) {
    m_checked = checked;
    m_state = calcState();
    updateActiveLayers(true, m_state);
    updateSkin(false);
    updateEventMask();
}

void CCoreCheckField::setFlag(bool checked) {
    m_checked = checked;
    updateState();
}

int CCoreCheckField::calcState() const {
    if (m_checked) {
        if (!m_enabled) return 2;
        if (m_pressed) return 7;
        return m_mouseInside ? 1 : 0;
    }
    if (!m_enabled) return 6;
    if (m_pressed) return 3;
    return m_mouseInside ? 5 : 4;
}

void CCoreCheckField::updateState() {
    int state = calcState();
    if (state == m_state) return;
    int previous = m_state == -1 ? state : m_state;
    m_state = state;
    updateActiveLayers(true, previous);
}

void CCoreCheckField::updateActiveLayers(bool repaint) { updateActiveLayers(repaint, m_state); }

void CCoreCheckField::updateActiveLayers(bool repaint, int previousState) {
    P<CConstArray> active = newObj<CConstArray>();
    if (m_fieldSkin && m_visible) {
        if (previousState != m_state) appendLayerEnum(*active, getTransitionLayers(previousState, m_state));
        appendLayerEnum(*active, getStateLayers(m_state));
    }
    bool changed = m_layerManager->setActiveLayerSet(WConstEnum<ILayer>(active->getConstElementEnum()));
    if (repaint && (changed || !m_fieldSkin)) m_window->repaint(nil);
}

void CCoreCheckField::onSkinChanged() {
    m_fieldSkin = castSkin(m_skin.get());
    m_layerManager->removeAllLayers();
    if (!m_fieldSkin) return;
    for (int s = 0; s < 8; ++s) {
        addLayerEnum(*m_layerManager, getStateLayers(s));
        for (int t = 0; t < 8; ++t) addLayerEnum(*m_layerManager, getTransitionLayers(s, t));
    }
}

unsigned int CCoreCheckField::calcEventMask() const {
    return CCoreWindow::calcEventMask() | MaskMouseButton | MaskMouseCross;
}

void CCoreCheckField::setTextImpl(String const& text) {
    CCoreWindow::setTextImpl(text);
    repaint(nil);
}

void CCoreCheckField::setEnabledImpl(bool enabled) {
    CCoreWindow::setEnabledImpl(enabled);
    if (!enabled) m_pressed = false;
    updateState();
}

void CCoreCheckField::virtualWindowHandleMouseButtonEventImpl(IMouseButtonEvent const& event) {
    CCoreWindow::virtualWindowHandleMouseButtonEventImpl(event);
    if (!m_enabled || event.getButtonNumber() != 0) return;
    if (event.getType() == 0) {
        m_pressed = true;
    } else if (event.getType() == 1) {
        m_pressed = false;
        // A state listener may drop the facade's last outside reference: the
        // facade stays until the state is shown.
        P<IWindow> keep(m_window);
        onRelease();
        updateState();
        return;
    }
    updateState();
}

void CCoreCheckField::virtualWindowHandleMouseCrossEventImpl(IMouseCrossEvent const& event) {
    CCoreWindow::virtualWindowHandleMouseCrossEventImpl(event);
    if (event.getType() == 0) {
        m_mouseInside = true;
    } else if (event.getType() == 1) {
        m_mouseInside = false;
        m_pressed = false;
    }
    updateState();
}

void CCoreCheckField::paintUnskinned(IDraw& draw) {
    int w = m_rect.width;
    int h = m_rect.height;
    draw.setColor(m_mouseInside && m_enabled ? CColor::LightGray : CColor::White);
    draw.fillRect(CRect(0, 0, w, h));
    draw.setColor(m_enabled ? CColor::Black : CColor::LightGray);
    CRect box(2, (h - 9) / 2, 9, 9);
    paintMark(draw, box);
    if (m_checked) {
        draw.drawLine(CPoint(box.x, box.y), CPoint(box.x + 8, box.y + 8));
        draw.drawLine(CPoint(box.x, box.y + 8), CPoint(box.x + 8, box.y));
    }
    if (m_font) draw.setFont(m_font.get());
    CSize text = draw.getTextSize(m_text);
    draw.drawText(CPoint(box.x + 9 + 1, (h - text.height) / 2), m_text);
}

CLayoutSize CCoreCheckField::layoutGetDesiredSizeUnskinned(int sizeType) const {
    if (sizeType == 2) return CLayoutSize(-1, -1, true, true);
    CSize text = virtualWindowCalcTextSize(m_text, nil, true);
    return CLayoutSize(text.width + 15, text.height > 8 ? text.height + 4 : 13, true, true);
}

// ---------------------------------------------------------------- check box

CCoreCheckBox::CCoreCheckBox(ICheckBox* checkBox, TConstOptArg<IValueList> options)
    : CCoreCheckField(checkBox, options), m_checkBox(checkBox) {
    m_defaultSkinID = String("checkbox");
    initCheckField(checkBox->isChecked());
}

CCoreCheckBox::~CCoreCheckBox() {}

void CCoreCheckBox::setChecked(bool checked) { setFlag(checked); }
bool CCoreCheckBox::isChecked() const { return getFlag(); }
void CCoreCheckBox::addCheckBoxStateListenerStrong(ICheckBoxStateListener*) {}
void CCoreCheckBox::addCheckBoxStateListenerWeak(ICheckBoxStateListener*) {}
bool CCoreCheckBox::removeCheckBoxStateListener(ICheckBoxStateListener*) { return false; }

PCT<ISkin> CCoreCheckBox::castSkin(ISkin const* skin) const {
    return PCT<ISkin>(tryCast<ICheckBoxSkin>(skin));
}

PT<IConstEnum> CCoreCheckBox::getStateLayers(int state) const {
    return dynamic_cast<ICheckBoxSkin const*>(m_fieldSkin.get())->getStateLayerEnum(state);
}

PT<IConstEnum> CCoreCheckBox::getTransitionLayers(int from, int to) const {
    return dynamic_cast<ICheckBoxSkin const*>(m_fieldSkin.get())->getTransitionLayerEnum(from, to);
}

void CCoreCheckBox::onRelease() { m_checkBox->setChecked(!getFlag()); }

void CCoreCheckBox::paintMark(IDraw& draw, CRect const& box) { draw.drawRect(box); }

// ---------------------------------------------------------------- select field

CCoreSelectField::CCoreSelectField(ISelectField* selectField, TConstOptArg<IValueList> options)
    : CCoreCheckField(selectField, options), m_selectField(selectField) {
    m_defaultSkinID = String("selectfield");
    initCheckField(selectField->isSelected());
}

CCoreSelectField::~CCoreSelectField() {}

void CCoreSelectField::setSelected(bool selected) { setFlag(selected); }
bool CCoreSelectField::isSelected() const { return getFlag(); }

PCT<ISkin> CCoreSelectField::castSkin(ISkin const* skin) const {
    return PCT<ISkin>(tryCast<ISelectFieldSkin>(skin));
}

PT<IConstEnum> CCoreSelectField::getStateLayers(int state) const {
    return dynamic_cast<ISelectFieldSkin const*>(m_fieldSkin.get())->getStateLayerEnum(state);
}

PT<IConstEnum> CCoreSelectField::getTransitionLayers(int from, int to) const {
    return dynamic_cast<ISelectFieldSkin const*>(m_fieldSkin.get())->getTransitionLayerEnum(from, to);
}

void CCoreSelectField::onRelease() {
    if (!getFlag()) m_selectField->setSelected(true);
}

void CCoreSelectField::paintMark(IDraw& draw, CRect const& box) {
    draw.drawOval(box, 1);
    if (isPressed()) draw.setColor(CColor::Red);
}

// ---------------------------------------------------------------- factories

PT<ICoreCheckBox> CCoreCheckBoxFactory::createCoreCheckBox(ICheckBox* facade, TConstOptArg<IValueList> options) {
    return newObj<CCoreCheckBox>(facade, options);
}

PT<ICoreSelectField> CCoreSelectFieldFactory::createCoreSelectField(ISelectField* facade,
                                                                   TConstOptArg<IValueList> options) {
    return newObj<CCoreSelectField>(facade, options);
}

} // namespace skin
} // namespace gui
} // namespace zuvo
