// Rotates the dragged elements about the centre of their joint bounding
// rectangle: the direction from that centre to the mouse is the new rotation.
// Alt snaps to 15°, Ctrl to 45°, Shift to 90° (5° on each side of a
// multiple). Rotations are whole degrees. The end result is one compound
// "Rotate" operation: a rotation of all elements and a move of each centre.
#ifndef GRAPHICS_VIEW_DRAGROTATECONTROLLER_H
#define GRAPHICS_VIEW_DRAGROTATECONTROLLER_H

#include "graphics/view/DragController.h"

namespace graphics::components {

class CDragRotateController : public CDragController {
public:
    CDragRotateController(CGraphicControl* control, CDragInfos* infos, int x, int y, CMatrix const& matrix);
    ~CDragRotateController() override;

    bool Update(int x, int y, CMatrix const& matrix) override;
    // Hides every handle but the dragged one and runs that on the circle
    // through the press at the current angle.
    bool UpdateHandles() override;
    // Null until an update happened.
    zuvo::P<COperation> GetOperation() override;
    void Start() override;
    void Abort() override;
    void Finish() override;
    void PaintTo(SViewContext const& context) override;
    int GetCursor() const override;
    bool IsDragBufferEnoughForRepaint() const override { return false; }
    wxString GetHint() override;

    double GetStartAngle() const { return m_startAngle; }
    // Whole degrees in [0, 360); -1 before the first update.
    double GetCurrentAngle() const { return m_currentAngle; }
    // The multiple the current angle was caught at; -1 when free.
    double GetSnappedAngle() const { return m_snappedAngle; }
    // Radians; -1 without a modifier.
    double GetSnapStep() const { return m_snapStep; }
    double GetRadius() const { return m_radius; }

private:
    // Whole degrees the elements turn by at the current angle.
    double Delta() const;
    void Restore();

    std::vector<double> m_startRotations;
    std::vector<SPoint> m_startCenters;
    double m_startAngle;
    double m_snappedAngle;
    double m_snapStep;
    double m_currentAngle;
    double m_radius;
};

} // namespace graphics::components

#endif
