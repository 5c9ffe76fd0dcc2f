// The undoable changes of a document's elements: assigning a state, clearing,
// deleting and inserting, front and back, grouping and ungrouping, mirroring,
// moving, resizing, rotating and the modified flag. Each walks its element
// list from the first to the last in Do and in Undo. The kinds that need the
// state from before record it inside every Do, so a redo works from the
// elements as they are then; move, resize and rotate add a difference in Do
// and subtract it in Undo.
#ifndef GRAPHICS_UNDO_ELEMENTOPERATIONS_H
#define GRAPHICS_UNDO_ELEMENTOPERATIONS_H

#include <vector>

#include "graphics/elements/GraphicBase.h"
#include "graphics/undo/Operation.h"

namespace graphics::components {

// What a resize changes.
enum ResizeMode : int {
    // The element's own width and height, before rotation.
    ResizeModeSize = 0,
    // The axis-parallel box around the rotated element.
    ResizeModeRotatedSize = 1
};

// Gives every element the state of the source (an edited copy, as a rule);
// undo puts back unselected copies of the elements taken before.
class COperationAssignElement : public COperationElement {
public:
    COperationAssignElement(CGraphicDocument* document, wxString const& name, CGraphicElement* source);
    ~COperationAssignElement() override;

    bool Do() override;
    bool Undo() override;

private:
    zuvo::P<CGraphicElement> m_source;
    std::vector<zuvo::P<CGraphicElement>> m_snapshots;
};

// Empties each element's content (its kind's Clear); undo puts back copies
// taken before.
class COperationClearElement : public COperationElement {
public:
    COperationClearElement(CGraphicDocument* document, wxString const& name);
    ~COperationClearElement() override;

    bool Do() override;
    bool Undo() override;

private:
    std::vector<zuvo::P<CGraphicElement>> m_snapshots;
};

// Takes the elements out of the document; undo puts the same objects back
// where they stood.
class COperationDeleteElement : public COperationElement {
public:
    COperationDeleteElement(CGraphicDocument* document, wxString const& name);
    ~COperationDeleteElement() override;

    bool Do() override;
    bool Undo() override;
    int GetType() const override { return 3; }

private:
    // Per element its place before the Do; -1 when the Do did not take it out.
    std::vector<int> m_indexes;
};

// Moves the elements one after the other to the top of the drawing order
// (front) or to its bottom (back); undo brings back the order from before.
class COperationFrontBack : public COperationElement {
public:
    COperationFrontBack(CGraphicDocument* document, wxString const& name, bool front);
    ~COperationFrontBack() override;

    bool Do() override;
    bool Undo() override;
    int GetType() const override { return 4; }

    bool GetFront() const { return m_front; }

private:
    bool m_front;
    std::vector<int> m_indexes;
};

// Puts the elements into one new group, numbered from the clock's
// milliseconds (low 32 bits); they keep their other groups.
class COperationGroupElements : public COperationElement {
public:
    COperationGroupElements(CGraphicDocument* document, wxString const& name);
    ~COperationGroupElements() override;

    bool Do() override;
    bool Undo() override;

private:
    std::vector<std::vector<int>> m_savedGroups;
};

// Ends the elements' memberships in the listed groups only.
class COperationUngroupElements : public COperationElement {
public:
    COperationUngroupElements(CGraphicDocument* document, wxString const& name);
    ~COperationUngroupElements() override;

    void AddGroup(int group) { m_groups.push_back(group); }

    bool Do() override;
    bool Undo() override;

private:
    std::vector<int> m_groups;
    std::vector<std::vector<int>> m_savedGroups;
};

// Sets absolute mirror flags on the axes it was given; undo sets the
// opposite flags. Axes never set are left alone.
class COperationMirror : public COperationElement {
public:
    COperationMirror(CGraphicDocument* document, wxString const& name);
    ~COperationMirror() override;

    // A value outside the two axes is ignored.
    void SetMirror(AxisType axis, bool mirrored);
    // False for an axis never set.
    bool GetMirror(AxisType axis) const;

    bool Do() override;
    bool Undo() override;

private:
    // Per axis: -1 untouched, 0 off, 1 on.
    int m_state[2];
};

// Moves the centres by the delta (width along x, height along y). Fails
// without elements.
class COperationMove : public COperationElement {
public:
    COperationMove(CGraphicDocument* document, wxString const& name);
    ~COperationMove() override;

    void SetDelta(SSize delta) { m_delta = delta; }
    SSize GetDelta() const { return m_delta; }

    bool Do() override;
    bool Undo() override;

private:
    SSize m_delta;
};

// Appends the elements to the document, on top; undo takes them out again.
class COperationNewElement : public COperationElement {
public:
    COperationNewElement(CGraphicDocument* document, wxString const& name);
    ~COperationNewElement() override;

    bool Do() override;
    bool Undo() override;
    int GetType() const override { return 2; }
};

// Adds the delta to the size the mode names; another mode changes nothing.
// Fails without elements.
class COperationResize : public COperationElement {
public:
    COperationResize(CGraphicDocument* document, wxString const& name, ResizeMode mode);
    ~COperationResize() override;

    void SetDelta(SSize delta) { m_delta = delta; }
    SSize GetDelta() const { return m_delta; }
    ResizeMode GetMode() const { return m_mode; }

    bool Do() override;
    bool Undo() override;

private:
    void Apply(SSize delta);

    SSize m_delta;
    ResizeMode m_mode;
};

// Adds the angle (whole degrees) to the rotations; also done without elements.
class COperationRotate : public COperationElement {
public:
    COperationRotate(CGraphicDocument* document, wxString const& name, double angle);
    ~COperationRotate() override;

    double GetAngle() const { return m_angle; }

    bool Do() override;
    bool Undo() override;

private:
    double m_angle;
};

// Sets the elements' modified flag; undo puts back each one's flag.
class COperationSetModified : public COperationElement {
public:
    COperationSetModified(CGraphicDocument* document, wxString const& name, bool modified);
    ~COperationSetModified() override;

    void SetModified(bool modified) { m_modified = modified; }
    bool GetModified() const { return m_modified; }

    bool Do() override;
    bool Undo() override;

private:
    bool m_modified;
    std::vector<bool> m_savedFlags;
};

} // namespace graphics::components

#endif
