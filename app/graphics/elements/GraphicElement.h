// The element of a graphic document, its kinds, the factory that makes
// elements by kind or XML name, and the common part of every element's XML.
#ifndef GRAPHICS_ELEMENTS_GRAPHICELEMENT_H
#define GRAPHICS_ELEMENTS_GRAPHICELEMENT_H

#include <map>
#include <vector>

#include "graphics/elements/GraphicBase.h"

class wxXmlNode;

namespace graphics {

class CGraphicElement;
class IResourceInputStore;
class IResourceOutputStore;

// The kinds of elements; the XML name of a kind names its node in a document.
enum GraphicElementType : int {
    GraphicTypeBase = 0,
    GraphicTypePaper = 1,
    GraphicTypeImage = 2,
    GraphicTypeText = 3,
    GraphicTypeTextCircle = 4,
    GraphicTypeTable = 5,
    GraphicTypeLine = 6,
    GraphicTypePoint = 7,
    GraphicTypeCircle = 8,
    GraphicTypeHandle = 9,
    GraphicTypeRectangle = 10,
    GraphicTypeShape = 11,
    GraphicTypeArrow = 12,
    GraphicTypeDimension = 13,
    GraphicTypeCustom = 14,
    GraphicTypeDummy = 15
};

// Throws wxutil::CWXError for a value outside the enumeration.
wxString GraphicTypeToXml(GraphicElementType type);
// The first kind whose XML name equals the text in any case; throws
// wxutil::CWXError for any other text.
GraphicElementType GraphicTypeFromXml(wxString const& name);
// Whether the text is one of the sixteen XML names, in any case.
bool IsXmlValidGraphicType(wxString const& name);
// The localised display name; "Unknown" for kinds without one.
wxString GraphicTypeToStr(GraphicElementType type);

// The application's content ids.
class IContentProvider : public virtual zuvo::IBase {
public:
    virtual int GetContentIDCount() = 0;
    virtual wxString GetContentID(int index) = 0;
    virtual wxString ContentIdToThemeValue(wxString const& id) = 0;
    virtual wxString ContentIDtoString(wxString const& id) = 0;
};

// Makes elements of the application's own kinds by their type name.
class IGraphicElementFactory : public virtual zuvo::IBase {
public:
    // Null for a type name the factory does not know.
    virtual zuvo::PT<CGraphicElement> NewInstance(wxString const& typeName) = 0;
};

class CGraphicElement : public CGraphicBase {
public:
    CGraphicElement();
    ~CGraphicElement() override;

    // The name, else the kind's display name.
    wxString GetDisplayName() const override;
    // The tool tip; else, for an editable empty element, the edit hint.
    wxString GetToolTip() const override;

    // Whether the document point lies on the element.
    virtual bool HitTest(int x, int y);
    // Whether the painted pixel at the point is see-through.
    virtual bool IsTransparent(int x, int y, SViewContext const& context);
    // Copies the common state of another element; anything else is ignored.
    virtual void Assign(CGraphicBase* source);
    // Writes and reads the common XML part; the stores are for the kinds.
    virtual void SaveToXML(wxXmlNode* node, IResourceOutputStore& store);
    virtual void LoadFromXML(wxXmlNode* node, IResourceInputStore& store);
    virtual GraphicElementType GetType() const = 0;
    // Empty for the model's own kinds; the factory's kinds name theirs.
    virtual wxString GetTypeName() const = 0;
    virtual void SetColoured(bool coloured);
    virtual bool GetColoured() const;
    virtual void SetToolTip(wxString const& toolTip);
    // Empties the element's own content; nothing here.
    virtual void Clear();
    virtual bool CollidesWith(CGraphicElement* other);

    // The tool tip set on the element; empty when none is.
    wxString GetOwnToolTip() const { return m_toolTip; }
    bool GetModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    wxString GetContentId() const { return m_contentId; }
    void SetContentId(wxString const& id) { m_contentId = id; }
    // The content id begins with "$".
    bool IsAutomaticField() const;

    // Kept alive by the element.
    void SetUserData(zuvo::IBase* data);
    zuvo::P<zuvo::IBase> GetUserData() const;
    // Kept as a plain pointer, never used.
    void SetUserDataWeak(zuvo::IBase* data) { m_userDataWeak = data; }
    zuvo::IBase* GetUserDataWeak() const { return m_userDataWeak; }

    void SetGroup(int id);
    void RemoveGroup(int id);
    bool HasGroup(int id) const;
    // Every id is a group of the element; true for none.
    bool HasGroups(std::vector<int> const& ids) const;
    void SetGroups(std::vector<int> const& ids);
    // Ascending.
    std::vector<int> GetGroups() const;
    bool IsGrouped() const;
    // The other element shares a group with this one.
    bool IsGroupMember(CGraphicElement* other) const;

    // The process's content provider and factory, installed at start-up.
    static void SetContentProvider(IContentProvider* provider);
    static zuvo::P<IContentProvider> GetContentProvider();
    static void SetFactory(IGraphicElementFactory* factory);
    static zuvo::P<IGraphicElementFactory> GetFactory();

    // A new element of the kind of that XML name, or else of the factory's
    // type name; throws wxutil::CWXError for a name nobody can make.
    static zuvo::PT<CGraphicElement> NewInstance(wxString const& name);
    static zuvo::PT<CGraphicElement> NewInstance(GraphicElementType type);
    // A new, empty element of the model's kind.
    static zuvo::PT<CGraphicElement> NewInstance(CGraphicElement* model);

protected:
    void RemoveAllGroups() { m_groups.clear(); }

private:
    // An id is a group while its flag is true.
    std::map<int, bool> m_groups;
    bool m_coloured;
    bool m_modified;
    wxString m_contentId;
    wxString m_toolTip;
    zuvo::P<zuvo::IBase> m_userData;
    zuvo::IBase* m_userDataWeak;
};

// An element that paints nothing and takes part in no search by state.
class CGraphicDummy : public CGraphicElement {
public:
    CGraphicDummy();
    GraphicElementType GetType() const override { return GraphicTypeDummy; }
    wxString GetTypeName() const override { return wxString(); }
    void PaintTo(SViewContext const&) override {}
};

} // namespace graphics

#endif
