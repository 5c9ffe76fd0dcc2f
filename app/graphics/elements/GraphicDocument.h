// A page of graphic elements in z-order (index 0 at the bottom), with hit
// tests, queries and bulk changes, copying between documents and its XML form.
// An element may stand in several documents at once.
#ifndef GRAPHICS_ELEMENTS_GRAPHICDOCUMENT_H
#define GRAPHICS_ELEMENTS_GRAPHICDOCUMENT_H

#include "graphics/elements/GraphicContainer.h"
#include "graphics/elements/GraphicElement.h"

class wxPen;

namespace graphics {

class CGraphicDocumentMask;

class CGraphicDocument : public CGraphicContainer {
public:
    CGraphicDocument();
    ~CGraphicDocument() override;

    // On top of the z-order; adding an element twice gives two entries.
    void Add(CGraphicElement* element);
    // The top-most entry of the element; false when it is not here. Neither
    // removal tells the document: close an update bracket afterwards.
    bool Remove(CGraphicElement* element);
    // Every element with the tag; true when any was taken out.
    bool RemoveAllByTag(wxString const& tag);

    // Null for an index out of range; throws zuvo::CCastError for an item that
    // is not an element.
    zuvo::P<CGraphicElement> GetItem(int index) const;
    // -1 when absent.
    int GetIndexOfElement(CGraphicElement* element) const;
    // Moves the element to the index (0 to count - 1; another index changes nothing).
    void SetIndexOfElement(CGraphicElement* element, int index);

    // The top-most element whose states share a bit with the mask and whose
    // hit test takes the document point; visibility is not asked.
    zuvo::P<CGraphicElement> GetElementAtPosition(int x, int y, int stateMask) const;
    // The same, passing over elements tagged "transparent-hit" that are
    // see-through at the point.
    zuvo::P<CGraphicElement> GetNonTransparentElementAtPosition(int x, int y, SViewContext const& context,
                                                                int stateMask) const;
    // The lowest match, in any case.
    zuvo::P<CGraphicElement> FindByContentId(wxString const& id) const;
    zuvo::P<CGraphicElement> FindByName(wxString const& name) const;
    bool HasItemWithTag(wxString const& tag) const;

    void SetAllTag(wxString const& tag);
    void RemoveAllTag(wxString const& tag);
    void SetAllVisible(bool visible);
    void SetAllModified(bool modified);
    void SetAllSelected(bool selected);
    void SetAllColoured(bool coloured);
    void ClearSelections();
    // Lines, points, circles, rectangles, shapes and dimension lines take the pen;
    // the other kinds keep theirs.
    void SetAllPen(wxPen const& pen);

    // Appends a copy of each of the other document's elements.
    void CloneFrom(CGraphicDocument* other);
    // Appends the other document's elements themselves: they are then shared.
    void AddFrom(CGraphicDocument* other);
    void AddFromTag(CGraphicDocument* other, wxString const& tag);
    // Whether an element of this document collides with one of the other.
    bool CollidesWith(CGraphicDocument* other);

    // Paints the visible elements only where the mask lets them through; the
    // target elsewhere keeps its pixels. Without a mask (or with an empty
    // one) the same as PaintTo.
    void PaintMaskedTo(SViewContext const& context, CGraphicDocumentMask* mask);
    // Puts the document on the system clipboard.
    void CopyToClipboard();

    // Writes into a fresh node that the caller made and named.
    void SaveToXML(wxXmlNode* node, IResourceOutputStore& store);
    // Replaces the elements by those of the node. An element that cannot be
    // made throws; the elements read before it stay.
    void LoadFromXML(wxXmlNode* node, IResourceInputStore& store);

private:
    CGraphicElement* ElementAt(int index) const;
};

} // namespace graphics

#endif
