/*
 * Moves the selected elements with the mouse and records the way as one move operation. Start
 * remembers the rectangle and the centres; each Update works out the whole offset from that start,
 * snaps it while a modifier key is held, limits it to the range and sets the elements. Finish puts
 * the elements back but leaves the offset in the operation, from where GetOperation judges whether
 * there is anything to record.
 */
#include "graphics/view/DragMoveController.h"

#include <cmath>

#include <wx/dc.h>
#include <wx/pen.h>

#include "graphics/components/GuiUtil.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/geometry/Matrix.h"
#include "graphics/render/SkinManager.h"
#include "graphics/render/ViewContext.h"
#include "graphics/undo/ElementOperations.h"
#include "wxutil/WXString.h"

namespace graphics::components {

CDragMoveController::CDragMoveController(CGraphicControl* control, CDragInfos* infos, int x, int y,
                                         CMatrix const& matrix)
    : CDragController(control, infos, x, y, matrix) {
    // The operation takes its elements here, so the infos must be filled before the controller is
    // made. Null infos are accepted by the constructor, but Start and Update need them.
    CGraphicDocument* document = infos != nullptr ? infos->GetGraphicDocument().get() : nullptr;
    m_operation = zuvo::newObj<COperationMove>(document, wxutil::_wx("graphics.CDragMoveController.Move", "Move"));
    if (infos != nullptr)
        for (int i = 0; i < infos->GetElementCount(); ++i) m_operation->AddElement(infos->GetElement(i));
}

CDragMoveController::~CDragMoveController() = default;

void CDragMoveController::Start() {
    m_startRect = m_infos->GetBoundingRect();
    m_startCenters.clear();
    // The centres are matched to the elements by index, so the infos' list must stay unchanged
    // until the drag ends.
    for (int i = 0; i < m_infos->GetElementCount(); ++i) m_startCenters.push_back(m_infos->GetElement(i)->GetCenter());
}

bool CDragMoveController::Update(int x, int y, CMatrix const& matrix) {
    zuvo::P<CGraphicDocument> document = m_infos->GetGraphicDocument();
    CUpdateBracket bracket(*document);
    SPoint mouse(x, y);
    SPoint current = Inverse(matrix) * mouse;
    // Snapping works only while the mouse moved less than 4 pixels since the last step; a faster
    // step moves freely and clears the old matches.
    bool slow = (mouse - m_lastMouse).Length() < 4.0;
    m_lastMouse = mouse;

    // The probe follows the unsnapped mouse. Pressed at x 100 and now at 130, a rectangle from x
    // 10 is probed at 40; an edge at 42 gives dx 2 and the elements move by 32. As the next step
    // starts again from the mouse, the snap lets go once the mouse moves on.
    SRect probe = m_startRect;
    probe.Offset(current.x - m_startPoint.x, current.y - m_startPoint.y);
    double threshold = SnapThreshold(matrix);
    double dx = 0, dy = 0;
    // Control goes before Alt when both are held.
    if (IsCtrlKeyDown() && slow) {
        int mask = IsShiftKeyDown() ? DRAG_CENTERS : DRAG_PAGE_CENTERS;
        if (m_infos->FindDragElements(mask, probe, threshold, dx, dy, m_results)) current = current + SPoint(dx, dy);
    } else if (IsAltKeyDown() && slow) {
        if (m_infos->FindDragElements(DRAG_EDGES, probe, threshold, dx, dy, m_results))
            current = current + SPoint(dx, dy);
    } else {
        m_results.clear();
    }

    SSize offset(current, m_startPoint);
    if (m_hasRange) {
        // The rectangle moved by the (snapped) offset stays inside the range.
        SRect moved = m_startRect;
        moved.Offset(offset.width, offset.height);
        double nx = std::max(m_range.x, moved.x);
        // The far edge is checked last and wins. In a range from 0 to 100, a rectangle 30 wide
        // moved to 80 is set back to 70, and one 120 wide goes to -20, overhanging on the near
        // side.
        if (nx + moved.width > m_range.x + m_range.width) nx = m_range.x + m_range.width - moved.width;
        double ny = std::max(m_range.y, moved.y);
        if (ny + moved.height > m_range.y + m_range.height) ny = m_range.y + m_range.height - moved.height;
        // Runs after snapping, so the range has the last word over a match.
        offset = SSize(SPoint(nx + moved.width * 0.5, ny + moved.height * 0.5), m_startRect.GetCenter());
    }
    m_operation->SetDelta(offset);
    // Set from the start centres, not the current ones, so steps do not add up.
    for (size_t i = 0; i < m_startCenters.size(); ++i)
        m_infos->GetElement(static_cast<int>(i))->SetCenter(m_startCenters[i] + m_operation->GetDelta());
    return true;
}

// Changes nothing before Start, as no centres are kept yet.
void CDragMoveController::Restore() {
    for (size_t i = 0; i < m_startCenters.size(); ++i)
        m_infos->GetElement(static_cast<int>(i))->SetCenter(m_startCenters[i]);
}

void CDragMoveController::Abort() {
    Restore();
}

void CDragMoveController::Finish() {
    Restore();
}

zuvo::P<COperation> CDragMoveController::GetOperation() {
    SSize delta = m_operation->GetDelta();
    // A press that moved the elements by at most 0.01 on both axes leaves no entry in the undo
    // history.
    if (std::fabs(delta.width) > 0.01 || std::fabs(delta.height) > 0.01) return m_operation.get();
    return nullptr;
}

int CDragMoveController::GetCursor() const {
    return 6; // wxCURSOR_HAND
}

void CDragMoveController::PaintTo(SViewContext const& context) {
    if (context.dc == nullptr) return;
    for (zuvo::P<CDragResult> const& result : m_results) {
        result->PaintTo(context);
        PaintMatchFrame(context, result->GetElement());
    }
    // Centre matches draw no guide line of their own, so while Control is held the centre lines
    // are drawn here, for all candidates of these kinds and not just the matched ones. They span
    // the content box.
    if (!IsCtrlKeyDown()) return;
    zuvo::P<CGraphicDocument> document = m_infos->GetGraphicDocument();
    if (document.isNull()) return;
    SRect box = context.matrix * document->GetContentBox();
    bool shift = IsShiftKeyDown();
    wxPen red(wxColour(255, 0, 0, 255), 1, wxPENSTYLE_DOT);
    wxPen grey(wxColour(200, 200, 200, 255), 1, wxPENSTYLE_DOT);
    int count = m_infos->GetInfoCount();
    for (int i = 0; i < count; ++i) {
        zuvo::P<CDragInfo> info = m_infos->GetInfo(i);
        int type = info->GetType();
        bool vertical;
        wxPen const* pen;
        if (type == DRAG_AREA_CENTER_X || type == DRAG_CONTENT_CENTER_X) {
            vertical = true;
            pen = &red;
        } else if (type == DRAG_AREA_CENTER_Y || type == DRAG_CONTENT_CENTER_Y) {
            vertical = false;
            pen = &red;
        } else if (shift && type == DRAG_ELEMENT_CENTER_X) {
            vertical = true;
            pen = &grey;
        } else if (shift && type == DRAG_ELEMENT_CENTER_Y) {
            vertical = false;
            pen = &grey;
        } else {
            continue;
        }
        SPoint p = context.matrix * info->GetPosition();
        context.dc->SetPen(*pen);
        if (vertical)
            context.dc->DrawLine(static_cast<int>(p.x), static_cast<int>(box.y), static_cast<int>(p.x),
                                 static_cast<int>(box.y + box.height));
        else
            context.dc->DrawLine(static_cast<int>(box.x), static_cast<int>(p.y), static_cast<int>(box.x + box.width),
                                 static_cast<int>(p.y));
    }
}

wxString CDragMoveController::GetHint() {
    bool alt = IsAltKeyDown(), ctrl = IsCtrlKeyDown();
    if (alt || ctrl) {
        // With a key already held, the one hint left is Shift, which widens the search from page
        // centres to element centres; it is offered only if such candidates exist.
        if (ctrl && !IsShiftKeyDown() && m_infos->HasDragInfos(DRAG_ELEMENT_CENTERS))
            return KeyHint("graphics.CDragMoveController.ArrangeToElementCenters",
                           "%SHIFTKEY% Also align to object centers", "SHIFTKEY", BITMAP_KEY_SHIFT);
        return wxString();
    }
    wxString hint;
    if (m_infos->HasDragInfos(DRAG_EDGES))
        hint += KeyHint("graphics.CDragMoveController.ArrangetoObjects", "%ALTKEY% Align to objects", "ALTKEY",
                        BITMAP_KEY_ALT) +
                " ";
    if (m_infos->HasDragInfos(DRAG_PAGE_CENTERS))
        hint += KeyHint("graphics.CDragMoveController.ArrangetoCenter", "%CONTROLKEY% Align to centers", "CONTROLKEY",
                        BITMAP_KEY_CONTROL);
    return hint;
}

} // namespace graphics::components
