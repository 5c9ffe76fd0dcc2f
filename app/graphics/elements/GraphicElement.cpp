#include "graphics/elements/GraphicElement.h"

#include <wx/xml/xml.h>

#include "graphics/elements/ElementKinds.h"
#include "graphics/elements/GraphicPrimitives.h"
#include "graphics/elements/GraphicUnknown.h"
#include "graphics/geometry/Matrix.h"
#include "graphics/text/TextUtil.h"
#include "graphics/text/XmlProperty.h"
#include "wxutil/WXString.h"

namespace graphics {

namespace {

struct SKindNames {
    char const* xml;
    // Null: the kind shows "Unknown".
    char const* key;
    char const* text;
};

SKindNames const kindNames[] = {
    {"base", nullptr, nullptr},
    {"paper", "graphics.GraphicElementType.Paper", "Paper"},
    {"image", "graphics.GraphicElementType.Image", "Image"},
    {"text", "graphics.GraphicElementType.Text", "Text"},
    {"text-circle", "graphics.GraphicElementType.TextCircle", "Circular Text"},
    {"table", "graphics.GraphicElementType.Table", "Table"},
    {"line", "graphics.GraphicElementType.Line", "Line"},
    {"point", "graphics.GraphicElementType.Point", "Point"},
    {"circle", "graphics.GraphicElementType.Circle", "Circle"},
    {"handle", nullptr, nullptr},
    {"rectangle", nullptr, nullptr},
    {"shape", "graphics.GraphicElementType.Shape", "Shape"},
    {"arrow", nullptr, nullptr},
    {"dimension", "graphics.GraphicElementType.Dimension", "Dimension"},
    {"custom", nullptr, nullptr},
    {"dummy", nullptr, nullptr},
};

int const kindCount = static_cast<int>(sizeof(kindNames) / sizeof(kindNames[0]));

bool IsKind(int type) {
    return type >= 0 && type < kindCount;
}

// -1 when the text is no kind's XML name.
int FindKind(wxString const& name) {
    for (int i = 0; i < kindCount; ++i) {
        if (name.IsSameAs(kindNames[i].xml, false)) return i;
    }
    return -1;
}

zuvo::P<IContentProvider>& Provider() {
    static zuvo::P<IContentProvider> provider;
    return provider;
}

zuvo::P<IGraphicElementFactory>& Factory() {
    static zuvo::P<IGraphicElementFactory> factory;
    return factory;
}

// The diameter of a circle, else 0.
double DiameterOf(CGraphicElement* element) {
    CGraphicCircle* circle = dynamic_cast<CGraphicCircle*>(element);
    return circle != nullptr ? circle->GetDiameter() : 0;
}

} // namespace

// ------------------------------------------------------------------ kinds

wxString GraphicTypeToXml(GraphicElementType type) {
    if (!IsKind(type)) throw wxutil::CWXError("GraphicTypeToXml. Unknwown type");
    return kindNames[type].xml;
}

GraphicElementType GraphicTypeFromXml(wxString const& name) {
    int kind = FindKind(name);
    if (kind < 0) throw wxutil::CWXError("GraphicTypeFromXml. Unknwown type:" + name);
    return static_cast<GraphicElementType>(kind);
}

bool IsXmlValidGraphicType(wxString const& name) {
    return FindKind(name) >= 0;
}

wxString GraphicTypeToStr(GraphicElementType type) {
    if (!IsKind(type) || kindNames[type].key == nullptr) return "Unknown";
    return wxutil::_wx(kindNames[type].key, kindNames[type].text);
}

// ------------------------------------------------------------------ element

CGraphicElement::CGraphicElement() : m_coloured(true), m_modified(false), m_userDataWeak(nullptr) {}

CGraphicElement::~CGraphicElement() = default;

wxString CGraphicElement::GetDisplayName() const {
    wxString name = GetName();
    return name.empty() ? GraphicTypeToStr(GetType()) : name;
}

wxString CGraphicElement::GetToolTip() const {
    if (!m_toolTip.empty()) return m_toolTip;
    if (GetEditable() && IsEmpty()) return wxutil::_wx("graphics.CGraphicElement.ClickToEdit", "Double click to edit");
    return wxString();
}

void CGraphicElement::SetToolTip(wxString const& toolTip) {
    m_toolTip = toolTip;
}

bool CGraphicElement::HitTest(int x, int y) {
    return CollisionRectPoint(SRect(m_center, GetSize()), m_rotation, SPoint(x, y));
}

bool CGraphicElement::IsTransparent(int, int, SViewContext const&) {
    return false;
}

void CGraphicElement::SetColoured(bool coloured) {
    m_coloured = coloured;
}

bool CGraphicElement::GetColoured() const {
    return m_coloured;
}

void CGraphicElement::Clear() {}

bool CGraphicElement::IsAutomaticField() const {
    return WillContentIdBeReplaced(m_contentId);
}

void CGraphicElement::SetUserData(zuvo::IBase* data) {
    m_userData = data;
}

zuvo::P<zuvo::IBase> CGraphicElement::GetUserData() const {
    return m_userData;
}

void CGraphicElement::Assign(CGraphicBase* source) {
    CGraphicElement* other = zuvo::tryCast<CGraphicElement>(static_cast<zuvo::IBase*>(source));
    if (other == nullptr) return;
    // Taken first, so that assigning an element to itself keeps them.
    std::vector<wxString> tags = other->GetTags();
    std::vector<int> groups = other->GetGroups();
    SetCenter(other->GetCenter());
    m_modified = other->m_modified;
    SetSize(other->GetSize());
    SetRotation(other->GetRotation());
    SetStates(other->GetStates());
    m_name = other->m_name;
    SetColoured(other->GetColoured());
    SetMirror(AxisTypeX, other->GetMirror(AxisTypeX));
    SetMirror(AxisTypeY, other->GetMirror(AxisTypeY));
    m_contentId = other->m_contentId;
    SetVisible(other->GetVisible());
    RemoveAllTags();
    for (wxString const& tag : tags) m_tags[tag] = true;
    SetGroups(groups);
}

// ------------------------------------------------------------------ groups

void CGraphicElement::SetGroup(int id) {
    m_groups[id] = true;
}

void CGraphicElement::RemoveGroup(int id) {
    m_groups.erase(id);
}

bool CGraphicElement::HasGroup(int id) const {
    auto found = m_groups.find(id);
    return found != m_groups.end() && found->second;
}

bool CGraphicElement::HasGroups(std::vector<int> const& ids) const {
    for (int id : ids) {
        if (!HasGroup(id)) return false;
    }
    return true;
}

void CGraphicElement::SetGroups(std::vector<int> const& ids) {
    m_groups.clear();
    for (int id : ids) m_groups[id] = true;
}

std::vector<int> CGraphicElement::GetGroups() const {
    std::vector<int> ids;
    for (auto const& entry : m_groups) {
        if (entry.second) ids.push_back(entry.first);
    }
    return ids;
}

bool CGraphicElement::IsGrouped() const {
    return !GetGroups().empty();
}

bool CGraphicElement::IsGroupMember(CGraphicElement* other) const {
    if (other == nullptr) return false;
    for (int id : GetGroups()) {
        if (other->HasGroup(id)) return true;
    }
    return false;
}

// ------------------------------------------------------------------ collisions

bool CGraphicElement::CollidesWith(CGraphicElement* other) {
    if (other == nullptr) return false;
    CGraphicElement* first = this;
    CGraphicElement* second = other;
    if (second->GetType() < first->GetType()) std::swap(first, second);
    GraphicElementType a = first->GetType();
    GraphicElementType b = second->GetType();
    if (a == GraphicTypeCircle && b == GraphicTypeCircle)
        return CollisionCircleCircle(first->GetCenter(), DiameterOf(first), second->GetCenter(), DiameterOf(second));
    if (a == GraphicTypeCircle && (b == GraphicTypeRectangle || b == GraphicTypeShape))
        return CollisionRectCircle(second->GetBoundingRect(), first->GetCenter(), DiameterOf(first));
    if ((a == GraphicTypeRectangle && b == GraphicTypeRectangle) || (a == GraphicTypeShape && b == GraphicTypeShape))
        return CollisionRectRect(first->GetBoundingRect(), second->GetBoundingRect());
    return false;
}

// ------------------------------------------------------------------ XML

void CGraphicElement::SaveToXML(wxXmlNode* node, IResourceOutputStore&) {
    if (node == nullptr) return;
    SetXmlProperty(node, "name", m_name);
    SetXmlProperty(node, "center", m_center);
    wxXmlNode* size = AddXmlChild(node, "size");
    SetXmlProperty(size, "width", m_size.width);
    SetXmlProperty(size, "height", m_size.height);
    SetXmlProperty(node, "coloured", GetColoured());
    if (m_mirror[AxisTypeX]) SetXmlProperty(node, "mirror-x", true);
    if (m_mirror[AxisTypeY]) SetXmlProperty(node, "mirror-y", true);
    SetXmlProperty(node, "rotation", m_rotation);
    SetXmlProperty(node, "visible", m_visible);
    if (m_modified) SetXmlProperty(node, "modified", true);
    if (!m_contentId.empty()) SetXmlProperty(node, "content-id", m_contentId);
    std::vector<wxString> tags = GetTags();
    if (!tags.empty()) {
        wxXmlNode* list = AddXmlChild(node, "tags");
        for (wxString const& tag : tags) AddXmlChild(list, tag);
    }
    std::vector<int> groups = GetGroups();
    if (!groups.empty()) {
        wxXmlNode* list = AddXmlChild(node, "groups");
        for (int id : groups) SetXmlProperty(AddXmlChild(list, "group"), "nr", id);
    }
}

void CGraphicElement::LoadFromXML(wxXmlNode* node, IResourceInputStore&) {
    if (node == nullptr) return;
    GetXmlProperty(node, "name", &m_name);
    if (wxXmlNode* center = FindXmlChild(node, "center")) {
        GetXmlProperty(center, "x", &m_center.x);
        GetXmlProperty(center, "y", &m_center.y);
    }
    if (wxXmlNode* size = FindXmlChild(node, "size")) {
        GetXmlProperty(size, "width", &m_size.width);
        GetXmlProperty(size, "height", &m_size.height);
    }
    GetXmlProperty(node, "coloured", &m_coloured);
    GetXmlProperty(node, "mirror-x", &m_mirror[AxisTypeX]);
    GetXmlProperty(node, "mirror-y", &m_mirror[AxisTypeY]);
    GetXmlProperty(node, "content-id", &m_contentId);
    // As written: no truncation, no normalising.
    GetXmlProperty(node, "rotation", &m_rotation);
    GetXmlProperty(node, "visible", &m_visible);
    GetXmlProperty(node, "modified", &m_modified);

    RemoveAllTags();
    if (wxXmlNode* tags = FindXmlChild(node, "tags")) {
        for (wxXmlNode* tag = tags->GetChildren(); tag != nullptr; tag = tag->GetNext()) {
            if (tag->GetType() == wxXML_ELEMENT_NODE) m_tags[tag->GetName()] = true;
        }
    }
    RemoveAllGroups();
    if (wxXmlNode* groups = FindXmlChild(node, "groups")) {
        for (wxXmlNode* group = groups->GetChildren(); group != nullptr; group = group->GetNext()) {
            if (group->GetType() != wxXML_ELEMENT_NODE) continue;
            // What the leading number gives, 0 for none.
            int id = 0;
            GetXmlProperty(group, "nr", &id);
            if (id > 0) SetGroup(id);
        }
    }
}

// ------------------------------------------------------------------ factory

void CGraphicElement::SetContentProvider(IContentProvider* provider) {
    Provider() = provider;
}

zuvo::P<IContentProvider> CGraphicElement::GetContentProvider() {
    return Provider();
}

void CGraphicElement::SetFactory(IGraphicElementFactory* factory) {
    Factory() = factory;
}

zuvo::P<IGraphicElementFactory> CGraphicElement::GetFactory() {
    return Factory();
}

zuvo::PT<CGraphicElement> CGraphicElement::NewInstance(wxString const& name) {
    int kind = FindKind(name);
    if (kind >= 0) {
        zuvo::PT<CGraphicElement> element = NewBuiltInElement(static_cast<GraphicElementType>(kind));
        if (element.isNull()) throw wxutil::CWXError("NewInstance. Unknwown type:" + name);
        return element;
    }
    zuvo::P<IGraphicElementFactory> factory = Factory();
    if (!factory.isNull()) {
        zuvo::PT<CGraphicElement> element = factory->NewInstance(name);
        if (!element.isNull()) return element;
    }
    throw wxutil::CWXError("NewInstance. Unknwown type:" + name);
}

zuvo::PT<CGraphicElement> CGraphicElement::NewInstance(GraphicElementType type) {
    return NewInstance(GraphicTypeToXml(type));
}

zuvo::PT<CGraphicElement> CGraphicElement::NewInstance(CGraphicElement* model) {
    if (model == nullptr) throw wxutil::CWXError("NewInstance. No model");
    // What this version does not know is copied as it was read (Assign).
    if (dynamic_cast<CGraphicUnknown*>(model) != nullptr) return zuvo::newObj<CGraphicUnknown>();
    wxString typeName = model->GetTypeName();
    if (!typeName.empty()) return NewInstance(typeName);
    return NewInstance(model->GetType());
}

// ------------------------------------------------------------------ dummy

CGraphicDummy::CGraphicDummy() {
    m_states &= ~(GraphicStateBase | GraphicStateEnabled);
}

} // namespace graphics
