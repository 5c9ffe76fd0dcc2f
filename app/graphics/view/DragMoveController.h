// Moves the dragged elements with the mouse; with Alt (edges) or Ctrl
// (centres) held and the mouse moving slowly, the selection snaps onto other
// objects. The end result is one move operation.
#ifndef GRAPHICS_VIEW_DRAGMOVECONTROLLER_H
#define GRAPHICS_VIEW_DRAGMOVECONTROLLER_H

#include "graphics/view/DragController.h"

namespace graphics::components {

class COperationMove;

class CDragMoveController : public CDragController {
public:
    CDragMoveController(CGraphicControl* control, CDragInfos* infos, int x, int y, CMatrix const& matrix);
    ~CDragMoveController() override;

    bool Update(int x, int y, CMatrix const& matrix) override;
    // The move when it exceeds 0.01 mm on an axis, else null.
    zuvo::P<COperation> GetOperation() override;
    void Start() override;
    void Abort() override;
    void Finish() override;
    void PaintTo(SViewContext const& context) override;
    int GetCursor() const override;
    bool IsDragBufferEnoughForRepaint() const override { return true; }
    wxString GetHint() override;

    DragResults const& GetResults() const { return m_results; }

private:
    void Restore();

    zuvo::P<COperationMove> m_operation;
    std::vector<SPoint> m_startCenters;
    SRect m_startRect;
    DragResults m_results;
    SPoint m_lastMouse;
};

} // namespace graphics::components

#endif
