// The scene of the editing-command tests: an editor showing a page with a
// content box, its hubs logged; a content provider of five ids; prompts that
// answer as told; and a driver that works a modal window from inside its run.
#ifndef GRAPHICS_TESTS_EDITOR_EDITORSCENE_H
#define GRAPHICS_TESTS_EDITOR_EDITORSCENE_H

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "graphics/components/ModalFrame.h"
#include "graphics/editor/Editor.h"
#include "graphics/editor/EditorFakes.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/view/ViewFakes.h"

namespace graphicstest {

// Five content ids, as the application offers them.
class CFiveIds : public zuvo::CObject, public virtual graphics::IContentProvider {
public:
    int GetContentIDCount() override { return 5; }
    wxString GetContentID(int index) override {
        static char const* const ids[] = {"$title", "$type-string", "$subtitle", "$items", "$current-date"};
        return index >= 0 && index < 5 ? wxString(ids[index]) : wxString();
    }
    wxString ContentIdToThemeValue(wxString const& id) override { return "Sample of " + id; }
    wxString ContentIDtoString(wxString const& id) override { return "Name of " + id; }
};

// Installs the provider for the life of the object.
class CProviderScope {
public:
    CProviderScope() : provider(zuvo::newObj<CFiveIds>()) { graphics::CGraphicElement::SetContentProvider(provider); }
    ~CProviderScope() { graphics::CGraphicElement::SetContentProvider(nullptr); }
    zuvo::P<CFiveIds> provider;
};

// What the editor's prompts were asked, and the file they answer (none:
// the file dialog is cancelled).
struct SPromptLog {
    std::vector<wxString> titles;
    std::vector<wxString> filters;
    std::vector<wxString> folders;
    std::vector<std::pair<wxString, wxString>> messages;
    wxString answer;
};

inline SPromptLog*& CurrentPromptLog() {
    static SPromptLog* log = nullptr;
    return log;
}

class CPromptScope {
public:
    explicit CPromptScope(wxString const& answer = wxString()) : saved(graphics::components::CEditor::Prompts()) {
        log.answer = answer;
        CurrentPromptLog() = &log;
        graphics::components::CEditor::Prompts().openFile = &Open;
        graphics::components::CEditor::Prompts().message = &Message;
    }
    ~CPromptScope() {
        graphics::components::CEditor::Prompts() = saved;
        CurrentPromptLog() = nullptr;
    }
    CPromptScope(CPromptScope const&) = delete;
    CPromptScope& operator=(CPromptScope const&) = delete;

    SPromptLog log;

private:
    static bool Open(wxWindow*, wxString const& title, wxString const& filter, wxString const& folder,
                     wxString& path) {
        SPromptLog* log = CurrentPromptLog();
        log->titles.push_back(title);
        log->filters.push_back(filter);
        log->folders.push_back(folder);
        if (log->answer.empty()) return false;
        path = log->answer;
        return true;
    }
    static void Message(wxString const& text, wxString const& caption) {
        CurrentPromptLog()->messages.emplace_back(text, caption);
    }

    graphics::components::CEditor::SPrompts saved;
};

// Works the first top-level window in a modal run that matches, once, from
// inside that run. After 20 s without a match being ended, every
// modal window is cancelled so that a failing test cannot hang.
// A modal frame takes the display's focus and raises itself when it loses
// it, while other tests type real keys into their own windows: a modal run
// holds the display lock of those tests. Drivers of one process share it.
inline std::shared_ptr<CPointerLock> DisplayTurn() {
    static std::weak_ptr<CPointerLock> current;
    std::shared_ptr<CPointerLock> turn = current.lock();
    if (turn == nullptr) {
        turn = std::make_shared<CPointerLock>();
        current = turn;
    }
    return turn;
}

class CWindowDriver : public wxTimer {
public:
    CWindowDriver(std::function<bool(wxWindow*)> match, std::function<void(wxWindow*)> act)
        : m_turn(DisplayTurn()), m_match(std::move(match)), m_act(std::move(act)), m_started(wxGetLocalTimeMillis()) {
        Start(20);
    }
    ~CWindowDriver() override { Stop(); }

