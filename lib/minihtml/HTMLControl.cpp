#include "minihtml/HTMLControl.h"

#include "minihtml/HTMLElement.h"
#include "minihtml/HTMLMap.h"
#include "minihtml/Parser.h"
#include "minihtml/Style.h"

namespace minihtml {

using namespace zuvo;

CHTMLControl::CHTMLControl(gui::IWindow* parent, gui::ILayoutGroup* layoutGroup, int borders)
    : CFlowControl(parent, layoutGroup, borders), blockLayout(false) {}

CHTMLControl::~CHTMLControl() {
    clear();
    linkHandler = nullptr;
    imageManager = nullptr;
}

bool CHTMLControl::initFromString(char const* text) {
    P<CHTMLControl> keep(this);
    beginLoad();
    {
        CParser parser(this);
        parser.fromString(text);
    }
    endLoad();
    return true;
}

bool CHTMLControl::initFromElement(TiXmlElement* root) {
    P<CHTMLControl> keep(this);
    beginLoad();
    {
        CParser parser(this);
        parser.fromElement(root);
    }
    endLoad();
    return true;
}

void CHTMLControl::beginBlockLayout() {
    blockLayout = true;
}

int CHTMLControl::doContentLayout(int width, int height) {
    if (blockLayout) return contentHeight;
    return CFlowControl::doContentLayout(width, height);
}

void CHTMLControl::endBlockLayout() {
    blockLayout = false;
    setDirty(true);
}

void CHTMLControl::clear() {
    setBackColor(gui::CColor(255, 255, 255));
    if (imageManager) imageManager->cancelImageRequests(this);
    style = nullptr;
    lastElement = nullptr;
    clearExcludedSpaceStacks();
    clearLineStack();
    clearElements();
    maps.clear();
}

void CHTMLControl::addElement(CHTMLElement* element) {
    P<CHTMLElement> keep(element);
    if (lastElement) {
        lastElement->setNextElement(keep.get());
    } else {
        elements = keep;
    }
    lastElement = keep;
}

void CHTMLControl::addMap(CHTMLMap* map) {
    maps.push_back(P<CHTMLMap>(map));
}

PT<CHTMLMap> CHTMLControl::findMap(String const& useMap) const {
    if (useMap->getLength() < 1) return nullptr;
    String const name = useMap->slice(1, useMap->getLength());
    for (P<CHTMLMap> const& map : maps) {
        if (map->getName() == name) return PT<CHTMLMap>(map.get());
    }
    return nullptr;
}

PT<CHTMLControl::IImageManager> CHTMLControl::getImageManager() const {
    return PT<IImageManager>(imageManager.get());
}

void CHTMLControl::setImageManager(IImageManager* manager) {
    P<IImageManager> keep(manager);
    imageManager = keep;
}

void CHTMLControl::setLinkHandler(ILinkHandler* handler) {
    P<ILinkHandler> keep(handler);
    linkHandler = keep;
}

void CHTMLControl::onLinkClicked(String const& url, String const& target) {
    P<ILinkHandler> handler = linkHandler;
    if (handler) handler->onLinkClicked(this, url, target);
}

void CHTMLControl::deliverImage(CHTMLElement* element, String const& url, gui::IImage* image, IBase* userData,
                                bool& relayout) {
    P<CStyle> held = style;
    if (held && userData && userData == static_cast<IBase*>(held.get())) {
        held->deliverImage(url, image, userData, relayout);
    }
    if (element) element->deliverImage(element, url, image, userData, relayout);
    if (relayout) setDirty(true);
}

} // namespace minihtml
