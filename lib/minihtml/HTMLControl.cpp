/*
 * Loads a page into the element chain, replaces it on navigation, and passes pictures and link
 * clicks between the elements and the host's handlers. Both init methods run the parser inside a
 * load scope; navigate fetches the text first, clears the old page and then goes through
 * initFromString. Handlers may call back into the control or drop it, so methods that call out
 * hold a counted reference to the control, and to the handler they use, until they return.
 */
#include "minihtml/HTMLControl.h"

#include <exception>

#include "minihtml/HTMLElement.h"
#include "minihtml/HTMLMap.h"
#include "minihtml/Parser.h"
#include "minihtml/Style.h"
#include "zuvo/core/Errors.h"
#include "zuvo/services/System.h"
#include "zuvo/core/URI.h"
#include "zuvo/gui/drawing/MouseCursor.h"
#include "zuvo/gui/window/Window.h"
#include "zuvo/gui/window/WindowSystem.h"

namespace minihtml {

using namespace zuvo;

namespace {

// Calls endLoad when it goes, also when the load throws.
class CLoadScope {
public:
    // If beginLoad throws, the scope never came to exist and its destructor does not call endLoad.
    explicit CLoadScope(CHTMLControl* control) : m_control(control) { m_control->beginLoad(); }
    // Destructors are noexcept by default; without noexcept(false) an exception from endLoad would
    // end the program instead of reaching the caller.
    ~CLoadScope() noexcept(false) {
        // The count is compared with the one at construction, not with zero. A load started while
        // another exception unwinds begins at 1, and on a normal exit 1 > 1 is false, so an
        // exception of endLoad still gets out.
        if (std::uncaught_exceptions() > m_exceptions) {
            // The parser's exception is the one that passes on.
            try {
                m_control->endLoad();
            } catch (...) {
            }
            return;
        }
        m_control->endLoad();
    }
    CLoadScope(CLoadScope const&) = delete;
    CLoadScope& operator=(CLoadScope const&) = delete;

private:
    CHTMLControl* m_control;
    int m_exceptions = std::uncaught_exceptions();
};

} // namespace

CHTMLControl::CHTMLControl(gui::IWindow* parent, gui::ILayoutGroup* layoutGroup, int borders)
    : CFlowControl(parent, layoutGroup, borders), blockLayout(false) {}

CHTMLControl::~CHTMLControl() {
    // Cancels the host's requests while it is still set.
    clear();
    maps.clear();
    lastElement = nullptr;
    linkHandler = nullptr;
    navigateHandler = nullptr;
    imageManager = nullptr;
}

// ---------------------------------------------------------------- loading

bool CHTMLControl::initFromString(char const* text) {
    // Declared before the load scope and so destroyed after it: the control is still there when
    // endLoad runs. The inner block ends the parser before that.
    P<CHTMLControl> keep(this);
    CLoadScope load(this);
    {
        CParser parser(this);
        parser.fromString(text);
    }
    return true;
}

bool CHTMLControl::initFromElement(TiXmlElement* root) {
    P<CHTMLControl> keep(this);
    CLoadScope load(this);
    {
        CParser parser(this);
        parser.fromElement(root);
    }
    return true;
}

void CHTMLControl::navigate(String const& url) {
    P<CHTMLControl> keep(this);
    // A local reference keeps the handler alive even if it is replaced during its own call.
    P<INavigateHandler> handler = navigateHandler;
    if (!handler) return;
    String const text = handler->navigateURL(url);
    if (text->isNull() || text->isEmpty()) return;
    clear();
    setDirty(true);
    // The fetched bytes are Latin-1 characters: back to one byte each, so the
    // parser reads them the same under every locale.
    String const bytes = toLatin1Z(text);
    // The parser gets a bare pointer into bytes, which therefore has to stay in scope until the
    // load is done.
    initFromString(reinterpret_cast<char const*>(bytes->getData()));
    P<gui::IWindowSystem> system = gui::IWindowSystem::getGlobalInstance();
    // The old page may have left its link cursor on the window, and the element that set it is
    // gone.
    P<gui::IMouseCursor> cursor = system ? system->getDefaultMouseCursor(0) : PT<gui::IMouseCursor>();
    P<gui::IWindow> content = getContentWindow();
    if (content) content->setMouseCursor(cursor.get());
}

// ---------------------------------------------------------------- layout

void CHTMLControl::beginBlockLayout() {
    blockLayout = true;
}

int CHTMLControl::doContentLayout(int width, int height) {
    if (blockLayout) return contentHeight;
    return CFlowControl::doContentLayout(width, height);
}

void CHTMLControl::endBlockLayout() {
    // The flag has to fall before doLayout, because doContentLayout returns the old height as long
    // as it is set.
    blockLayout = false;
    setDirty(true);
    doLayout();
    repaintContent(nullptr);
}

// ---------------------------------------------------------------- page

void CHTMLControl::clear() {
    // The order matters. Elements are detached while the chain can still be walked, and
    // lastElement goes before the chain does: it is a second reference to the tail, and
    // releaseChain stops at an element that has more than one.
    P<CHTMLControl> keep(this);
    setBackColor(gui::CColor(255, 255, 255));
    // Elements someone else still holds no longer reach this control.
    for (CFlowElement* e = elements.get(); e; e = e->getNext()) {
        if (CHTMLElement* element = dynamic_cast<CHTMLElement*>(e)) element->detachControl(this);
    }
    lastElement = nullptr;
    clearElements();
    P<IImageManager> manager = imageManager;
    if (manager) manager->cancelImageRequests(this);
    clearExcludedSpaceStacks();
    clearLineStack();
    maps.clear();
    style = nullptr;
}

// The first element becomes the head and each later one is linked behind lastElement, so appending
// needs no walk. Without a lastElement, a chain still in place is replaced and released link by
// link.
void CHTMLControl::addElement(CHTMLElement* element) {
    P<CHTMLElement> held(element);
    if (lastElement) {
        lastElement->setNextElement(held.get());
    } else {
        P<CFlowElement> previous = elements;
        elements = held;
        CFlowElement::releaseChain(previous);
    }
    lastElement = held;
}

void CHTMLControl::addMap(CHTMLMap* map) {
    maps.push_back(P<CHTMLMap>(map));
}

PT<CHTMLMap> CHTMLControl::findMap(String const& useMap) const {
    if (useMap->isNull() || useMap->getLength() < 1) return nullptr;
    // "#nav" looks for a map named "nav"; the first character is dropped whatever it is.
    String const name = useMap->slice(1, useMap->getLength());
    for (P<CHTMLMap> const& map : maps) {
        if (map->getName() == name) return PT<CHTMLMap>(map.get());
    }
    return nullptr;
}

void CHTMLControl::deliverImage(CHTMLElement* element, String const& url, gui::IImage* image, IBase* userData,
                                bool& relayout) {
    P<CHTMLControl> keep(this);
    P<CStyle> held = style;
    // Both sides are compared as IBase pointers, so the test is one of identity: the style gets
    // the answers to its own requests and no others.
    if (held && userData && userData == static_cast<IBase*>(held.get())) {
        held->deliverImage(url, image, userData, relayout);
    }
    P<CHTMLElement> target(element);
    // The element comes after the style and sees the flag as the style left it, so its word on
    // relayout is the last.
    if (target) target->deliverImage(target.get(), url, image, userData, relayout);
    if (relayout) {
        setDirty(true);
        doLayout();
    }
}

// ---------------------------------------------------------------- handlers

PT<CHTMLControl::IImageManager> CHTMLControl::getImageManager() const {
    return PT<IImageManager>(imageManager.get());
}

void CHTMLControl::setImageManager(IImageManager* manager) {
    // Takes a reference to the new manager before the old one is let go, so setting the current
    // one again cannot destroy it in between.
    P<IImageManager> keep(manager);
    imageManager = keep;
}

PT<CHTMLControl::INavigateHandler> CHTMLControl::getNavigateHandler() const {
    return PT<INavigateHandler>(navigateHandler.get());
}

void CHTMLControl::setNavigateHandler(INavigateHandler* handler) {
    P<INavigateHandler> keep(handler);
    navigateHandler = keep;
}

PT<CHTMLControl::ILinkHandler> CHTMLControl::getLinkHandler() const {
    return PT<ILinkHandler>(linkHandler.get());
}

void CHTMLControl::setLinkHandler(ILinkHandler* handler) {
    P<ILinkHandler> keep(handler);
    linkHandler = keep;
}

bool CHTMLControl::isSystemOpenable(String const& url) {
    if (url->isNull()) return false;
    try {
        P<CURI> uri = newObj<CURI>(url);
        // A list of what is allowed: a "file" address, or any other scheme not named here, gives
        // false.
        return uri->hasScheme(String("http")) || uri->hasScheme(String("https")) || uri->hasScheme(String("mailto"));
    } catch (CException const&) {
        // An address that does not parse is opened nowhere.
        return false;
    }
}

void CHTMLControl::onLinkClicked(String const& url, String const& target) {
    P<CHTMLControl> keep(this);
    // Without a navigate handler a "_self" link falls through to the link handler. The url may be
    // a string inside the clicked element, which navigate can release, so nothing reads it after
    // this call.
    if (!target->isNull() && target == String("_self") && navigateHandler) {
        navigate(url);
        return;
    }
    P<ILinkHandler> handler = linkHandler;
    if (handler) {
        handler->onLinkClicked(this, url, target);
        return;
    }
    // Pages are outside input: the desktop opens web and mail addresses only.
    if (!isSystemOpenable(url)) return;
    P<ISystem> system = ISystem::getGlobalInstance();
    if (system) system->executeFile(*newObj<CURI>(url));
}

} // namespace minihtml
