/*
 * Draws and measures static text in two cores built on CCoreWindow, one for a single line and one
 * for text broken to a width, and supplies the factories that create them. When the skin changes,
 * the layers of a field skin are loaded into the core's layer manager; the visible state then
 * decides whether all or none of them are active. The base class chooses between those layers and
 * the unskinned methods here for painting and for desired sizes. Both constructors end with
 * initSkinnedCore, because the overrides here are not in effect while the base constructor runs.
 */
#include "zuvo/gui/skin/CoreTextFields.h"

#include "zuvo/containers/ConstArray.h"
#include "zuvo/gui/drawing/Draw.h"
#include "zuvo/gui/drawing/Font.h"
#include "zuvo/gui/window/TextTools.h"
#include "zuvo/gui/window/Window.h"
#include "zuvo/gui/skin/FieldSkin.h"
#include "zuvo/gui/skin/LayerManager.h"

namespace zuvo {
namespace gui {
namespace skin {

namespace {

// The skin as a field skin, its layers loaded into the manager.
PC<IFieldSkin> loadFieldSkin(ISkin const* skin, CLayerManager& layers) {
    PC<IFieldSkin> fieldSkin(tryCast<IFieldSkin>(static_cast<IBase const*>(skin)));
    // The old layers go before the check, so a skin of another kind leaves the manager empty
    // instead of keeping the previous layers.
    layers.removeAllLayers();
    if (!fieldSkin) return fieldSkin;
    P<IConstEnum> walk = fieldSkin->getLayerEnum();
    while (walk && walk->hasMore()) {
        PC<IBase> item = walk->nextConst();
        ILayer const* layer = tryCast<ILayer>(item.get());
        if (layer) layers.addLayer(layer);
    }
    return fieldSkin;
}

// All layers of the field skin while visible, none else; repaints the window
// when asked and the set changed (always without a field skin).
void showFieldSkin(IFieldSkin const* fieldSkin, bool visible, CLayerManager& layers, IWindow* window,
                   bool repaint) {
    // Stays empty for a hidden window or without a field skin; activating the empty set is what
    // hides the layers.
    P<CConstArray> active = newObj<CConstArray>();
    if (fieldSkin && visible) {
        P<IConstEnum> all = fieldSkin->getLayerEnum();
        active->addAll(*all);
    }
    bool changed = layers.setActiveLayerSet(WConstEnum<ILayer>(active->getConstElementEnum()));
    if (!fieldSkin) changed = true;
    if (changed && repaint) window->repaint(nil);
}

// Any value other than 1 and 2, such as 7 or -1, falls back to 0.0 and so draws as left.
double alignFactor(int align) {
    if (align == 1) return 0.5;
    if (align == 2) return 1.0;
    return 0.0;
}

} // namespace

// ---------------------------------------------------------------- text field

CCoreTextField::CCoreTextField(ITextField* textField, TConstOptArg<IValueList> options)
    : CCoreWindow(textField, options), m_textAlign(0) {
    // Must be set before initSkinnedCore: the skin is looked up under this name when the window
    // has no "skin" property.
    m_defaultSkinID = String("textfield");
    m_textAlign = textField->getTextAlign();
    m_window->invalidate(nil);
    initSkinnedCore();
}

CCoreTextField::~CCoreTextField() { m_fieldSkin = nullptr; }

void CCoreTextField::setTextAlign(int align) {
    m_textAlign = align;
    m_window->invalidate(nil);
}

int CCoreTextField::getTextAlign() const { return m_textAlign; }

void CCoreTextField::onSkinChanged() { m_fieldSkin = loadFieldSkin(m_skin.get(), *m_layerManager); }

void CCoreTextField::updateActiveLayers(bool repaint) {
    showFieldSkin(m_fieldSkin.get(), m_visible, *m_layerManager, m_window, repaint);
}

void CCoreTextField::setTextImpl(String const& text) {
    CCoreWindow::setTextImpl(text);
    repaint(nil);
}

void CCoreTextField::paintUnskinned(IDraw& draw) {
    draw.setColor(m_textColor);
    if (m_font) draw.setFont(m_font.get());
    CSize const text = draw.getTextSize(m_text);
    // Relative to the window's own corner. Height 30 with text 16 high gives 7; text 40 high gives
    // -5 and runs over equally above and below.
    int const y = (m_rect.height - text.height) / 2;
    int x = 0;
    if (m_textAlign == 1) {
        // With a width of 100 and text 40 wide, centred text starts at 30 and right-aligned text
        // at 60. Text wider than the window gives a negative x.
        x = (m_rect.width - text.width) / 2;
    } else if (m_textAlign == 2) {
        x = m_rect.width - text.width;
    }
    draw.drawText(CPoint(x, y), m_text);
}

CLayoutSize CCoreTextField::layoutGetDesiredSizeUnskinned(int sizeType) const {
    if (sizeType == 2) return CLayoutSize(-1, -1, true, true);
    // Asks the parent directly, past the text layers that calcTextSize would try; for nil the base
    // puts in m_font if there is one.
    CSize const text = virtualWindowCalcTextSize(m_text, nil, true);
    return CLayoutSize(text.width, text.height, true, true);
}

// ---------------------------------------------------------------- text area

CCoreTextArea::CCoreTextArea(ITextArea* textArea, TConstOptArg<IValueList> options)
    : CCoreWindow(textArea, options), m_textAlign(0) {
    m_defaultSkinID = String("textarea");
    m_textAlign = static_cast<ITextField*>(textArea)->getTextAlign();
    m_window->invalidate(nil);
    initSkinnedCore();
}

CCoreTextArea::~CCoreTextArea() { m_fieldSkin = nullptr; }

void CCoreTextArea::setTextAlign(int align) {
    m_textAlign = align;
    m_window->invalidate(nil);
}

int CCoreTextArea::getTextAlign() const { return m_textAlign; }

void CCoreTextArea::onSkinChanged() { m_fieldSkin = loadFieldSkin(m_skin.get(), *m_layerManager); }

void CCoreTextArea::updateActiveLayers(bool repaint) {
    showFieldSkin(m_fieldSkin.get(), m_visible, *m_layerManager, m_window, repaint);
}

void CCoreTextArea::setTextImpl(String const& text) {
    CCoreWindow::setTextImpl(text);
    repaint(nil);
}

void CCoreTextArea::paintUnskinned(IDraw& draw) {
    draw.setColor(m_textColor);
    if (m_font) draw.setFont(m_font.get());
    P<CTextTools> tools = newObj<CTextTools>(m_window, m_font.get());
    tools->drawMultiLineTextIntoRect(draw, CRect(0, 0, m_rect.width, m_rect.height), m_text, nullptr, 1.0,
                                     alignFactor(m_textAlign), 0.0, true);
}

CLayoutSize CCoreTextArea::layoutGetDesiredSizeUnskinned(int sizeType) const {
    if (sizeType == 2) return CLayoutSize(-1, -1, true, true);
    CLayoutSize const current = getCurrentLayoutSizeImpl();
    P<CTextTools> tools = newObj<CTextTools>(m_window, m_font.get());
    // Uses the width the layout has set so far. The base drops its cached sizes when that width
    // changes, so the height is then worked out again.
    int const height = tools->calcHeightFromWidth(m_text, nullptr, current.width, 1.0, nullptr);
    return CLayoutSize(0, height, true, current.widthFinal);
}

// ---------------------------------------------------------------- factories

PT<ICoreTextField> CCoreTextFieldFactory::createCoreTextField(ITextField* textField,
                                                              TConstOptArg<IValueList> options) {
    // The constructor registers the core with the parent window and throws when there is no
    // suitable parent, so no half-made core is returned.
    return newObj<CCoreTextField>(textField, options);
}

PT<ICoreTextArea> CCoreTextAreaFactory::createCoreTextArea(ITextArea* textArea, TConstOptArg<IValueList> options) {
    return newObj<CCoreTextArea>(textArea, options);
}

} // namespace skin
} // namespace gui
} // namespace zuvo
