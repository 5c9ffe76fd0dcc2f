// Helpers of the command, menu and context-menu tests: a content provider
// with the application's five ids, menus read back as text, update-UI
// questions asked of the editor alone, and a page with stand-in elements.
#ifndef GRAPHICS_TESTS_EDITOR_COMMANDFAKES_H
#define GRAPHICS_TESTS_EDITOR_COMMANDFAKES_H

#include <string>
#include <vector>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/menu.h>

#include "graphics/ClipboardTool.h"
#include "graphics/editor/EditorFakes.h"
#include "graphics/render/SkinFolder.h"
#include "graphics/render/SkinManager.h"

namespace graphicstest {

// Leaves the CLIPBOARD selection without an owner, so nothing can be pasted.
inline void EmptyClipboard() {
    if (wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject("x"));
        wxTheClipboard->Clear();
        wxTheClipboard->Close();
    }
}

inline void PutText(wxString const& text) {
    if (wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject(text));
        wxTheClipboard->Close();
    }
}

class CStubProvider : public zuvo::CObject, public virtual graphics::IContentProvider {
public:
    explicit CStubProvider(int count = 5) : count(count) {}
    int GetContentIDCount() override { return count; }
    wxString GetContentID(int index) override {
        static char const* const ids[] = {"$title", "$type-string", "$subtitle", "$items", "$current-date"};
        return index < 5 ? wxString(ids[index]) : wxString::Format("$id%d", index);
    }
    wxString ContentIdToThemeValue(wxString const& id) override { return "value of " + id; }
    wxString ContentIDtoString(wxString const& id) override { return "name of " + id; }
    int count;
};

// Installs a provider for the scope.
class CScopedProvider {
public:
    explicit CScopedProvider(graphics::IContentProvider* provider) {
        graphics::CGraphicElement::SetContentProvider(provider);
    }
    ~CScopedProvider() { graphics::CGraphicElement::SetContentProvider(nullptr); }
    CScopedProvider(CScopedProvider const&) = delete;
    CScopedProvider& operator=(CScopedProvider const&) = delete;
};

// One line per entry: "-" for a separator, else the label, " >" for a
// submenu and " (off)" for a disabled entry.
inline std::vector<std::string> Describe(wxMenu* menu) {
    std::vector<std::string> lines;
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator()) {
            lines.push_back("-");
            continue;
        }
        std::string line(item->GetItemLabel().utf8_str());
        if (item->GetSubMenu() != nullptr) line += " >";
        if (!item->IsEnabled()) line += " (off)";
        lines.push_back(line);
    }
    return lines;
}

// The ids of the entries; separators are 0.
inline std::vector<int> Ids(wxMenu* menu) {
    std::vector<int> ids;
    for (wxMenuItem* item : menu->GetMenuItems()) ids.push_back(item->IsSeparator() ? 0 : item->GetId());
    return ids;
}

// The submenu of the entry with that label; null when there is none.
inline wxMenu* SubMenu(wxMenu* menu, std::string const& label) {
    for (wxMenuItem* item : menu->GetMenuItems())
        if (item->GetSubMenu() != nullptr && std::string(item->GetItemLabel().utf8_str()) == label)
            return item->GetSubMenu();
    return nullptr;
}

// What the editor's own update-UI handler says of an id.
struct SUpdate {
    bool handled = false;
    bool enabled = false;
    std::string text;
};

inline SUpdate AskUpdate(graphics::components::CEditor* editor, int id) {
    wxUpdateUIEvent event(id);
    event.SetEventObject(editor);
    editor->ProcessWindowEventLocally(event);
    SUpdate result;
    result.handled = event.GetSetEnabled();
    result.enabled = event.GetEnabled();
    if (event.GetSetText()) result.text = std::string(event.GetText().utf8_str());
    return result;
}

// Enabled by its handler.
inline bool On(graphics::components::CEditor* editor, int id) {
    SUpdate update = AskUpdate(editor, id);
    return update.handled && update.enabled;
}

// Disabled by its handler.
inline bool Off(graphics::components::CEditor* editor, int id) {
    SUpdate update = AskUpdate(editor, id);
    return update.handled && !update.enabled;
}

// Every skin bitmap the editor's and the view's menus and tools use.
inline void AddCommandBitmaps(CSkinFolder& skin) {
    using namespace graphics;
    for (wxString const& name :
         {BITMAP_16X16_UNDO, BITMAP_16X16_REDO, BITMAP_16X16_CUT, BITMAP_16X16_COPY, BITMAP_16X16_PASTE,
          BITMAP_16X16_DUPLICATE, BITMAP_16X16_DELETE, BITMAP_16X16_ZOOM_SELECTION, BITMAP_16X16_CLEAR_CONTENT,
          BITMAP_16X16_TOFRONT, BITMAP_16X16_TOBACK, BITMAP_16X16_ROTATE_LEFT, BITMAP_16X16_ROTATE_RIGHT,
          BITMAP_16X16_MIRROR_X, BITMAP_16X16_MIRROR_Y, BITMAP_16X16_BACKGROUND, BITMAP_16X16_ZOOM_ALL,
          BITMAP_16X16_ZOOM_PLUS, BITMAP_16X16_ZOOM_MINUS, BITMAP_16X16_TEXT, BITMAP_16X16_IMAGE,
          BITMAP_16X16_TABLE, BITMAP_16X16_FIT})
        skin.AddPng(std::string(name.utf8_str()), 16, 16, 40, 90, 160);
}

// An editor in a shown frame with a page of 300 × 200 mm.
struct SCommandScene {
    explicit SCommandScene(wxPoint position = wxPoint(40, 40)) : holder(wxSize(300, 200), 0, position) {
        editor = holder.view;
        page = zuvo::newObj<graphics::CGraphicDocument>();
        page->SetContentBox(graphics::SRect(0, 0, 300, 200));
    }
    zuvo::P<CStandIn> Add(graphics::SRect rect, std::vector<int> groups = {}) {
        zuvo::P<CStandIn> element = zuvo::newObj<CStandIn>(rect, *wxRED);
        element->SetGroups(groups);
        element->SetEnabled(true);
        page->Add(element);
        return element;
    }
    void Show() { editor->SetGraphicDocument(page); }
    void Select(std::vector<graphics::CGraphicElement*> const& elements) {
        editor->ClearSelections(false);
        for (graphics::CGraphicElement* element : elements) editor->AddSelection(element, false);
        editor->CreateHandles();
    }

    CViewFrame<graphics::components::CEditor> holder;
    graphics::components::CEditor* editor;
    zuvo::P<graphics::CGraphicDocument> page;
};

} // namespace graphicstest

#endif
