// The HTML control: a flow control that loads a document through the parser,
// keeps the document's image maps and links its elements to the host that
// loads pictures and handles links.
#ifndef MINIHTML_HTMLCONTROL_H
#define MINIHTML_HTMLCONTROL_H

#include <cstddef>
#include <vector>

#include "minihtml/FlowControl.h"
#include "zuvo/String.h"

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

    class ZUVO_API ILinkHandler : public virtual zuvo::IBase {
    public:
        virtual void onLinkClicked(CHTMLControl* control, zuvo::String const& url, zuvo::String const& target) = 0;
    };

    CHTMLControl(zuvo::gui::IWindow* parent, zuvo::gui::ILayoutGroup* layoutGroup, int borders);
    ~CHTMLControl() override;

    // Loads a document from HTML text (not null) or from the root element of
    // a parsed tree; true whatever the parse gave.
    bool initFromString(char const* text);
    bool initFromElement(TiXmlElement* root);

    // Bracket every load; nothing here.
    virtual void beginLoad() {}
    virtual void endLoad() {}
    // While set, no content layout runs.
    // While layouts are blocked: the content height of the last layout, and
    // nothing is laid out.
    int doContentLayout(int width, int height) override;
    virtual void beginBlockLayout();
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

    zuvo::PT<IImageManager> getImageManager() const;
    void setImageManager(IImageManager* manager);
    void setLinkHandler(ILinkHandler* handler);
    // A clicked link goes to the link handler.
    void onLinkClicked(zuvo::String const& url, zuvo::String const& target);
    // The image manager's answer: to the page style when the user data is the
    // style, then to the element.
    void deliverImage(CHTMLElement* element, zuvo::String const& url, zuvo::gui::IImage* image,
                      zuvo::IBase* userData, bool& relayout);

private:
    zuvo::P<IImageManager> imageManager;
    zuvo::P<ILinkHandler> linkHandler;
    bool blockLayout;
    zuvo::P<CHTMLElement> lastElement;
    std::vector<zuvo::P<CHTMLMap> > maps;
};

} // namespace minihtml

#endif
