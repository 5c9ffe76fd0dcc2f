// An ordered collection of graphic objects with a lazily computed bounding
// rectangle, an optional content box, a name and an update bracket. Index 0
// is painted first (bottom of the z-order). The container listens to its
// items: a notified change only marks the bounding rectangle stale.
#ifndef GRAPHICS_ELEMENTS_GRAPHICCONTAINER_H
#define GRAPHICS_ELEMENTS_GRAPHICCONTAINER_H

#include <vector>

#include "graphics/elements/GraphicBase.h"

namespace graphics {

class CGraphicContainer : public IGraphicListener {
public:
    CGraphicContainer();
    ~CGraphicContainer() override;

    CGraphicContainer(CGraphicContainer const&) = delete;
    CGraphicContainer& operator=(CGraphicContainer const&) = delete;

    // Marks the bounding rectangle stale.
    void OnElementsChanged(CGraphicBase* element) override;
    virtual void BeginUpdate();
    // Closing the outermost bracket marks the bounding rectangle stale; an
    // unmatched call leaves the depth at 0.
    virtual void EndUpdate();
    // The union of every item's bounding rectangle, hidden items included;
    // (0, 0, 0, 0) when empty.
    virtual void UpdateBoundingBox();
    // As DeleteAllItems, and forgets the content box.
    virtual void Clear();
    // Paints the visible items, bottom first.
    virtual void PaintTo(SViewContext const& context);

    SRect GetBoundingRect();
    double GetWidth() { return GetBoundingRect().width; }
    double GetHeight() { return GetBoundingRect().height; }
    void SetBoundingBoxValid(bool valid) { m_boundingRectValid = valid; }
    int GetUpdateDepth() const { return m_updateDepth; }

    void SetContentBox(SRect const& box);
    bool IsContentBoxValid() const { return m_contentBoxSet; }
    // The content box when set, else the bounding rectangle.
    SRect GetContentBox();

    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    // Lets go of every item; the content box stays.
    void DeleteAllItems();

    // Transforms every item (or those with the tag) in one update bracket.
    void ApplyMatrix(CMatrix const& matrix);
    void ApplyMatrixForItemsWithTag(CMatrix const& matrix, wxString const& tag);
    // Moves and stretches the items so that the reference box (the content
    // box, else the bounding rectangle) fills the target; an axis on which
    // the reference box has no extent is only moved, not scaled.
    void Rescale(SRect const& target);
    // The same transform, applied to the items with the tag only.
    void RescaleItemsWithTag(SRect const& target, wxString const& tag);

    void SetName(wxString const& name) { m_name = name; }
    wxString GetName() const { return m_name; }

protected:
    // Appends the item, takes a reference and listens to it.
    void AppendItem(CGraphicBase* item);
    // Takes out the entry at the index with its registration and reference.
    void EraseItem(int index);

    std::vector<zuvo::P<CGraphicBase>> m_items;
    bool m_contentBoxSet;
    SRect m_contentBox;

private:
    CMatrix MakeRescaleMatrix(SRect const& target);

    int m_updateDepth;
    bool m_boundingRectValid;
    SRect m_boundingRect;
    wxString m_name;
};

// Closes an update bracket at the end of a scope, also when an error passes.
class CUpdateBracket {
public:
    explicit CUpdateBracket(CGraphicContainer& container) : m_container(container) { m_container.BeginUpdate(); }
    ~CUpdateBracket() { m_container.EndUpdate(); }
    CUpdateBracket(CUpdateBracket const&) = delete;
    CUpdateBracket& operator=(CUpdateBracket const&) = delete;

private:
    CGraphicContainer& m_container;
};

} // namespace graphics

#endif
