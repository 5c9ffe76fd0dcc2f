// The HTML control: a flow control that loads a document through the parser,
// keeps the document's image maps and links its elements to the host that
// loads pictures and handles links.
#ifndef MINIHTML_HTMLCONTROL_H
#define MINIHTML_HTMLCONTROL_H

#include <cstddef>
#include <vector>

#include "minihtml/FlowControl.h"
#include "zuvo/core/String.h"

class TiXmlElement;

namespace zuvo {
namespace gui {
class IImage;
}
} // namespace zuvo

namespace minihtml {

class CHTMLElement;
class CHTMLMap;

class ZUVO_API CHTMLControl : public CFlowControl {
public:
    // The host that loads pictures. It answers through deliverImage on the GUI
    // thread, during the request or later, with the user data unchanged.
    class ZUVO_API IImageManager : public virtual zuvo::IBase {
    public:
        virtual void requestImage(CHTMLControl* control, CHTMLElement* element, zuvo::String const& url,
                                  zuvo::IBase* userData) = 0;
        virtual void cancelImageRequests(CHTMLControl* control) = 0;
    };

    // The host that fetches a page's text for navigate; an empty text leaves
    // the page as it is.
    class ZUVO_API INavigateHandler : public virtual zuvo::IBase {
    public:
        virtual zuvo::String navigateURL(zuvo::String const& url) = 0;
    };

    class ZUVO_API ILinkHandler : public virtual zuvo::IBase {
    public:
        virtual void onLinkClicked(CHTMLControl* control, zuvo::String const& url, zuvo::String const& target) = 0;
    };

    CHTMLControl(zuvo::gui::IWindow* parent, zuvo::gui::ILayoutGroup* layoutGroup, int borders);
    ~CHTMLControl() override;

    // Loads a document from HTML text (not null) or from the root element of
    // a parsed tree; true whatever the parse gave. endLoad runs on every way
    // out; an exception of the parser passes on.
    bool initFromString(char const* text);
    bool initFromElement(TiXmlElement* root);
    // Replaces the page by the text the navigate handler fetches for the
    // address; nothing without a handler or for an empty text.
    void navigate(zuvo::String const& url);

    // Bracket every load; nothing here.
    virtual void beginLoad() {}
    virtual void endLoad() {}
    // While layouts are blocked: the content height of the last layout, and
    // nothing is laid out.
    int doContentLayout(int width, int height) override;
    // Blocks content layouts.
    virtual void beginBlockLayout();
    // Unblocks them, lays the page out (dirty, then one more pass) and
    // repaints the whole content.
    virtual void endBlockLayout();
    bool isLayoutBlocked() const { return blockLayout; }

    // Back colour white, pending picture requests cancelled, page style,
    // elements and maps dropped; margins stay.
    void clear();
    // Appends the element to the chain, which takes its own reference.
    void addElement(CHTMLElement* element);
    void addMap(CHTMLMap* map);
    // The first map whose name equals the text without its first character.
    zuvo::PT<CHTMLMap> findMap(zuvo::String const& useMap) const;
    int getMapCount() const { return static_cast<int>(maps.size()); }
    CHTMLMap* getMap(int index) const { return maps[static_cast<size_t>(index)].get(); }

    // Handlers are counted; the same one set again stays. A host that sets
    // itself clears them when it closes.
    zuvo::PT<IImageManager> getImageManager() const;
    void setImageManager(IImageManager* manager);
    zuvo::PT<INavigateHandler> getNavigateHandler() const;
    void setNavigateHandler(INavigateHandler* handler);
    zuvo::PT<ILinkHandler> getLinkHandler() const;
    void setLinkHandler(ILinkHandler* handler);
    // A clicked link: target "_self" navigates when a navigate handler is
    // set; else the link handler gets it; else the desktop opens http, https
    // and mailto addresses (no other scheme, nothing relative).
    void onLinkClicked(zuvo::String const& url, zuvo::String const& target);
    // Whether the desktop may be asked to open the address.
    static bool isSystemOpenable(zuvo::String const& url);
    // The image manager's answer: to the page style when the user data is the
    // style, then to the element; a relayout flag still set lays the page out
    // (dirty, then one more pass).
    void deliverImage(CHTMLElement* element, zuvo::String const& url, zuvo::gui::IImage* image,
                      zuvo::IBase* userData, bool& relayout);

private:
    zuvo::P<IImageManager> imageManager;
    zuvo::P<INavigateHandler> navigateHandler;
    zuvo::P<ILinkHandler> linkHandler;
    bool blockLayout;
    zuvo::P<CHTMLElement> lastElement;
    std::vector<zuvo::P<CHTMLMap> > maps;
};

} // namespace minihtml

#endif
