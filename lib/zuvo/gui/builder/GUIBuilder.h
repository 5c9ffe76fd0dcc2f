// The GUI builder: reads GUI description documents (XML, root element "gui")
// and builds window trees, layout groups and spaces from them.
#ifndef ZUVO_GUI_GUIBUILDER_H
#define ZUVO_GUI_GUIBUILDER_H

#include <set>
#include <string>
#include <vector>

#include "zuvo/core/Errors.h"
#include "zuvo/core/Object.h"
#include "zuvo/containers/SimpleHashTable.h"
#include "zuvo/core/String.h"
#include "zuvo/gui/drawing/Color.h"

class TiXmlDocument;
class TiXmlElement;

namespace zuvo {

class CValueList;
class IURI;
class IValueList;

namespace gui {

class IImage;
class ILayout;
class ILayoutGroup;
class IWindow;
class IWindowSystem;

// A handed-over document names an include or image URI that leaves the base
// folder.
class ZUVO_API CURIOutsideBaseError : public CParseError {
public:
    explicit CURIOutsideBaseError(String const& text);
    PT<CException> cloneException() const override;
};

class ZUVO_API IGUIBuilder : public virtual IBase {
public:
    // Keeps a copy of the folder against which relative document and image
    // URIs are resolved; absent or null: none.
    virtual void setBaseFolder(TConstOptArg<IURI> folder) = 0;
    virtual PT<IURI> getBaseFolder() const = 0;
    // Reads the document with all its includes and lists it for the search by id.
    virtual void parseXMLFile(IURI const& uri) = 0;
    // Builds the top-level element with the id; null for a layout element.
    // The options reach the element's own window only.
    virtual PT<IWindow> buildComponent(String const& id, IWindow* parent,
                                       TConstOptArg<IValueList> options = nil) = 0;
    // Forgets every document.
    virtual void clear() = 0;
};

ZUVO_API PT<IGUIBuilder> createGUIBuilder();

// Documents read from files are cached by the text of the URI they were asked
// for and owned by the builder, and so are documents handed over as parsed
// documents or text. Handed-over documents are outside input: the include and
// image URIs written in them must be relative and stay inside the base folder.
class ZUVO_API CGUIBuilder : public CObject, public virtual IGUIBuilder {
public:
    // A walk over sibling elements in which every "include" element is replaced
    // by the child elements of the included document's root.
    class ZUVO_API CXMLIterator {
    public:
        CXMLIterator(CGUIBuilder* builder, TiXmlElement* first);
        CXMLIterator(CXMLIterator const&) = delete;
        CXMLIterator& operator=(CXMLIterator const&) = delete;

        // The next element, null at the end.
        TiXmlElement* next();
        // The next element of exactly that name, null at the end.
        TiXmlElement* next(char const* name);

    private:
        void handleInclude();

        CGUIBuilder* m_builder;
        bool m_atStart;
        TiXmlElement* m_current;
        std::vector<TiXmlElement*> m_resume;
    };

    CGUIBuilder();
    ~CGUIBuilder() override;
    CGUIBuilder(CGUIBuilder const&) = delete;
    CGUIBuilder& operator=(CGUIBuilder const&) = delete;

    void setBaseFolder(TConstOptArg<IURI> folder) override;
    PT<IURI> getBaseFolder() const override;
    void parseXMLFile(IURI const& uri) override;
    PT<IWindow> buildComponent(String const& id, IWindow* parent, TConstOptArg<IValueList> options = nil) override;
    void clear() override;

    // Parses the text's UTF-8 form and lists the document. Text that does not
    // parse into a root element throws the XML parse error; nothing is kept.
    void parseXMLString(String const& text);
    // Takes the document over (also when this throws) and lists it. A document
    // without a root element throws the XML parse error.
    void parseXMLDocument(TiXmlDocument* document);

    // ------------------------------------------------------------ documents
    // A copy of the URI resolved against the base folder.
    PT<IURI> makeAbsoluteURI(IURI const& uri) const;
    // The document for the URI, cached or read now.
    TiXmlDocument* getDocument(IURI const& uri);
    void normalize(TiXmlElement* element);
    void convertAttributeNamesToLowerCase(TiXmlElement* element);
    void touchAllElements(TiXmlElement* first);

    // ------------------------------------------------------------ attribute values
    String getTextAttrib(TiXmlElement* element, char const* textName, char const* idName);
    // 0 success, 1 no attribute, 2 not a number; the target is written on 0 only.
    int QueryDoubleAttribute(TiXmlElement* element, char const* name, double* value) const;
    bool getIntAttribute(TiXmlElement* element, char const* name, int& value) const;
    bool getBoolAttribute(TiXmlElement* element, char const* name, bool& value) const;
    bool getColorAttribute(TiXmlElement* element, char const* name, CColor& value) const;
    // Null for the null word; throws for a word that names no layout.
    PT<ILayout> createLayout(String const& type);
    // Null for an empty id; throws for an id that is not registered.
    PT<IWindowSystem> getWindowSystem(String const& id);

    // ------------------------------------------------------------ building
    PT<IWindow> buildComponent(TiXmlElement* element, IWindow* parent, ILayoutGroup* group,
                               TConstOptArg<IValueList> options);
    void buildChildComponents(TiXmlElement* element, IWindow* parent, ILayoutGroup* group);
    PT<IWindow> createComponent(TiXmlElement* element, String const& type, TConstOptArg<IValueList> options);
    void initComponentProperties(IWindow* window, TiXmlElement* element);
    void initMouseCursor(IWindow* window, TiXmlElement* element);
    void handleDetails(IWindow* window, TiXmlElement* details, String const& type);
    void initSizeLimits(IWindow* window, TiXmlElement* details);

private:
    // The image named by the attribute, null when absent or when no loader
    // takes it; `required` loads it with loadImage (the error when none does).
    P<IImage> loadImageAttribute(TiXmlElement* element, char const* name, bool required);
    // Throws when the element's document was handed over and the URI text
    // leaves the base folder.
    void checkConfinedURI(TiXmlElement* element, String const& uri) const;
    bool isHandedOver(TiXmlDocument const* document) const;
    // Lists a handed-over document after normalising and touching it.
    void addHandedOver(TiXmlDocument* document, String const& fileName);
    // Adds the item to the named group of a link collection.
    static void addToGroup(CValueList* groups, String const& name, IBase* item);

    P<IURI> m_baseFolder;
    TSimpleHashTable<String, TiXmlDocument*> m_cache;
    std::vector<TiXmlDocument*> m_documents;
    P<CValueList> m_sizeLinks;
    P<CValueList> m_widthLinks;
    P<CValueList> m_heightLinks;
    P<CValueList> m_selectGroups;
    // The documents handed over, owned here; each listed once.
    std::set<TiXmlDocument const*> m_handedOver;
    std::vector<TiXmlDocument*> m_owned;
    // The resolved URIs of the documents being read, for the cycle test.
    std::vector<std::string> m_loading;
};

} // namespace gui
} // namespace zuvo

#endif
