#include "graphics/undo/Operation.h"

#include <typeinfo>

#include "graphics/elements/GraphicDocument.h"
#include "zuvo/core/Errors.h"

namespace graphics::components {

// ------------------------------------------------------------------ operation

COperation::COperation(wxString const& name) : m_name(name) {}

COperation::~COperation() = default;

int COperation::GetType() const {
    return 0;
}

void COperation::AddUserData(zuvo::IBase* data) {
    m_userData.push_back(data);
}

zuvo::P<zuvo::IBase> COperation::GetUserData(int index) const {
    if (index < 0 || index >= GetUserDataCount()) {
        throw zuvo::CInvalidArgError("index", "GetUserData", this, &typeid(*this));
    }
    return m_userData[static_cast<size_t>(index)];
}

// ------------------------------------------------------------------ element operation

COperationElement::COperationElement(CGraphicDocument* document, wxString const& name)
    : COperation(name), m_document(document) {}

COperationElement::~COperationElement() = default;

void COperationElement::AddElement(CGraphicElement* element) {
    if (element == nullptr) throw zuvo::CInvalidArgError("element", "AddElement", this, &typeid(*this));
    m_elements.push_back(element);
}

zuvo::P<CGraphicElement> COperationElement::GetElement(int index) const {
    if (index < 0 || index >= GetElementCount()) {
        throw zuvo::CInvalidArgError("index", "GetElement", this, &typeid(*this));
    }
    return m_elements[static_cast<size_t>(index)];
}

// ------------------------------------------------------------------ compound

COperationStackElement::COperationStackElement(CGraphicDocument* document, wxString const& name)
    : COperationElement(document, name) {}

COperationStackElement::~COperationStackElement() = default;

void COperationStackElement::Push(COperationElement* operation, bool addElements) {
    if (operation == nullptr) throw zuvo::CInvalidArgError("operation", "Push", this, &typeid(*this));
    m_operations.push_back(operation);
    if (!addElements) return;
    // A copy of the list: the compound may be pushed into itself.
    std::vector<zuvo::P<CGraphicElement>> const elements = m_elements;
    for (zuvo::P<CGraphicElement> const& element : elements) operation->AddElement(element.get());
}

bool COperationStackElement::Do() {
    for (size_t i = 0; i < m_operations.size(); ++i) {
        if (m_operations[i]->Do()) continue;
        // The failed part did nothing; the earlier ones are taken back.
        while (i-- > 0) m_operations[i]->Undo();
        return false;
    }
    return true;
}

bool COperationStackElement::Undo() {
    bool result = true;
    for (size_t i = m_operations.size(); i-- > 0;) result = m_operations[i]->Undo();
    return result;
}

} // namespace graphics::components
