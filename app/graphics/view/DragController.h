// The base of the controllers that carry one mouse drag on the page editor's
// canvas: they change the dragged elements live, paint their own feedback,
// offer a cursor and a hint and hand over one undo operation at the end.
//
// The editor drives a controller in this order: construct, SetRange (when it
// has a range), AddHandleControl for each of its controls, Start,
// UpdateHandles, then Update per step, and at the end Finish followed by
// GetOperation (performed through its undo history), or Abort. Finish and
// Abort both put the elements back into their start state.
#ifndef GRAPHICS_VIEW_DRAGCONTROLLER_H
#define GRAPHICS_VIEW_DRAGCONTROLLER_H

#include <vector>

#include <wx/gdicmn.h>

#include "graphics/geometry/Geometry.h"
#include "graphics/view/DragInfos.h"
#include "graphics/view/GraphicControl.h"

namespace graphics {

class CMatrix;
struct SViewContext;

namespace components {

class COperation;

class CDragController : public zuvo::CObject {
public:
    // x, y: the client position of the press; matrix: the view matrix then.
    // Control and infos may be null.
    CDragController(CGraphicControl* control, CDragInfos* infos, int x, int y, CMatrix const& matrix);
    ~CDragController() override;

    // One step with the mouse at the client position; true when the canvas
    // must be repainted.
    virtual bool Update(int x, int y, CMatrix const& matrix) = 0;
    virtual bool UpdateHandles();
    // The undo operation of the finished drag; null for nothing to record.
    virtual zuvo::P<COperation> GetOperation() = 0;
    virtual void Start() = 0;
    virtual void Abort() = 0;
    virtual void Finish() = 0;
    virtual void PaintTo(SViewContext const& context);
    // A wx stock cursor id; -1 for the standard arrow.
    virtual int GetCursor() const;
    // Whether the dragged elements only move (a bitmap of them can be reused).
    virtual bool IsDragBufferEnoughForRepaint() const = 0;
    virtual wxString GetHint();

    void SetRange(SRect const& range);
    SRect GetRange() const { return m_range; }
    bool HasRange() const { return m_hasRange; }

    void AddHandleControl(CGraphicControl* control) { m_handles.push_back(control); }
    // No index check.
    zuvo::P<CGraphicControl> GetHandleControl(int index) const { return m_handles[static_cast<size_t>(index)]; }
    int GetHandleControlCount() const { return static_cast<int>(m_handles.size()); }

    wxPoint GetMousePosition() const { return m_mousePosition; }
    void SetMousePosition(wxPoint position) { m_mousePosition = position; }

    zuvo::P<CGraphicControl> GetControl() const { return m_control; }
    zuvo::P<CDragInfos> GetDragInfos() const { return m_infos; }
    // The press in document coordinates.
    SPoint GetStartPoint() const { return m_startPoint; }

protected:
    zuvo::P<CGraphicControl> m_control;
    wxPoint m_mousePosition;
    SPoint m_startPoint;
    zuvo::P<CDragInfos> m_infos;
    std::vector<zuvo::P<CGraphicControl>> m_handles;
    SRect m_range;
    bool m_hasRange;
};

// 4 screen pixels at the matrix's mean scale, in document units.
double SnapThreshold(CMatrix const& matrix);

// A localised text with the one variable replaced by the skin's key-cap
// token of the bitmap.
wxString KeyHint(char const* key, char const* defaultText, char const* variable, wxString const& keyBitmap);

// Outlines the element's bounding rectangle in red, 3 pixels wide.
void PaintMatchFrame(SViewContext const& context, CGraphicElement* element);

} // namespace components
} // namespace graphics

#endif
