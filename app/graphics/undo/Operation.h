// The undo model's base classes: an operation that can be done and undone,
// an operation over elements of one document, and a compound operation that
// performs a sequence of operations as one undo step. Operations tell no one
// about their changes; the owner of the history announces them.
#ifndef GRAPHICS_UNDO_OPERATION_H
#define GRAPHICS_UNDO_OPERATION_H

#include <vector>

#include <wx/string.h>

#include "zuvo/core/Object.h"

namespace graphics {
class CGraphicDocument;
class CGraphicElement;
} // namespace graphics

namespace graphics::components {

class COperation : public zuvo::CObject {
public:
    explicit COperation(wxString const& name);
    ~COperation() override;
    COperation(COperation const&) = delete;
    COperation& operator=(COperation const&) = delete;

    // Performs the change, the first time and at every redo; false when
    // nothing was done, and the history then keeps nothing.
    virtual bool Do() = 0;
    // Reverts what the last Do did.
    virtual bool Undo() = 0;
    // 2 new element, 3 delete, 4 front/back; 0 for every other kind.
    virtual int GetType() const;

    wxString GetName() const { return m_name; }

    // Kept until the operation goes; null is kept as null.
    void AddUserData(zuvo::IBase* data);
    // Throws zuvo::CInvalidArgError for an index out of range.
    zuvo::P<zuvo::IBase> GetUserData(int index) const;
    int GetUserDataCount() const { return static_cast<int>(m_userData.size()); }

private:
    wxString m_name;
    std::vector<zuvo::P<zuvo::IBase>> m_userData;
};

// An operation on a list of elements, in the order they were added; the same
// element may be added twice. The document (which may be null) is used by
// the kinds that add, remove or reorder elements.
class COperationElement : public COperation {
public:
    COperationElement(CGraphicDocument* document, wxString const& name);
    ~COperationElement() override;

    // Throws zuvo::CInvalidArgError for null.
    void AddElement(CGraphicElement* element);
    // Throws zuvo::CInvalidArgError for an index out of range.
    zuvo::P<CGraphicElement> GetElement(int index) const;
    int GetElementCount() const { return static_cast<int>(m_elements.size()); }

protected:
    zuvo::P<CGraphicDocument> m_document;
    std::vector<zuvo::P<CGraphicElement>> m_elements;
};

// Performs its parts in push order as one step. When a part's Do fails, the
// parts before it are undone, newest first, and the compound fails; undo runs
// every part's Undo, last pushed first. An empty compound succeeds.
class COperationStackElement : public COperationElement {
public:
    COperationStackElement(CGraphicDocument* document, wxString const& name);
    ~COperationStackElement() override;

    // Appends the part; with addElements, the compound's own elements are then
    // added to it in list order. Throws zuvo::CInvalidArgError for null.
    void Push(COperationElement* operation, bool addElements);
    int GetCount() const { return static_cast<int>(m_operations.size()); }
    // The part at the index, in push order; no index check.
    zuvo::P<COperation> GetOperation(int index) const { return m_operations[static_cast<size_t>(index)]; }

    bool Do() override;
    // The result of the first pushed part's Undo; true when there is none.
    bool Undo() override;

private:
    std::vector<zuvo::P<COperation>> m_operations;
};

} // namespace graphics::components

#endif
