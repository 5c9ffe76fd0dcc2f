/*
 * Builds the named outlines and the registry that hands them out. Each kind's constructor creates
 * its point document in a static function and passes it to the base, which centres it on the
 * origin. The registry holds one instance per kind; lookups return that shared instance, while
 * NewInstance uses it as a prototype for a fresh one. Saving and loading cover the name and the
 * outline.
 */
#include "graphics/elements/FreeForm.h"

#include <wx/xml/xml.h>

#include "graphics/elements/GraphicPrimitives.h"
#include "graphics/geometry/Matrix.h"
#include "graphics/text/XmlProperty.h"
#include "wxutil/WXString.h"

namespace graphics {

// ------------------------------------------------------------------ free form

CFreeForm::CFreeForm(wxString const& name, CGraphicDocument* document) : m_document(document) {
    // A null document is accepted and leaves the form without an outline until LoadFromXML makes
    // one.
    if (m_document) {
        // Moving by the negated centre puts the bounding rectangle's middle at (0, 0), so the
        // vertex lists can use whatever origin suits them. The move changes the passed document
        // itself, not a copy.
        SPoint centre = m_document->GetBoundingRect().GetCenter();
        m_document->ApplyMatrix(Translate(-centre));
    }
    m_name = name;
}

CFreeForm::~CFreeForm() = default;

zuvo::P<CGraphicDocument> CFreeForm::GetGraphicDocument() {
    return m_document;
}

void CFreeForm::SaveToXML(wxXmlNode* node, IResourceOutputStore& store) {
    SetXmlProperty(node, "name", m_name);
    // The child is added even without an outline; only its content is then left out.
    wxXmlNode* child = AddXmlChild(node, "graphic-document");
    if (m_document && child != nullptr) m_document->SaveToXML(child, store);
}

// Parts the node lacks keep their current values. A loaded outline is not centred again, so it
// relies on having been saved from a centred one.
void CFreeForm::LoadFromXML(wxXmlNode* node, IResourceInputStore& store) {
    wxString name;
    if (GetXmlProperty(node, "name", &name)) m_name = name;
    wxXmlNode* child = FindXmlChild(node, "graphic-document");
    if (child == nullptr) return;
    if (!m_document) m_document = zuvo::newObj<CGraphicDocument>();
    m_document->LoadFromXML(child, store);
}

zuvo::PT<CGraphicDocument> CFreeForm::MakeOutline(std::vector<SPoint> const& vertices) {
    zuvo::P<CGraphicDocument> document = zuvo::newObj<CGraphicDocument>();
    for (SPoint const& vertex : vertices) {
        zuvo::P<CGraphicPoint> point = zuvo::newObj<CGraphicPoint>(vertex);
        document->Add(point.get());
    }
    return document;
}

// ------------------------------------------------------------------ kinds

CFreeFormStar::CFreeFormStar() : CFreeForm("freeform.star", zuvo::P<CGraphicDocument>(CreateGraphicDocument()).get()) {}

wxString CFreeFormStar::GetDisplayName() const {
    return wxutil::_wx("CFreeFormStar.Star", "Star");
}

zuvo::PT<CFreeForm> CFreeFormStar::NewInstance() {
    return zuvo::newObj<CFreeFormStar>();
}

zuvo::PT<CGraphicDocument> CFreeFormStar::CreateGraphicDocument() {
    // The corners span 0 to 309 by 0 to 312, so the constructor shifts them by (-154.5, -156) and
    // the top tip (154, 0) ends at (-0.5, -156).
    return MakeOutline({SPoint(0, 117), SPoint(117, 117), SPoint(154, 0), SPoint(191, 117), SPoint(309, 117),
                        SPoint(213, 192), SPoint(250, 312), SPoint(154, 239), SPoint(59, 312), SPoint(94, 192),
                        SPoint(0, 117)});
}

// The outline function is static because it runs before the base is constructed. The temporary
// pointer keeps the document alive until the base constructor has taken its own reference.
CFreeFormTrapeze::CFreeFormTrapeze()
    : CFreeForm("freeform.trapeze", zuvo::P<CGraphicDocument>(CreateGraphicDocument()).get()) {}

wxString CFreeFormTrapeze::GetDisplayName() const {
    return wxutil::_wx("CFreeFormTrapeze.Trapeze", "Trapeze");
}

zuvo::PT<CFreeForm> CFreeFormTrapeze::NewInstance() {
    return zuvo::newObj<CFreeFormTrapeze>();
}

zuvo::PT<CGraphicDocument> CFreeFormTrapeze::CreateGraphicDocument() {
    // Already spans -1 to 1 on both axes, so centring leaves it in place. The y axis points down:
    // the edge at y = 1, from -1 to 1, is the wide bottom.
    return MakeOutline({SPoint(-0.6, -1), SPoint(0.6, -1), SPoint(1, 1), SPoint(-1, 1), SPoint(-0.6, -1)});
}

CFreeFormTriangle::CFreeFormTriangle()
    : CFreeForm("freeform.triangle", zuvo::P<CGraphicDocument>(CreateGraphicDocument()).get()) {}

wxString CFreeFormTriangle::GetDisplayName() const {
    return wxutil::_wx("CFreeFormTriangle.Triangle", "Triangle");
}

zuvo::PT<CFreeForm> CFreeFormTriangle::NewInstance() {
    return zuvo::newObj<CFreeFormTriangle>();
}

zuvo::PT<CGraphicDocument> CFreeFormTriangle::CreateGraphicDocument() {
    return MakeOutline({SPoint(0, -1), SPoint(1, 1), SPoint(-1, 1), SPoint(0, -1)});
}

CFreeFormParallelogram::CFreeFormParallelogram()
    : CFreeForm("freeform.parallelogram", zuvo::P<CGraphicDocument>(CreateGraphicDocument()).get()) {}

wxString CFreeFormParallelogram::GetDisplayName() const {
    return wxutil::_wx("CFreeFormParallelogram.Parallelogram", "Parallelogram");
}

zuvo::PT<CFreeForm> CFreeFormParallelogram::NewInstance() {
    return zuvo::newObj<CFreeFormParallelogram>();
}

zuvo::PT<CGraphicDocument> CFreeFormParallelogram::CreateGraphicDocument() {
    // Spans 0 to 1 on both axes; centring moves the first corner from (0, 0) to (-0.5, -0.5).
    return MakeOutline({SPoint(0, 0), SPoint(0.8, 0), SPoint(1, 1), SPoint(0.2, 1), SPoint(0, 0)});
}

// ------------------------------------------------------------------ registry

ZUVO_DEFINE_CLASS_GLOBAL_INSTANCE(CFreeFormManager)

CFreeFormManager::CFreeFormManager() {
    // The order fixes the indices used by GetFreeForm: star 0, trapeze 1, triangle 2,
    // parallelogram 3.
    m_freeForms.push_back(zuvo::newObj<CFreeFormStar>());
    m_freeForms.push_back(zuvo::newObj<CFreeFormTrapeze>());
    m_freeForms.push_back(zuvo::newObj<CFreeFormTriangle>());
    m_freeForms.push_back(zuvo::newObj<CFreeFormParallelogram>());
}

CFreeFormManager::~CFreeFormManager() = default;

zuvo::P<CFreeForm> CFreeFormManager::GetFreeForm(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return m_freeForms[static_cast<size_t>(index)];
}

zuvo::P<CFreeForm> CFreeFormManager::GetFreeFormByName(wxString const& name) const {
    for (zuvo::P<CFreeForm> const& form : m_freeForms) {
        // The cheap length test rejects different names before the characters are compared.
        if (form->GetName().length() == name.length() && form->GetName() == name) return form;
    }
    return nullptr;
}

zuvo::PT<CFreeForm> CFreeFormManager::NewInstance(wxString const& name) const {
    // The registered form only selects the class. Its virtual NewInstance starts from the built-in
    // vertices, so a name or outline changed on the registered instance does not carry over.
    zuvo::P<CFreeForm> form = GetFreeFormByName(name);
    if (!form) return nullptr;
    return form->NewInstance();
}

} // namespace graphics
