#include "minihtml/FlowControl.h"

#include "minihtml/FlowElement.h"
#include "minihtml/Style.h"
#include "zuvo/gui/CanvasWindow.h"
#include "zuvo/gui/Draw.h"
#include "zuvo/gui/LayerLayout.h"
#include "zuvo/gui/ScrollContentPanel.h"
#include "zuvo/gui/ScrollPanel.h"

namespace minihtml {

using namespace zuvo;
using namespace zuvo::gui;

CFlowControl::CFlowControl(IWindow* parent, ILayoutGroup* layoutGroup, int borders)
    : backColor(255, 255, 255), horzMargin(borders ? 3 : 0), vertMargin(borders ? 3 : 0), dirty(false) {
    scrollPanel = newObj<CScrollPanel>(TOptArg<IWindow>(parent), TOptArg<ILayoutGroup>(layoutGroup));
    P<IScrollContentPanel> content = scrollPanel->getContentPanel();
    content->setLayout(newObj<CLayerLayout>());
    contentWindow = newObj<CCanvasWindow>(TOptArg<IWindow>(content.get()));
}

CFlowControl::~CFlowControl() {
    clearElements();
    style = nullptr;
}

PT<IWindow> CFlowControl::getWindow() const {
    return PT<IWindow>(scrollPanel.get());
}

PT<IWindow> CFlowControl::getContentWindow() const {
    return PT<IWindow>(contentWindow.get());
}

void CFlowControl::setStyle(CStyle* value) {
    P<CStyle> keep(value);
    style = keep;
}

PT<CStyle> CFlowControl::getStyle() const {
    return PT<CStyle>(style.get());
}

void CFlowControl::paintBackground(IDraw& draw) {
    CRect const clip = draw.getClipRect();
    draw.setColor(backColor);
    draw.fillRect(clip);
    if (style) style->paint(draw, clip);
}

void CFlowControl::paintContent(IDraw& draw) {
    for (CFlowElement* element = elements.get(); element; element = element->getNext()) {
        if (!element->isSkipped()) element->paint(draw);
    }
}

void CFlowControl::clearElements() {
    P<CFlowElement> rest = elements;
    elements = nullptr;
    while (rest) {
        P<CFlowElement> after = rest->next;
        rest->next = nullptr;
        rest = after;
    }
}

} // namespace minihtml
