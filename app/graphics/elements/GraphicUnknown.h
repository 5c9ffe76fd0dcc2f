// An element of a kind this version does not know (a later version's new
// element, or an application kind whose type name no factory makes): kept as
// it was read, with the entries of the file it names, in its place among the
// elements, and written back. It paints nothing and takes part in no search
// by state. Its common part (centre, size, tags, ...) is read, so that it
// moves and scales with its design; where that changed, it is written in
// place of what was read, the rest as it was read.
#ifndef GRAPHICS_ELEMENTS_GRAPHICUNKNOWN_H
#define GRAPHICS_ELEMENTS_GRAPHICUNKNOWN_H

#include "graphics/elements/GraphicElement.h"
#include "graphics/storage/KeptXml.h"

namespace graphics {

class CGraphicUnknown : public CGraphicElement {
public:
    CGraphicUnknown();
    ~CGraphicUnknown() override;

    // "custom", a kind without a class of its own; the file's kind is
    // GetKindName.
    GraphicElementType GetType() const override { return GraphicTypeCustom; }
    wxString GetTypeName() const override { return wxString(); }
    // The name of its node in the file.
    wxString GetKindName() const;
    // What its reader tells of it: the name of its node, or the node's
    // "type-name" where that is what this version does not know.
    wxString GetKindShown() const { return m_kindShown; }

    void PaintTo(SViewContext const&) override {}
    bool HitTest(int, int) override { return false; }
    // The common state, and what was read of an unknown element.
    void Assign(CGraphicBase* source) override;
    // The node as read into the node given (whose name the caller gives:
    // GetKindName), its entries written through the store, its common part
    // as it is now where that changed since it was read.
    void SaveToXML(wxXmlNode* node, IResourceOutputStore& store) override;
    // The common part, and the node kept whole (CKeptXml).
    void LoadFromXML(wxXmlNode* node, IResourceInputStore& store) override;

    CKeptXml const& GetKept() const { return m_kept; }

private:
    CKeptXml m_kept;
    wxString m_kindShown;
};

} // namespace graphics

#endif
