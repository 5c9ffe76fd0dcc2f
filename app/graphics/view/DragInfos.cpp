/*
 * Collects points a drag can line up with and finds the nearest ones on each axis. The first query
 * builds the candidate list from the document and the areas, and later queries reuse it, so both
 * have to be set before. A search passes its best offsets by reference through
 * FindDragElementsInternal, once per probed point, and hands back the offsets together with the
 * matches that gave them.
 */
#include "graphics/view/DragInfos.h"

#include <cmath>

#include <wx/dc.h>
#include <wx/pen.h>

#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicShape.h"
#include "graphics/render/ViewContext.h"
#include "graphics/view/GraphicControl.h"

namespace graphics {

// Expects a single kind. A mask such as DRAG_EDGES_X (0x1041) equals none of the cases and gives
// false.
bool IsDragInfoTypeX(int type) {
    switch (type) {
    case DRAG_ELEMENT_X:
    case DRAG_AREA_CENTER_X:
    case DRAG_AREA_EDGE_X:
    case DRAG_ELEMENT_CENTER_X:
    case DRAG_CONTENT_CENTER_X:
    case DRAG_CONTENT_EDGE_X: return true;
    default: return false;
    }
}

namespace components {

namespace {
// Offsets closer than this count as the same.
double const kSameOffset = 0.0001;
} // namespace

// ------------------------------------------------------------------ candidate

CDragInfo::CDragInfo() : m_type(static_cast<DragInfoType>(4)) {}

CDragInfo::~CDragInfo() = default;

// ------------------------------------------------------------------ match

CDragResult::CDragResult() : m_type(DRAG_ELEMENT_X) {}

CDragResult::~CDragResult() = default;

void CDragResult::PaintTo(SViewContext const& context) {
    if (context.dc == nullptr) return;
    context.dc->SetPen(*wxRED_PEN);
    if ((m_type & DRAG_EDGES) == 0) return;
    // For an x kind both ends share the candidate's x, so the line is vertical; for a y kind they
    // share y and it is horizontal.
    SPoint from = context.matrix * m_position;
    SPoint to = context.matrix * m_target;
    context.dc->DrawLine(static_cast<int>(from.x), static_cast<int>(from.y), static_cast<int>(to.x),
                         static_cast<int>(to.y));
}

// ------------------------------------------------------------------ drag infos

CDragInfos::CDragInfos() : m_document(nullptr), m_rotation(0), m_created(false), m_areas(nullptr) {}

CDragInfos::~CDragInfos() = default;

zuvo::P<CGraphicDocument> CDragInfos::GetGraphicDocument() const {
    return m_document;
}

zuvo::P<CGraphicControls> CDragInfos::GetGraphicAreas() const {
    return m_areas;
}

void CDragInfos::ClearElements() {
    m_elements.clear();
}

void CDragInfos::AddElement(CGraphicElement* element) {
    // An empty list starts the rectangle and rotation afresh, which is how values left over from
    // ClearElements get replaced.
    if (m_elements.empty()) {
        m_boundingRect = element->GetBoundingRect();
        m_rotation = element->GetRotation();
    } else {
        m_boundingRect.Union(element->GetBoundingRect());
        // Once 0, the rotation stays 0 until the list is started again: 30, 45 and 30 degrees give
        // 0, not 30.
        if (!IsEqual(element->GetRotation(), m_rotation, 0.0001)) m_rotation = 0;
    }
    m_elements.push_back(element);
}

bool CDragInfos::IsFreeRotated() const {
    return !IsDegree90orPOW(m_rotation);
}

// Looks for exactly this kind, while HasDragInfos accepts a candidate that shares at least one bit
// with its mask.
bool CDragInfos::HasDragInfo(DragInfoType type) {
    if (!m_created) CreateDragInfos();
    for (zuvo::P<CDragInfo> const& info : m_infos)
        if (info->GetType() == type) return true;
    return false;
}

bool CDragInfos::HasDragInfos(int mask) {
    if (!m_created) CreateDragInfos();
    for (zuvo::P<CDragInfo> const& info : m_infos)
        if ((info->GetType() & mask) != 0) return true;
    return false;
}

zuvo::P<CDragInfo> CDragInfos::GetInfo(int index) {
    if (!m_created) CreateDragInfos();
    return m_infos[static_cast<size_t>(index)];
}

int CDragInfos::GetInfoCount() {
    if (!m_created) CreateDragInfos();
    return static_cast<int>(m_infos.size());
}

// A candidate counts on one axis only, so callers add the same point twice, once as an x kind and
// once as a y kind.
void CDragInfos::AddInfo(SPoint position, DragInfoType type, CGraphicElement* element) {
    zuvo::P<CDragInfo> info = zuvo::newObj<CDragInfo>();
    info->SetPosition(position);
    info->SetType(type);
    info->SetElement(element);
    m_infos.push_back(info);
}

void CDragInfos::CreateDragInfos() {
    // Set before the document is checked: a query made without a document leaves the list empty
    // for later queries too.
    m_created = true;
    if (m_document == nullptr) return;
    if (m_document->IsContentBoxValid()) {
        SRect box = m_document->GetContentBox();
        AddInfo(box.GetCenter(), DRAG_CONTENT_CENTER_X, nullptr);
        AddInfo(box.GetCenter(), DRAG_CONTENT_CENTER_Y, nullptr);
        for (SPoint corner : {box.GetTopLeft(), box.GetBottomRight()}) {
            AddInfo(corner, DRAG_CONTENT_EDGE_X, nullptr);
            AddInfo(corner, DRAG_CONTENT_EDGE_Y, nullptr);
        }
    }
    int count = m_document->GetItemCount();
    for (int i = 0; i < count; ++i) {
        zuvo::P<CGraphicElement> element = m_document->GetItem(i);
        // Selected elements are left out, since a dragged selection would otherwise find its own
        // edges as the nearest candidates.
        if (element.isNull() || element->GetSelected()) continue;
        SBox box = element->GetBoundingBox();
        SRect rect = element->GetBoundingRect();
        AddInfo(box.GetPoint(0), DRAG_ELEMENT_X, element);
        AddInfo(box.GetPoint(0), DRAG_ELEMENT_Y, element);
        AddInfo(rect.GetCenter(), DRAG_ELEMENT_CENTER_X, element);
        AddInfo(rect.GetCenter(), DRAG_ELEMENT_CENTER_Y, element);
        AddInfo(box.GetPoint(2), DRAG_ELEMENT_X, element);
        AddInfo(box.GetPoint(2), DRAG_ELEMENT_Y, element);
        if (element->GetType() == GraphicTypeShape) {
            CGraphicShape* shape = dynamic_cast<CGraphicShape*>(element.get());
            if (shape != nullptr && shape->GetShape() == CGraphicShape::ShapeTypeFreeForm) {
                // A free-form shape offers its points in addition to its box, so a drag can also
                // line up with a corner inside the outline.
                for (SPoint const& p : shape->GetFreeFormPoints()) {
                    AddInfo(p, DRAG_ELEMENT_X, element);
                    AddInfo(p, DRAG_ELEMENT_Y, element);
                }
            }
        }
    }
    if (m_areas != nullptr) {
        int areas = m_areas->GetItemCount();
        for (int i = 0; i < areas; ++i) {
            zuvo::P<CGraphicControl> area = m_areas->GetItem(i);
            SRect rect = area->GetBoundingRect();
            SBox box = area->GetBoundingBox();
            AddInfo(rect.GetCenter(), DRAG_AREA_CENTER_X, nullptr);
            AddInfo(rect.GetCenter(), DRAG_AREA_CENTER_Y, nullptr);
            for (int corner : {0, 2}) {
                AddInfo(box.GetPoint(corner), DRAG_AREA_EDGE_X, nullptr);
                AddInfo(box.GetPoint(corner), DRAG_AREA_EDGE_Y, nullptr);
            }
        }
    }
}

// bestX and bestY carry the signed offsets to beat, going in and coming out, so calls for several
// points compete with each other. dx and dy are written only on a match and otherwise keep the
// caller's values.
bool CDragInfos::FindDragElementsInternal(int mask, SPoint point, double& bestX, double& bestY, double& dx,
                                          double& dy, DragResults& xResults, DragResults& yResults) {
    if (!m_created) CreateDragInfos();
    bool found = false;
    for (zuvo::P<CDragInfo> const& info : m_infos) {
        int type = info->GetType();
        if ((type & mask) == 0) continue;
        bool isX = IsDragInfoTypeX(type);
        SPoint position = info->GetPosition();
        double d = isX ? position.x - point.x : position.y - point.y;
        double& best = isX ? bestX : bestY;
        // Passes an offset that is nearer than the best or the same as it, sign included. With a
        // best of 1.5, an offset of -0.5 replaces it, a second -0.5 joins it, and 0.5 is passed
        // over because it would pull the other way.
        if (!(std::fabs(d) < std::fabs(best) || std::fabs(d - best) < kSameOffset)) continue;
        DragResults& results = isX ? xResults : yResults;
        // Has to compare with the old best, so it comes before the assignment. A nearer offset
        // drops the matches gathered so far; an equal one keeps them.
        if (std::fabs(d - best) >= kSameOffset) results.clear();
        best = d;
        (isX ? dx : dy) = d;
        zuvo::P<CDragResult> result = zuvo::newObj<CDragResult>();
        result->SetElement(info->GetElement());
        result->SetType(info->GetType());
        result->SetPosition(position);
        // The target lies on the candidate's line, level with the probed point, so the guide line
        // reaches from the candidate to the selection.
        result->SetTarget(isX ? SPoint(position.x, point.y) : SPoint(point.x, position.y));
        results.push_back(result);
        found = true;
    }
    return found;
}

bool CDragInfos::FindDragElements(int mask, SPoint point, double threshold, double& dx, double& dy,
                                  DragResults& results) {
    results.clear();
    dx = dy = 0;
    // The threshold serves as the first offset to beat, so candidates farther away never enter the
    // results.
    double bestX = threshold, bestY = threshold;
    DragResults xResults, yResults;
    bool found = FindDragElementsInternal(mask, point, bestX, bestY, dx, dy, xResults, yResults);
    results.insert(results.end(), xResults.begin(), xResults.end());
    results.insert(results.end(), yResults.begin(), yResults.end());
    return found;
}

bool CDragInfos::FindDragElements(int mask, SRect rect, double threshold, double& dx, double& dy,
                                  DragResults& results) {
    results.clear();
    dx = dy = 0;
    double bestX = threshold, bestY = threshold;
    DragResults xResults, yResults;
    bool found = false;
    // The three points share one best offset per axis. If the first is 1.5 from a candidate and
    // the second -0.5, dx ends as -0.5 and only the second point's match stays. Each point is
    // tried against the whole mask, so a corner can also line up with a centre.
    for (int which = 0; which < 3; ++which)
        found |= FindDragElementsInternal(mask, rect.GetPoint(which), bestX, bestY, dx, dy, xResults, yResults);
    results.insert(results.end(), xResults.begin(), xResults.end());
    results.insert(results.end(), yResults.begin(), yResults.end());
    return found;
}

} // namespace components
} // namespace graphics
