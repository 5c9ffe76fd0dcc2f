// The GUI builder of the internet services: the toolkit's builder with the
// placeholders of the services filled in every built text, and dialogs built
// from the layouts that received messages carry.
#ifndef RAR_IZOZ_MYGUIBUILDER_H
#define RAR_IZOZ_MYGUIBUILDER_H

#include "zuvo/core/Object.h"
#include "zuvo/core/String.h"

class TiXmlDocument;

namespace zuvo {
class IURI;
class IValueList;
namespace gui {
class CGUIBuilder;
class IWindow;
} // namespace gui
} // namespace zuvo

namespace rar_izoz {

class CMessage;

// No lock: used on the GUI thread.
class ZUVO_API CMyGUIBuilder : public zuvo::CObject {
public:
    CMyGUIBuilder();
    ~CMyGUIBuilder() override;
    CMyGUIBuilder(CMyGUIBuilder const&) = delete;
    CMyGUIBuilder& operator=(CMyGUIBuilder const&) = delete;

    // Every layout parsed or built here gives an element's attribute "target"
    // (any letter case) an underscore twin "_target", unless it has one, so
    // that the built window has the property "target".
    void setBaseFolder(zuvo::TConstOptArg<zuvo::IURI> folder);
    zuvo::PT<zuvo::IURI> getBaseFolder() const;
    void parseXMLFile(zuvo::IURI const& uri);
    void parseXMLString(zuvo::String const& text);
    // The wrapped builder keeps the document from then on.
    void parseXMLDocument(TiXmlDocument* document);

    // Fills, in this order, "%APPNAME%", "%BASEDIR%", "%SUCCESSOR%" and
    // "%UPGRADECOMMAND%" from the configuration of the application object. A
    // text without "%" comes back as it is, without the application object.
    static zuvo::String replaceFields(zuvo::String const& text);
    // Sets every non-empty text below the window again, filled and read as
    // mark-up; the window's own text stays.
    void replaceWindowTexts(zuvo::gui::IWindow* window);

    // The layout of that id built under the parent, its texts filled; null
    // when the builder gives none.
    zuvo::PT<zuvo::gui::IWindow> buildComponent(zuvo::String const& id, zuvo::gui::IWindow* parent,
                                                zuvo::TConstOptArg<zuvo::IValueList> options = zuvo::nil);
    // The first element of the message's layout (inside a "gui" element of any
    // letter case) built as "autolayout#<n>"; the named layout when the
    // message is null, has no usable layout, its layout does not parse or
    // reaches outside the layout folder, or it builds no window.
    zuvo::PT<zuvo::gui::IWindow> buildComponentForMessage(CMessage* message, zuvo::String const& id,
                                                          zuvo::gui::IWindow* parent,
                                                          zuvo::TConstOptArg<zuvo::IValueList> options = zuvo::nil);

    int getAutoLayoutCount() const { return m_autoLayoutCount; }

private:
    zuvo::P<zuvo::gui::CGUIBuilder> m_builder;
    int m_autoLayoutCount;
};

} // namespace rar_izoz

#endif
