// The base of everything that stands on a graphic page: document elements and
// the editor's on-canvas controls. It holds the shared geometry (centre,
// unrotated size, rotation in degrees, mirror flags), a state word, the
// visibility, a name and tags, and tells its listeners about geometry changes.
#ifndef GRAPHICS_ELEMENTS_GRAPHICBASE_H
#define GRAPHICS_ELEMENTS_GRAPHICBASE_H

#include <map>
#include <vector>

#include <wx/string.h>

#include "graphics/geometry/Geometry.h"
#include "zuvo/core/Object.h"

namespace graphics {

class CGraphicBase;
class CMatrix;
struct SViewContext;

// Indexes the two mirror flags.
enum AxisType : int { AxisTypeX = 0, AxisTypeY = 1 };

// Where an object paints on the device of a context (device pixels), for a
// painter to leave out what the part being drawn does not show.
struct SPaintedArea {
    // An area covered whole with at least that alpha (1 to 255; 255 hides
    // what lies beneath), in whole pixels.
    struct SCover {
        int alpha;
        std::vector<SRect> rects;
    };

    // Bounds all it paints.
    SRect painted;
    std::vector<SCover> covers;
    // Not empty: over each pixel of `painted` it paints what every object of
    // an equal `alike` paints there, so that a run of such objects repeats
    // one composite; of this alpha at every pixel (0: not one alpha).
    std::vector<double> alike;
    int alikeAlpha = 0;
    // Whether it paints so whatever is painted beside it in between (else
    // an object painted between, anywhere, ends the run: it may change the
    // form drawn, a copy made or dropped).
    bool alikeBeside = false;
    // Everything but the context and what lies above it that what it paints
    // depends on: objects of equal looks paint equal pixels (a painter keeps
    // what it painted while the looks stay). Empty: not known.
    std::vector<double> look;
    // Whether painting may change its look (a text laid out as it paints).
    bool changesAsPainted = false;
    // The pixels it would decode before it paints (of pictures the cache
    // does not hold): work a paint counts as it counts what it composes.
    long long decodes = 0;
};

// Bits of the state word.
enum GraphicState : int {
    GraphicStateBase = 0x01,
    GraphicStateSelected = 0x02,
    GraphicStateMouseOver = 0x04,
    GraphicStateDragable = 0x08,
    GraphicStateEnabled = 0x10,
    GraphicStateEditable = 0x20
};

// Told synchronously when an object's geometry or visibility changes.
class IGraphicListener : public zuvo::CObject {
public:
    virtual void OnElementsChanged(CGraphicBase* object) = 0;
};

class CGraphicBase : public zuvo::CObject {
public:
    CGraphicBase();
    ~CGraphicBase() override;
    // Copies go through the elements' Assign; listeners are never copied.
    CGraphicBase(CGraphicBase const&) = delete;
    CGraphicBase& operator=(CGraphicBase const&) = delete;

    virtual wxString GetName() const;
    virtual wxString GetDisplayName() const;
    // Top-left corner of the unrotated rectangle, whatever the rotation.
    virtual SPoint GetPosition() const;
    virtual void SetPosition(SPoint position);
    virtual SPoint GetCenter() const;
    virtual void SetCenter(SPoint center);
    virtual SSize GetSize() const;
    virtual void SetSize(SSize size);
    // Changes the size so that the rotated object gets about this extent;
    // the rotation and the centre stay.
    virtual void SetRotatedSize(SSize extent);
    // The axis-aligned extent of the rotated object.
    virtual SSize GetRotatedSize() const;
    // Truncated to whole degrees and brought into 0 to 360 (360 stays 360).
    virtual void SetRotation(double degrees);
    virtual double GetRotation() const;
    virtual void SetMirror(AxisType axis, bool mirrored);
    virtual bool GetMirror(AxisType axis) const;
    virtual SRect GetBoundingRect() const;
    virtual SBox GetBoundingBox() const;
    // The object's own rectangle turned as it lies on the page.
    virtual SBox GetRotatedBoundingBox() const;
    virtual void PaintTo(SViewContext const& context);
    // Where the object paints on the device of the context, so that a painter
    // may leave out what the part being drawn does not show: false when it
    // may paint anywhere (the default).
    virtual bool GetPaintedArea(SViewContext const& context, SPaintedArea& area);
    virtual void SetStates(int states);
    virtual int GetStates() const;
    // A wx stock cursor id, or -1 for none of its own.
    virtual int GetCursor() const;
    virtual bool IsEmpty() const;
    // Moves and scales the object; a rotation in the matrix is not taken over.
    virtual void ApplyMatrix(CMatrix const& matrix);
    virtual wxString GetToolTip() const;

    void SetName(wxString const& name);
    // The rotation truncated to whole degrees is not a multiple of 90.
    bool IsFreeRotated() const;

    bool GetSelected() const { return (GetStates() & GraphicStateSelected) != 0; }
    bool GetMouseOver() const { return (GetStates() & GraphicStateMouseOver) != 0; }
    bool GetDragable() const { return (GetStates() & GraphicStateDragable) != 0; }
    bool GetEnabled() const { return (GetStates() & GraphicStateEnabled) != 0; }
    bool GetEditable() const { return (GetStates() & GraphicStateEditable) != 0; }
    void SetSelected(bool on) { SetStateBit(GraphicStateSelected, on); }
    void SetMouseOver(bool on) { SetStateBit(GraphicStateMouseOver, on); }
    void SetDragable(bool on) { SetStateBit(GraphicStateDragable, on); }
    void SetEnabled(bool on) { SetStateBit(GraphicStateEnabled, on); }
    void SetEditable(bool on) { SetStateBit(GraphicStateEditable, on); }

    bool GetVisible() const { return m_visible; }
    // Tells the listeners even when the value stays.
    void SetVisible(bool visible);

    // Tells every listener; one that (un)registers listeners meanwhile is safe.
    void Changed();
    // Listeners are not owned; the same one may be added more than once.
    void AddListener(IGraphicListener* listener);
    bool HasListener(IGraphicListener* listener) const;
    // Removes every entry of the listener.
    void RemoveListener(IGraphicListener* listener);

    // Tags are written to files as element names: a name that is not an XML
    // name throws wxutil::CWXError and changes nothing.
    void SetTag(wxString const& tag);
    void RemoveTag(wxString const& tag);
    bool HasTag(wxString const& tag) const;
    // In case-sensitive character order.
    std::vector<wxString> GetTags() const;
    // The tags joined by commas.
    wxString GetTagsInfo() const;

protected:
    void RemoveAllTags() { m_tags.clear(); }

    std::vector<IGraphicListener*> m_listeners;
    SPoint m_center;
    SSize m_size;
    wxString m_name;
    double m_rotation;
    int m_states;
    bool m_mirror[2];
    bool m_visible;
    // A name is a tag while its flag is true.
    std::map<wxString, bool> m_tags;

private:
    void SetStateBit(int bit, bool on) { SetStates(on ? (GetStates() | bit) : (GetStates() & ~bit)); }
};

} // namespace graphics

#endif
