// On-canvas controls: objects a view paints over or beside a document without
// their being part of it (handles, clickable areas, document buttons), and
// the ordered collection a view shows as a control layer.
#ifndef GRAPHICS_VIEW_GRAPHICCONTROL_H
#define GRAPHICS_VIEW_GRAPHICCONTROL_H

#include "graphics/elements/GraphicBase.h"
#include "graphics/elements/GraphicContainer.h"

namespace graphics {

class CMatrix;

namespace components {

class CDragController;
class CDragInfos;

// The click flags of a control's state word.
enum GraphicControlState : int { GraphicStateLeftClick = 0x40, GraphicStateRightClick = 0x80 };

// The kinds of controls (GetType).
enum GraphicControlType : int {
    GraphicControlRotateHandle = 0,
    GraphicControlHandle = 1,
    GraphicControlHotspot = 2,
    GraphicControlButtonDocument = 4
};

class CGraphicControl : public CGraphicBase {
public:
    CGraphicControl();
    ~CGraphicControl() override;

    wxString GetToolTip() const override;

    virtual int GetType() const = 0;
    // Whether the device point lies on the control: by default, whether the
    // point mapped back into document coordinates lies in the bounding
    // rectangle (the rotation takes no part).
    virtual bool HitTest(int x, int y, SViewContext const& context);
    // The controller a drag that starts on the control uses, as a new
    // reference the caller takes over; null (the default) for none.
    virtual CDragController* GetDragController(CDragInfos* infos, int x, int y, CMatrix const& matrix);
    virtual int GetId() const;
    virtual void SetToolTip(wxString const& toolTip);

    void SetId(int id) { m_id = id; }
    void SetHint(wxString const& hint) { m_hint = hint; }
    wxString GetHint() const { return m_hint; }

    void SetLeftClick(bool on);
    void SetRightClick(bool on);
    bool GetLeftClick() const { return (GetStates() & GraphicStateLeftClick) != 0; }
    bool GetRightClick() const { return (GetStates() & GraphicStateRightClick) != 0; }

private:
    int m_id;
    wxString m_hint;
    wxString m_toolTip;
};

// Controls in the order they were added; the last added lies on top.
class CGraphicControls : public CGraphicContainer {
public:
    CGraphicControls();
    ~CGraphicControls() override;

    // Appends the control (not null), listens to it and marks the bounds stale.
    void Add(CGraphicControl* control);
    // The index must be in range; throws zuvo::CCastError for a member that
    // is no control.
    zuvo::P<CGraphicControl> GetItem(int index) const;
    // Adds every member of the other collection, first to last: both then
    // hold the same controls.
    void AddFrom(CGraphicControls* other);
    // The last added member whose states share a bit with the mask and whose
    // hit test takes the device point; null when none does.
    zuvo::P<CGraphicControl> GetControlAtPosition(int x, int y, SViewContext const& context, int stateMask) const;
    // Every visible member in order.
    void PaintTo(SViewContext const& context) override;
};

} // namespace components
} // namespace graphics

#endif
