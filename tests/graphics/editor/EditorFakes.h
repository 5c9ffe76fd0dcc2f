// Stand-ins of the editor tests: a listener and a hub receiver that log what
// they hear, an operation whose Do answers as told, the theme editor, and
// scene builders.
#ifndef GRAPHICS_TESTS_EDITOR_EDITORFAKES_H
#define GRAPHICS_TESTS_EDITOR_EDITORFAKES_H

#include <algorithm>
#include <string>
#include <vector>

#include "graphics/editor/Editor.h"
#include "graphics/undo/Operation.h"
#include "graphics/view/ViewFakes.h"

namespace graphicstest {

class CLogListener : public zuvo::CObject, public virtual graphics::components::IEditorListener {
public:
    explicit CLogListener(std::vector<std::string>* log) : log(log) {}
    void OnPopulateInsertMenu(wxMenu*) override {}
    void OnPopulateEditMenu(wxMenu*) override {}
    void OnNewElementAdded(graphics::CGraphicElement*) override { log->push_back("L:new"); }
    bool OnPerformOperation(graphics::components::COperation*, bool undo, bool redo) override {
        log->push_back(std::string("L:perform ") + (undo ? "u" : "-") + (redo ? "r" : "-"));
        return allow;
    }
    void OnPerformedOperation(graphics::components::COperation*, bool undo, bool redo) override {
        log->push_back(std::string("L:performed ") + (undo ? "u" : "-") + (redo ? "r" : "-"));
    }
    zuvo::P<graphics::components::COperation> OnEditElement(graphics::CGraphicElement*, bool&) override {
        return nullptr;
    }
    void OnSelectionChanged() override { log->push_back("L:selection"); }
    void OnChangeDefaultPath(graphics::PathType, wxFileName const&) override {}

    std::vector<std::string>* log;
    bool allow = true;
};

// Connected to every hub of an editor; logs the hub's name.
class CHubLog : public wxEvtHandler {
public:
    CHubLog(graphics::components::CEditor* editor, std::vector<std::string>* log, int id = -1) : log(log) {
        using namespace graphics::components;
        auto add = [&](zuvo::P<CEditorHub> hub, void (CHubLog::*method)(CNotifyEvent&)) {
            hub->Add(id, static_cast<CNotifyEventFunction>(method), this);
        };
        add(editor->GetElementsEditedHub(), &CHubLog::OnEdited);
        add(editor->GetHistoryChangedHub(), &CHubLog::OnHistory);
        add(editor->GetSelectionChangedHub(), &CHubLog::OnSelection);
        add(editor->GetDocumentChangedHub(), &CHubLog::OnDocument);
        add(editor->GetModifiedHub(), &CHubLog::OnModified);
        add(editor->GetNewElementAddedHub(), &CHubLog::OnNew);
        add(editor->GetControlClickedHub(), &CHubLog::OnClicked);
    }
    void OnEdited(graphics::components::CNotifyEvent&) { log->push_back("edited"); }
    void OnHistory(graphics::components::CNotifyEvent&) { log->push_back("history"); }
    void OnSelection(graphics::components::CNotifyEvent&) { log->push_back("selection"); }
    void OnDocument(graphics::components::CNotifyEvent&) { log->push_back("document"); }
    void OnModified(graphics::components::CNotifyEvent&) { log->push_back("modified"); }
    void OnNew(graphics::components::CNotifyEvent&) { log->push_back("new"); }
    void OnClicked(graphics::components::CNotifyEvent& event) {
        log->push_back("clicked " + std::to_string(event.GetId()));
        subject = event.GetSubject();
    }
    std::vector<std::string>* log;
    graphics::CGraphicBase* subject = nullptr;
};

// Do answers as told and counts its calls.
class CToldOperation : public graphics::components::COperation {
public:
    explicit CToldOperation(bool answer) : graphics::components::COperation("told"), answer(answer) {}
    bool Do() override {
        ++done;
        return answer;
    }
    bool Undo() override {
        ++undone;
        return true;
    }
    bool answer;
    int done = 0;
    int undone = 0;
};

// An editor that says it edits a theme.
class CThemeEditor : public graphics::components::CEditor {
public:
    using CEditor::CEditor;
    bool IsThemeEditor() override { return true; }
};

// Whether the log holds the item.
inline bool Has(std::vector<std::string> const& log, std::string const& item) {
    return std::find(log.begin(), log.end(), item) != log.end();
}

// A menu command of that id.
inline wxCommandEvent Command(int id) {
    return wxCommandEvent(wxEVT_MENU, id);
}

// One unit a pixel, the top-left corner at the origin.
inline void PixelMapping(graphics::components::CView* view, double w, double h) {
    view->SetUnits(graphics::GraphicUnitsPixels);
    view->SetViewMode(graphics::components::ViewModeTopLeft);
    view->SetViewRect(graphics::SRect(0, 0, w, h));
    view->UpdateMatrix();
}

} // namespace graphicstest

#endif
