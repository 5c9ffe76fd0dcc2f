/*
 * Undoable changes to a list of graphic elements. Do works through m_elements, and where the old
 * state cannot be computed back it first records it in a list that runs parallel to m_elements:
 * snapshots, places, groups or flags. Undo reads that list by the same positions, so m_elements
 * must keep its entries and their order between the two calls. Move, resize and rotate record
 * nothing and apply their delta the other way round. Operations that change which elements the
 * document holds, or their order, go through DocumentOf first.
 */
#include "graphics/undo/ElementOperations.h"

#include <algorithm>
#include <cstdint>
#include <typeinfo>
#include <utility>

#include "graphics/elements/GraphicDocument.h"
#include "zuvo/core/Errors.h"
#include "zuvo/services/TimeManager.h"

namespace graphics::components {

namespace {

using ElementList = std::vector<zuvo::P<CGraphicElement>>;

CGraphicDocument& DocumentOf(zuvo::P<CGraphicDocument> const& document, COperation const* operation) {
    // Callers fetch the document before they record or change anything, so this throw leaves the
    // operation and the elements as they were. The reference is good for as long as m_document
    // holds the document.
    if (document.isNull()) {
        throw zuvo::CInvalidObjectStateError("the operation has no document", operation, &typeid(*operation));
    }
    return *document;
}

// A copy of the element that belongs to no document.
zuvo::P<CGraphicElement> Snapshot(CGraphicElement* element) {
    zuvo::P<CGraphicElement> copy = CGraphicElement::NewInstance(element);
    // NewInstance is given the element to make the new object, and Assign then copies the contents
    // over.
    copy->Assign(element);
    return copy;
}

// Last first: an element listed twice ends with what its first entry recorded,
// which is what it held before the operation.
void AssignSnapshots(ElementList const& elements, ElementList const& snapshots) {
    // The shorter list counts: an Undo without a Do before it finds no snapshots and changes
    // nothing.
    size_t const count = std::min(elements.size(), snapshots.size());
    for (size_t i = count; i-- > 0;) elements[i]->Assign(snapshots[i].get());
}

void SetSavedGroups(ElementList const& elements, std::vector<std::vector<int>> const& groups) {
    size_t const count = std::min(elements.size(), groups.size());
    // Backwards for the same reason as in AssignSnapshots: for an element listed twice the second
    // record already holds what Do changed, and the first record must be the last one written.
    for (size_t i = count; i-- > 0;) elements[i]->SetGroups(groups[i]);
}

// Moves the recorded elements to their recorded places, lowest place first.
// They must stand above every element that keeps its place: each move then
// leaves the places below it as they are, and the old order comes back
// whatever the order of the list.
void PlaceAtRecordedIndexes(CGraphicDocument& document, ElementList const& elements,
                            std::vector<int> const& indexes) {
    std::vector<std::pair<int, size_t>> order;
    size_t const count = std::min(elements.size(), indexes.size());
    for (size_t i = 0; i < count; ++i) {
        // A negative index marks an element that has no place to go back to. The position i
        // travels with the index, so that the element can still be found after the sort.
        if (indexes[i] >= 0) order.emplace_back(indexes[i], i);
    }
    std::stable_sort(order.begin(), order.end(), [](std::pair<int, size_t> const& a, std::pair<int, size_t> const& b) {
        return a.first < b.first;
    });
    // Example: A B C D lost D and B, listed in that order with places 3 and 1, and now stands as A
    // C D B. B goes to 1, which gives A B C D, and D then already stands at 3.
    for (auto const& entry : order) document.SetIndexOfElement(elements[entry.second].get(), entry.first);
}

std::vector<int> RecordIndexes(CGraphicDocument& document, ElementList const& elements) {
    std::vector<int> indexes;
    indexes.reserve(elements.size());
    for (zuvo::P<CGraphicElement> const& element : elements) {
        indexes.push_back(document.GetIndexOfElement(element.get()));
    }
    return indexes;
}

} // namespace

// ------------------------------------------------------------------ assign

COperationAssignElement::COperationAssignElement(CGraphicDocument* document, wxString const& name,
                                                 CGraphicElement* source)
    : COperationElement(document, name), m_source(source) {}

COperationAssignElement::~COperationAssignElement() = default;

bool COperationAssignElement::Do() {
    // Old records go first, so that a Do repeated after an Undo does not append to the list of the
    // first run and shift the pairing with m_elements.
    m_snapshots.clear();
    for (zuvo::P<CGraphicElement> const& element : m_elements) {
        // The copy must be taken before Assign below overwrites the element. It is deselected
        // before it is stored, so Undo assigns from an unselected copy.
        zuvo::P<CGraphicElement> snapshot = Snapshot(element.get());
        snapshot->SetSelected(false);
        m_snapshots.push_back(snapshot);
        element->Assign(m_source.get());
    }
    return true;
}

bool COperationAssignElement::Undo() {
    AssignSnapshots(m_elements, m_snapshots);
    return true;
}

// ------------------------------------------------------------------ clear

COperationClearElement::COperationClearElement(CGraphicDocument* document, wxString const& name)
    : COperationElement(document, name) {}

COperationClearElement::~COperationClearElement() = default;

bool COperationClearElement::Do() {
    m_snapshots.clear();
    for (zuvo::P<CGraphicElement> const& element : m_elements) {
        // Recorded before Clear, after which the contents are no longer there to copy.
        m_snapshots.push_back(Snapshot(element.get()));
        element->Clear();
    }
    return true;
}

bool COperationClearElement::Undo() {
    AssignSnapshots(m_elements, m_snapshots);
    return true;
}

// ------------------------------------------------------------------ delete

COperationDeleteElement::COperationDeleteElement(CGraphicDocument* document, wxString const& name)
    : COperationElement(document, name) {}

COperationDeleteElement::~COperationDeleteElement() = default;

bool COperationDeleteElement::Do() {
    CGraphicDocument& document = DocumentOf(m_document, this);
    CUpdateBracket bracket(document);
    // All places are read before the first removal, because each removal shifts the elements above
    // it. For B and C out of A B C this records 1 and 2; read inside the loop, both would be 1.
    m_indexes = RecordIndexes(document, m_elements);
    for (size_t i = 0; i < m_elements.size(); ++i) {
        // An element that was not there is not put back by the undo.
        if (!document.Remove(m_elements[i].get())) m_indexes[i] = -1;
    }
    return true;
}

bool COperationDeleteElement::Undo() {
    CGraphicDocument& document = DocumentOf(m_document, this);
    // Lives until the method returns and so spans both the adding and the placing.
    CUpdateBracket bracket(document);
    size_t const count = std::min(m_elements.size(), m_indexes.size());
    for (size_t i = 0; i < count; ++i) {
        // Puts back the very objects that were removed, which m_elements has held meanwhile, so
        // other holders of them see the same element again. All are added before any is placed,
        // since a recorded place counts the other deleted elements too.
        if (m_indexes[i] >= 0) document.Add(m_elements[i].get());
    }
    PlaceAtRecordedIndexes(document, m_elements, m_indexes);
    return true;
}

// ------------------------------------------------------------------ front and back

COperationFrontBack::COperationFrontBack(CGraphicDocument* document, wxString const& name, bool front)
    : COperationElement(document, name), m_front(front) {}

COperationFrontBack::~COperationFrontBack() = default;

bool COperationFrontBack::Do() {
    CGraphicDocument& document = DocumentOf(m_document, this);
    // Recorded for the whole list before the first move, as every move can shift the places of the
    // others.
    m_indexes = RecordIndexes(document, m_elements);
    for (zuvo::P<CGraphicElement> const& element : m_elements) {
        // Each element goes to the very end in turn, so the last one listed ends up outermost.
        // With B and C listed, A B C D becomes A D B C for the front and C B A D for the back.
        document.SetIndexOfElement(element.get(), m_front ? document.GetItemCount() - 1 : 0);
    }
    return true;
}

bool COperationFrontBack::Undo() {
    CGraphicDocument& document = DocumentOf(m_document, this);
    // Out of the way first: on top of every element that keeps its place.
    size_t const count = std::min(m_elements.size(), m_indexes.size());
    // Continuing from A D B C: B and C go to the top in turn, which leaves A D below them. Placing
    // B at 1 and C at 2 then gives A B C D. Without this step, elements sent to the back would
    // still lie below those that kept their place and upset the recorded indexes.
    for (size_t i = 0; i < count; ++i) {
        if (m_indexes[i] >= 0) document.SetIndexOfElement(m_elements[i].get(), document.GetItemCount() - 1);
    }
    PlaceAtRecordedIndexes(document, m_elements, m_indexes);
    return true;
}

// ------------------------------------------------------------------ group

COperationGroupElements::COperationGroupElements(CGraphicDocument* document, wxString const& name)
    : COperationElement(document, name) {}

COperationGroupElements::~COperationGroupElements() = default;

bool COperationGroupElements::Do() {
    long long const millis = zuvo::ITimeManager::getGlobalInstance()->getTimeMillis();
    // Keeps the low 32 bits of the time, so the number can be negative: 1700000000000 leaves
    // 3487918080, which as an int is -807049216. It is taken once before the loop, so that all
    // elements get the same group. A repeated Do reads the clock again and can get another number.
    int const group = static_cast<int>(static_cast<uint32_t>(millis));
    m_savedGroups.clear();
    for (zuvo::P<CGraphicElement> const& element : m_elements) {
        // The whole list of groups is kept, since an element may have had groups before this one.
        m_savedGroups.push_back(element->GetGroups());
        element->SetGroup(group);
    }
    return true;
}

bool COperationGroupElements::Undo() {
    SetSavedGroups(m_elements, m_savedGroups);
    return true;
}

// ------------------------------------------------------------------ ungroup

COperationUngroupElements::COperationUngroupElements(CGraphicDocument* document, wxString const& name)
    : COperationElement(document, name) {}

COperationUngroupElements::~COperationUngroupElements() = default;

bool COperationUngroupElements::Do() {
    m_savedGroups.clear();
    for (zuvo::P<CGraphicElement> const& element : m_elements) {
        m_savedGroups.push_back(element->GetGroups());
        // Every number in m_groups is removed from every element, whether or not the element had
        // it. Undo therefore needs the full list saved above and could not simply add the numbers
        // back.
        for (int group : m_groups) element->RemoveGroup(group);
    }
    return true;
}

bool COperationUngroupElements::Undo() {
    SetSavedGroups(m_elements, m_savedGroups);
    return true;
}

// ------------------------------------------------------------------ mirror

COperationMirror::COperationMirror(CGraphicDocument* document, wxString const& name)
    : COperationElement(document, name), m_state{-1, -1} {}

COperationMirror::~COperationMirror() = default;

void COperationMirror::SetMirror(AxisType axis, bool mirrored) {
    // The axis is used as an index into m_state, which has one entry for X and one for Y; another
    // value would reach outside it and is ignored.
    if (axis != AxisTypeX && axis != AxisTypeY) return;
    m_state[axis] = mirrored ? 1 : 0;
}

bool COperationMirror::GetMirror(AxisType axis) const {
    if (axis != AxisTypeX && axis != AxisTypeY) return false;
    // An axis that was never set holds -1 and reads as false, the same as one set to not mirrored.
    return m_state[axis] == 1;
}

bool COperationMirror::Do() {
    for (AxisType axis : {AxisTypeX, AxisTypeY}) {
        // -1 means that SetMirror was not called for this axis, and the elements keep what they
        // have there.
        if (m_state[axis] == -1) continue;
        for (zuvo::P<CGraphicElement> const& element : m_elements) element->SetMirror(axis, m_state[axis] == 1);
    }
    return true;
}

bool COperationMirror::Undo() {
    for (AxisType axis : {AxisTypeX, AxisTypeY}) {
        if (m_state[axis] == -1) continue;
        for (zuvo::P<CGraphicElement> const& element : m_elements) element->SetMirror(axis, m_state[axis] != 1);
    }
    return true;
}

// ------------------------------------------------------------------ move

COperationMove::COperationMove(CGraphicDocument* document, wxString const& name)
    : COperationElement(document, name) {}

COperationMove::~COperationMove() = default;

bool COperationMove::Do() {
    // Relative to where each element stands, so distances between them stay the same. An element
    // listed twice moves twice: from 10 by 5 to 20, and Undo takes both steps back.
    for (zuvo::P<CGraphicElement> const& element : m_elements) element->SetCenter(element->GetCenter() + m_delta);
    // False for an empty list tells the caller that nothing was moved.
    return !m_elements.empty();
}

bool COperationMove::Undo() {
    for (zuvo::P<CGraphicElement> const& element : m_elements) element->SetCenter(element->GetCenter() - m_delta);
    return true;
}

// ------------------------------------------------------------------ new element

COperationNewElement::COperationNewElement(CGraphicDocument* document, wxString const& name)
    : COperationElement(document, name) {}

COperationNewElement::~COperationNewElement() = default;

bool COperationNewElement::Do() {
    CGraphicDocument& document = DocumentOf(m_document, this);
    for (zuvo::P<CGraphicElement> const& element : m_elements) document.Add(element.get());
    return true;
}

bool COperationNewElement::Undo() {
    CGraphicDocument& document = DocumentOf(m_document, this);
    // Takes the elements out of the document but not out of m_elements, so a repeated Do adds the
    // same objects again.
    for (zuvo::P<CGraphicElement> const& element : m_elements) document.Remove(element.get());
    return true;
}

// ------------------------------------------------------------------ resize

COperationResize::COperationResize(CGraphicDocument* document, wxString const& name, ResizeMode mode)
    : COperationElement(document, name), m_mode(mode) {}

COperationResize::~COperationResize() = default;

void COperationResize::Apply(SSize delta) {
    for (zuvo::P<CGraphicElement> const& element : m_elements) {
        // The mode decides which size the delta is added to: the element's own or its rotated one.
        // With any other mode the elements stay as they are, yet Do still returns true for a list
        // that is not empty.
        switch (m_mode) {
        case ResizeModeSize:
            element->SetSize(element->GetSize() + delta);
            break;
        case ResizeModeRotatedSize:
            element->SetRotatedSize(element->GetRotatedSize() + delta);
            break;
        default:
            break;
        }
    }
}

bool COperationResize::Do() {
    Apply(m_delta);
    return !m_elements.empty();
}

bool COperationResize::Undo() {
    // The same path with the sign turned, so Do and Undo cannot differ in which size they change.
    Apply(-m_delta);
    return true;
}

// ------------------------------------------------------------------ rotate

COperationRotate::COperationRotate(CGraphicDocument* document, wxString const& name, double angle)
    : COperationElement(document, name), m_angle(angle) {}

COperationRotate::~COperationRotate() = default;

bool COperationRotate::Do() {
    // The angle is added to each element's own rotation: with 90, an element at 30 goes to 120 and
    // one at 0 to 90. The sum is handed over as it is, without being wrapped here.
    for (zuvo::P<CGraphicElement> const& element : m_elements) element->SetRotation(element->GetRotation() + m_angle);
    return true;
}

bool COperationRotate::Undo() {
    for (zuvo::P<CGraphicElement> const& element : m_elements) element->SetRotation(element->GetRotation() - m_angle);
    return true;
}

// ------------------------------------------------------------------ modified flag

COperationSetModified::COperationSetModified(CGraphicDocument* document, wxString const& name, bool modified)
    : COperationElement(document, name), m_modified(modified) {}

COperationSetModified::~COperationSetModified() = default;

bool COperationSetModified::Do() {
    m_savedFlags.clear();
    for (zuvo::P<CGraphicElement> const& element : m_elements) {
        // Read before the flag is set; the elements may differ in it, so one common value would
        // not do for Undo.
        m_savedFlags.push_back(element->GetModified());
        element->SetModified(m_modified);
    }
    return true;
}

bool COperationSetModified::Undo() {
    size_t const count = std::min(m_elements.size(), m_savedFlags.size());
    for (size_t i = 0; i < count; ++i) m_elements[i]->SetModified(m_savedFlags[i]);
    return true;
}

} // namespace graphics::components