    void Notify() override {
        if (wxGetLocalTimeMillis() - m_started > 20000) {
            m_timedOut = true;
            Stop();
            for (wxWindow* window : wxTopLevelWindows) {
                if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog != nullptr && dialog->IsModal())
                    dialog->EndModal(wxID_CANCEL);
                if (auto* frame = dynamic_cast<graphics::components::CModalFrame*>(window);
                    frame != nullptr && frame->IsModal())
                    frame->EndModal(wxID_CANCEL);
            }
            return;
        }
        if (m_ran) return;
        for (wxWindow* window : wxTopLevelWindows) {
            // Only a window in its modal run: one that has ended (hidden,
            // waiting for its deferred deletion) is no candidate.
            if (!window->IsShown() || window->IsBeingDeleted() || !IsInModalRun(window) || !m_match(window))
                continue;
            m_ran = true;
            m_act(window);
            return;
        }
    }
    bool Ran() const { return m_ran && !m_timedOut; }

    static bool IsInModalRun(wxWindow* window) {
        if (auto* dialog = dynamic_cast<wxDialog*>(window)) return dialog->IsModal();
        if (auto* frame = dynamic_cast<graphics::components::CModalFrame*>(window)) return frame->IsModal();
        return false;
    }

private:
    std::shared_ptr<CPointerLock> m_turn;
    std::function<bool(wxWindow*)> m_match;
    std::function<void(wxWindow*)> m_act;
    wxLongLong m_started;
    bool m_ran = false;
    bool m_timedOut = false;
};

template <class T> std::function<bool(wxWindow*)> IsA() {
    return [](wxWindow* window) { return dynamic_cast<T*>(window) != nullptr; };
}

// Any dialog or modal frame shown while the driver lives counts; it is cancelled.
inline CWindowDriver AnyDialog() {
    return CWindowDriver(
        [](wxWindow* window) {
            return dynamic_cast<wxDialog*>(window) != nullptr || dynamic_cast<graphics::components::CModalFrame*>(window) != nullptr;
        },
        [](wxWindow* window) {
            if (auto* dialog = dynamic_cast<wxDialog*>(window)) dialog->EndModal(wxID_CANCEL);
            if (auto* frame = dynamic_cast<graphics::components::CModalFrame*>(window)) frame->EndModal(wxID_CANCEL);
        });
}

// Clicks the button of that id in the window, as a user would.
inline void ClickButton(wxWindow* window, int id) {
    wxWindow* button = window->FindWindow(id);
    if (button == nullptr) return;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

// The top-level windows of that class once deferred deletions have run.
template <class T> int CountWindows() {
    for (int i = 0; i < 5; ++i) {
        wxTheApp->ProcessIdle();
        wxTheApp->Yield(true);
    }
    int count = 0;
    for (wxWindow* window : wxTopLevelWindows)
        if (dynamic_cast<T*>(window) != nullptr && !window->IsBeingDeleted()) ++count;
    return count;
}

// An editor showing a page with a content box, its hubs logged.
struct SPage {
    explicit SPage(graphics::SRect const& box = graphics::SRect(0, 0, 200, 100)) : holder(wxSize(300, 200)) {
        editor = holder.view;
        document = zuvo::newObj<graphics::CGraphicDocument>();
        document->SetContentBox(box);
        editor->SetGraphicDocument(document.get());
        hubs.reset(new CHubLog(editor, &log));
    }
    SPage(SPage const&) = delete;
    SPage& operator=(SPage const&) = delete;

    // The logged hub names, the log emptied.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(log);
        return taken;
    }
    void Select(std::vector<graphics::CGraphicElement*> const& elements) {
        editor->ClearSelections(false);
        for (graphics::CGraphicElement* element : elements) editor->AddSelection(element, false);
        editor->CreateHandles();
    }
    int IndexOf(graphics::CGraphicElement* element) { return document->GetIndexOfElement(element); }

    CViewFrame<graphics::components::CEditor> holder;
    graphics::components::CEditor* editor;
    zuvo::P<graphics::CGraphicDocument> document;
    std::vector<std::string> log;
    std::unique_ptr<CHubLog> hubs;
};

} // namespace graphicstest

#endif
