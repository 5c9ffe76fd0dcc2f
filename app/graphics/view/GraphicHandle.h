// The selection's handles (move, resize and rotate), which create the drag
// controller of a drag that starts on them, and the hotspot: an invisible
// clickable rectangle with a hint.
#ifndef GRAPHICS_VIEW_GRAPHICHANDLE_H
#define GRAPHICS_VIEW_GRAPHICHANDLE_H

#include "graphics/geometry/Types.h"
#include "graphics/view/GraphicControl.h"

namespace graphics::components {

// A handle at a box point of the selection box: 4 moves, the others resize.
// Hit on 8 × 8 device pixels around its centre at every zoom.
class CGraphicHandle : public CGraphicControl {
public:
    CGraphicHandle();
    ~CGraphicHandle() override;

    void SetBoxPoint(BoxPoint boxPoint) { m_boxPoint = boxPoint; }
    BoxPoint GetBoxPoint() const { return m_boxPoint; }
    // Handed to the resize controllers it creates.
    void SetRotationCenter(SPoint const& center) { m_rotationCenter = center; }
    SPoint GetRotationCenter() const { return m_rotationCenter; }
    void SetRotationAngle(double degrees) { m_rotationAngle = degrees; }
    double GetRotationAngle() const { return m_rotationAngle; }

    int GetType() const override { return GraphicControlHandle; }
    int GetCursor() const override;
    wxString GetToolTip() const override;
    bool HitTest(int x, int y, SViewContext const& context) override;
    // White square, red under the mouse.
    void PaintTo(SViewContext const& context) override;
    // A move controller for box point 4, else a resize controller.
    CDragController* GetDragController(CDragInfos* infos, int x, int y, CMatrix const& matrix) override;

private:
    BoxPoint m_boxPoint;
    SPoint m_rotationCenter;
    double m_rotationAngle;
};

// The rotate handle: a circle, with a line to the rotation centre once that
// is set.
class CGraphicHandleRotate : public CGraphicControl {
public:
    CGraphicHandleRotate();
    ~CGraphicHandleRotate() override;

    void SetRotationCenter(SPoint const& center);
    SPoint GetRotationCenter() const { return m_rotationCenter; }
    bool IsRotationCenterSet() const { return m_rotationCenterSet; }

    int GetType() const override { return GraphicControlRotateHandle; }
    int GetCursor() const override;
    wxString GetToolTip() const override;
    bool HitTest(int x, int y, SViewContext const& context) override;
    void PaintTo(SViewContext const& context) override;
    CDragController* GetDragController(CDragInfos* infos, int x, int y, CMatrix const& matrix) override;

private:
    SPoint m_rotationCenter;
    bool m_rotationCenterSet;
};

// An invisible rectangle that can be clicked (right click on) and shows a hint.
class CGraphicHotspot : public CGraphicControl {
public:
    CGraphicHotspot();
    explicit CGraphicHotspot(SRect rect);
    // The top-left corner and the size.
    CGraphicHotspot(SPoint topLeft, SSize size);
    ~CGraphicHotspot() override;

    int GetType() const override { return GraphicControlHotspot; }
};

} // namespace graphics::components

#endif
