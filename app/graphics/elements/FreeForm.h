// Named outlines that a free-form shape stretches into its box: a star, a
// trapeze, a triangle and a parallelogram, kept in one process-wide registry.
// An outline is a small graphic document of point elements, the polygon
// through their centres in order, closed by repeating the first point. Its
// bounding rectangle is centred on the origin.
#ifndef GRAPHICS_ELEMENTS_FREEFORM_H
#define GRAPHICS_ELEMENTS_FREEFORM_H

#include <vector>

#include <wx/string.h>

#include "graphics/elements/GraphicDocument.h"
#include "zuvo/core/Global.h"

class wxXmlNode;

namespace graphics {

class IResourceInputStore;
class IResourceOutputStore;

class CFreeForm : public zuvo::CObject {
public:
    // Takes a reference to the outline and centres it.
    CFreeForm(wxString const& name, CGraphicDocument* document);
    ~CFreeForm() override;
    CFreeForm(CFreeForm const&) = delete;
    CFreeForm& operator=(CFreeForm const&) = delete;

    // Localised.
    virtual wxString GetDisplayName() const = 0;
    virtual zuvo::P<CGraphicDocument> GetGraphicDocument();
    // A new, independent free form of the same kind, built afresh.
    virtual zuvo::PT<CFreeForm> NewInstance() = 0;

    // The registry key and the name in files.
    wxString GetName() const { return m_name; }
    void SetName(wxString const& name) { m_name = name; }

    // The "name" attribute and the outline as the child "graphic-document".
    void SaveToXML(wxXmlNode* node, IResourceOutputStore& store);
    // What the node has of the two; the outline is taken as it was saved.
    void LoadFromXML(wxXmlNode* node, IResourceInputStore& store);

protected:
    // A document of point elements on the vertices.
    static zuvo::PT<CGraphicDocument> MakeOutline(std::vector<SPoint> const& vertices);

private:
    wxString m_name;
    zuvo::P<CGraphicDocument> m_document;
};

class CFreeFormStar : public CFreeForm {
public:
    CFreeFormStar();
    wxString GetDisplayName() const override;
    zuvo::PT<CFreeForm> NewInstance() override;
    // A five-pointed star, one tip up: 10 vertices and the first again.
    static zuvo::PT<CGraphicDocument> CreateGraphicDocument();
};

class CFreeFormTrapeze : public CFreeForm {
public:
    CFreeFormTrapeze();
    wxString GetDisplayName() const override;
    zuvo::PT<CFreeForm> NewInstance() override;
    // Wide at the bottom.
    static zuvo::PT<CGraphicDocument> CreateGraphicDocument();
};

class CFreeFormTriangle : public CFreeForm {
public:
    CFreeFormTriangle();
    wxString GetDisplayName() const override;
    zuvo::PT<CFreeForm> NewInstance() override;
    // Apex at the top centre.
    static zuvo::PT<CGraphicDocument> CreateGraphicDocument();
};

class CFreeFormParallelogram : public CFreeForm {
public:
    CFreeFormParallelogram();
    wxString GetDisplayName() const override;
    zuvo::PT<CFreeForm> NewInstance() override;
    // Leaning right.
    static zuvo::PT<CGraphicDocument> CreateGraphicDocument();
};

// The registry: star, trapeze, triangle, parallelogram, in that order.
class CFreeFormManager : public zuvo::CObject {
public:
    CFreeFormManager();
    ~CFreeFormManager() override;

    int GetCount() const { return static_cast<int>(m_freeForms.size()); }
    // The registry's own instance; null for an index outside 0 to GetCount() - 1.
    zuvo::P<CFreeForm> GetFreeForm(int index) const;
    // The first whose name is the same, case-sensitively; null for none.
    zuvo::P<CFreeForm> GetFreeFormByName(wxString const& name) const;
    // A new instance of the kind of that name; null for none.
    zuvo::PT<CFreeForm> NewInstance(wxString const& name) const;

private:
    std::vector<zuvo::P<CFreeForm>> m_freeForms;

    ZUVO_DECLARE_CLASS_GLOBAL_INSTANCE(CFreeFormManager)
};

} // namespace graphics

#endif
