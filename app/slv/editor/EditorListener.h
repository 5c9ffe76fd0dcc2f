// The editor page's listener on its page editor: hands the Insert menu to the
// page, stores the folders the user picks and refuses nothing.
#ifndef SLV_EDITOR_EDITORLISTENER_H
#define SLV_EDITOR_EDITORLISTENER_H

#include "graphics/editor/Editor.h"

namespace slv {

class CEditorPanel;

class CEditorListener : public zuvo::CObject, public graphics::components::IEditorListener {
public:
    // The page is not counted; it takes the listener off before it goes.
    explicit CEditorListener(CEditorPanel* page);
    ~CEditorListener() override;

    void OnPopulateInsertMenu(wxMenu* menu) override;
    void OnPopulateEditMenu(wxMenu* menu) override;
    void OnNewElementAdded(graphics::CGraphicElement* element) override;
    bool OnPerformOperation(graphics::components::COperation* op, bool undo, bool redo) override;
    void OnPerformedOperation(graphics::components::COperation* op, bool undo, bool redo) override;
    zuvo::P<graphics::components::COperation> OnEditElement(graphics::CGraphicElement* element,
                                                            bool& handled) override;
    void OnSelectionChanged() override;
    // The folder becomes the application's default folder of that kind.
    void OnChangeDefaultPath(graphics::PathType type, wxFileName const& path) override;

private:
    CEditorPanel* m_page;
};

} // namespace slv

#endif
