// Resizes the dragged elements by one handle of the selection box: the
// handle's edges follow the mouse (a corner keeps the aspect ratio, anchored
// at the opposite corner), Ctrl keeps the centre, Alt snaps the handle to
// other objects' edges. Each element is scaled inside the selection through
// its rotated size. The end result is one compound "Resize" operation.
#ifndef GRAPHICS_VIEW_DRAGRESIZECONTROLLER_H
#define GRAPHICS_VIEW_DRAGRESIZECONTROLLER_H

#include "graphics/view/DragController.h"

namespace graphics::components {

// The wx stock cursor of a box point's handle; -1 for other values.
int CursorForBoxPoint(int boxPoint);

class CDragResizeController : public CDragController {
public:
    CDragResizeController(CGraphicControl* control, CDragInfos* infos, int x, int y, CMatrix const& matrix,
                          BoxPoint boxPoint);
    ~CDragResizeController() override;

    void SetRotationCenter(SPoint const& center) { m_rotationCenter = center; }
    SPoint GetRotationCenter() const { return m_rotationCenter; }
    void SetRotationAngle(double degrees) { m_rotationAngle = degrees; }
    double GetRotationAngle() const { return m_rotationAngle; }
    BoxPoint GetBoxPoint() const { return m_boxPoint; }

    // Where element index's start centre lies in the new rectangle.
    SPoint ScalePointToNewRect(SRect rect, int index, SSize scale) const;

    void Start() override;
    bool Update(int x, int y, CMatrix const& matrix) override;
    void Abort() override;
    void Finish() override;
    // Null until an update was accepted.
    zuvo::P<COperation> GetOperation() override;
    void PaintTo(SViewContext const& context) override;
    int GetCursor() const override;
    bool IsDragBufferEnoughForRepaint() const override { return false; }
    wxString GetHint() override;

    DragResults const& GetResults() const { return m_results; }

private:
    int SnapMask() const;
    void Restore();

    std::vector<SPoint> m_startCenters;
    std::vector<SSize> m_startSizes;
    std::vector<SPoint> m_newCenters;
    std::vector<SSize> m_newSizes;
    DragResults m_results;
    BoxPoint m_boxPoint;
    SRect m_startRect;
    SPoint m_rotationCenter;
    double m_rotationAngle;
};

} // namespace graphics::components

#endif
