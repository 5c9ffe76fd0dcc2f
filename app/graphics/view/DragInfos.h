// Snapping during a drag: the candidates a dragged selection can line up
// with (edges and centres of other elements, of the content box and of the
// page's graphic areas), the search for the nearest ones and the guide lines
// of the matches. Coordinates are document millimetres.
#ifndef GRAPHICS_VIEW_DRAGINFOS_H
#define GRAPHICS_VIEW_DRAGINFOS_H

#include <vector>

#include "graphics/elements/GraphicElement.h"
#include "graphics/geometry/Geometry.h"

namespace graphics {

class CGraphicDocument;

// Kinds of snap candidates, one bit each; x kinds align x coordinates
// (vertical guide lines), y kinds y coordinates.
enum DragInfoType : int {
    DRAG_ELEMENT_X = 0x1,
    DRAG_ELEMENT_Y = 0x2,
    DRAG_AREA_CENTER_X = 0x10,
    DRAG_AREA_CENTER_Y = 0x20,
    DRAG_AREA_EDGE_X = 0x40,
    DRAG_AREA_EDGE_Y = 0x80,
    DRAG_ELEMENT_CENTER_X = 0x100,
    DRAG_ELEMENT_CENTER_Y = 0x200,
    DRAG_CONTENT_CENTER_X = 0x400,
    DRAG_CONTENT_CENTER_Y = 0x800,
    DRAG_CONTENT_EDGE_X = 0x1000,
    DRAG_CONTENT_EDGE_Y = 0x2000,

    // Masks the controllers search with.
    DRAG_EDGES = 0x30C3,
    DRAG_EDGES_X = 0x1041,
    DRAG_EDGES_Y = 0x2082,
    DRAG_CENTERS = 0x0F30,
    DRAG_PAGE_CENTERS = 0x0C30,
    DRAG_ELEMENT_CENTERS = 0x0300
};

// Whether the kind aligns x coordinates.
bool IsDragInfoTypeX(int type);

namespace components {

class CGraphicControls;

// One snap candidate: a point, its kind and the element it belongs to (null
// for the content box and graphic areas).
class CDragInfo : public zuvo::CObject {
public:
    CDragInfo();
    ~CDragInfo() override;

    void SetPosition(SPoint position) { m_position = position; }
    SPoint GetPosition() const { return m_position; }
    void SetType(DragInfoType type) { m_type = type; }
    DragInfoType GetType() const { return m_type; }
    void SetElement(CGraphicElement* element) { m_element = element; }
    zuvo::P<CGraphicElement> GetElement() const { return m_element; }

private:
    SPoint m_position;
    DragInfoType m_type;
    zuvo::P<CGraphicElement> m_element;
};

// One match of a search; paints itself as a guide line from the candidate to
// the point where it meets the dragged selection.
class CDragResult : public zuvo::CObject {
public:
    CDragResult();
    ~CDragResult() override;

    void SetPosition(SPoint position) { m_position = position; }
    SPoint GetPosition() const { return m_position; }
    void SetTarget(SPoint target) { m_target = target; }
    SPoint GetTarget() const { return m_target; }
    void SetType(DragInfoType type) { m_type = type; }
    DragInfoType GetType() const { return m_type; }
    void SetElement(CGraphicElement* element) { m_element = element; }
    zuvo::P<CGraphicElement> GetElement() const { return m_element; }

    // A red line for edge kinds; centre kinds draw nothing.
    void PaintTo(SViewContext const& context);

private:
    SPoint m_position;
    SPoint m_target;
    DragInfoType m_type;
    zuvo::P<CGraphicElement> m_element;
};

typedef std::vector<zuvo::P<CDragResult>> DragResults;

// What one drag knows: the dragged elements with their joint bounding
// rectangle and rotation, and the snap candidates, built on the first query.
class CDragInfos : public zuvo::CObject {
public:
    CDragInfos();
    ~CDragInfos() override;

    // Not owned: the caller keeps both alive for the drag.
    void SetGraphicDocument(CGraphicDocument* document) { m_document = document; }
    zuvo::P<CGraphicDocument> GetGraphicDocument() const;
    void SetGraphicAreas(CGraphicControls* areas) { m_areas = areas; }
    zuvo::P<CGraphicControls> GetGraphicAreas() const;

    // Keeps the bounding rectangle, the rotation and the candidates.
    virtual void ClearElements();
    // Appends the element and takes it into the bounding rectangle; the
    // rotation becomes 0 when the rotations differ.
    virtual void AddElement(CGraphicElement* element);
    // No index check.
    zuvo::P<CGraphicElement> GetElement(int index) const { return m_elements[static_cast<size_t>(index)]; }
    int GetElementCount() const { return static_cast<int>(m_elements.size()); }

    SRect GetBoundingRect() const { return m_boundingRect; }
    double GetRotation() const { return m_rotation; }
    // The rotation, in whole degrees, is no multiple of 90.
    bool IsFreeRotated() const;

    bool HasDragInfo(DragInfoType type);
    bool HasDragInfos(int mask);
    // No index check.
    zuvo::P<CDragInfo> GetInfo(int index);
    int GetInfoCount();

    // Builds the candidates once; the document must be set.
    void CreateDragInfos();

    // The nearest candidates of the mask, per axis, closer than the threshold
    // to the point; dx and dy are the offsets that bring the point onto them
    // (0 without a match); results get the x matches, then the y matches.
    bool FindDragElements(int mask, SPoint point, double threshold, double& dx, double& dy, DragResults& results);
    // The same for the rectangle's top-left corner, bottom-right corner and
    // centre, sharing the nearest offsets.
    bool FindDragElements(int mask, SRect rect, double threshold, double& dx, double& dy, DragResults& results);
    bool FindDragElementsInternal(int mask, SPoint point, double& bestX, double& bestY, double& dx, double& dy,
                                  DragResults& xResults, DragResults& yResults);

private:
    void AddInfo(SPoint position, DragInfoType type, CGraphicElement* element);

    std::vector<zuvo::P<CGraphicElement>> m_elements;
    std::vector<zuvo::P<CDragInfo>> m_infos;
    CGraphicDocument* m_document;
    double m_rotation;
    bool m_created;
    SRect m_boundingRect;
    CGraphicControls* m_areas;
};

} // namespace components
} // namespace graphics

#endif
