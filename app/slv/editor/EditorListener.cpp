/*
 * Connects the page editor's callbacks to the rest of the program: the Insert menu goes to the
 * owning panel and a changed folder to the application, while the other callbacks do nothing or
 * give a neutral answer.
 */
#include "slv/editor/EditorListener.h"

#include "graphics/undo/Operation.h"
#include "slv/App.h"
#include "slv/editor/EditorPanel.h"

namespace slv {

CEditorListener::CEditorListener(CEditorPanel* page) : m_page(page) {}

CEditorListener::~CEditorListener() = default;

void CEditorListener::OnPopulateInsertMenu(wxMenu* menu) {
    if (m_page != nullptr) m_page->OnPopulateInsertMenu(menu);
}

void CEditorListener::OnPopulateEditMenu(wxMenu*) {}

void CEditorListener::OnNewElementAdded(graphics::CGraphicElement*) {}

bool CEditorListener::OnPerformOperation(graphics::components::COperation*, bool, bool) {
    return true;
}

void CEditorListener::OnPerformedOperation(graphics::components::COperation*, bool, bool) {}

zuvo::P<graphics::components::COperation> CEditorListener::OnEditElement(graphics::CGraphicElement*,
                                                                          bool& handled) {
    handled = false;
    return zuvo::P<graphics::components::COperation>();
}

void CEditorListener::OnSelectionChanged() {}

void CEditorListener::OnChangeDefaultPath(graphics::PathType type, wxFileName const& path) {
    // InitControls reads the background and image folders back from the application, so a page
    // built later starts with this choice.
    CApp::getGlobalInstance()->SetDefaultPath(type, path);
}

} // namespace slv
