// Fixtures of the format editor tests: scratch folders, an empty database
// per test, a wizard owner, a dialog hook, access to the pages' controls and
// small format builders.
#ifndef TESTS_SLV_FORMATEDITOR_EDITORFIXTURES_H
#define TESTS_SLV_FORMATEDITOR_EDITORFIXTURES_H

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>
#include <wx/xrc/xmlres.h>

#include "slv/format/FormatsManager.h"
#include "slv/format/SheetFormat.h"
#include "slv/format/SheetItemFormat.h"
#include "slv/formateditor/FormatEditorPages.h"
#include "slv/formateditor/FormatEditorWizard.h"
#include "slv/wizard/WizardFixtures.h"
#include "support/temp_folder.h"

namespace editortest {

// The process's scratch folder, removed when the process ends.
inline std::string const& ScratchFolder() {
    static testsupport::CTempFolder const folder("formateditor");
    return folder.path();
}
inline std::string UserFolder() {
    return ScratchFolder() + "/user";
}
inline std::string DataFolder() {
    return ScratchFolder() + "/data";
}
inline std::string UserFile() {
    return UserFolder() + "/formats.xml";
}

using wizardtest::utf8;

// Empties the database (and leaves it unsaved).
inline void ClearFormats() {
    slv::CFormatsManager* formats = slv::CFormatsManager::Get();
    while (formats->GetCount() > 0) formats->DeleteFormat(formats->GetItem(0).get());
    formats->SetFileWriter(slv::CFormatsManager::FileWriter());
}

inline zuvo::P<slv::CSheetItemFormat> Item(slv::ItemType type, double left, double top) {
    zuvo::P<slv::CSheetItemFormat> item = slv::CSheetItemFormat::NewInstance(type);
    item->SetLeftDistance(left);
    item->SetTopDistance(top);
    return item;
}

// A named format with one custom sheet of the size and the items.
inline zuvo::P<slv::CDocumentFormat> Format(std::string const& id, std::string const& name,
                                            std::vector<zuvo::P<slv::CSheetItemFormat>> const& items = {},
                                            double width = 210, double height = 297) {
    zuvo::P<slv::CDocumentFormat> format = zuvo::newObj<slv::CDocumentFormat>();
    format->SetId(wxString::FromUTF8(id));
    format->SetName(wxString::FromUTF8(name));
    if (format->GetSheetCount() < 1) format->SetSheetCount(1);
    zuvo::P<slv::CSheetFormat> sheet = format->GetSheet(0);
    sheet->SetPaperFormat(wxPAPER_NONE);
    sheet->SetWidth(width);
    sheet->SetHeight(height);
    for (auto const& item : items) sheet->Add(item.get());
    return format;
}

template <class T> T* Ctrl(wxWindow* page, char const* name) {
    wxWindow* found = page->FindWindow(XRCID(name));
    T* ctrl = dynamic_cast<T*>(found);
    EXPECT_NE(ctrl, nullptr) << name;
    return ctrl;
}

inline std::vector<int> PageIds(slv::CFormatEditorWizard& wizard) {
    std::vector<int> ids;
    for (int i = 0; i < wizard.GetPageCount(); ++i) ids.push_back(wizard.GetPage(i)->GetId());
    return ids;
}

// The wizard, its owner and a dialog hook; the editor is shown and its first
// page current.
struct SEditor {
    explicit SEditor(slv::TargetType target = slv::TargetTypeJewelCase)
        : owner(nullptr),
          hook(nullptr) {
        editor = new slv::CFormatEditorWizard(&owner, target);
    }
    ~SEditor() { editor->Destroy(); }

    void Start(slv::CDocumentFormat* format, bool insert = true) {
        editor->Prepare(insert, format);
        editor->Show();
        editor->SetCurrentPage(0);
    }

    slv::CFormatEditorSheetPanel* Sheet() { return editor->GetSheetPage(); }
    slv::CFormatEditorItemsPanel* Items(int sheet = 0) {
        return editor->GetItemsPages().at(static_cast<size_t>(sheet));
    }
    slv::CFormatEditorMeasuresPanel* Current() {
        return dynamic_cast<slv::CFormatEditorMeasuresPanel*>(editor->GetCurrentWizardPage());
    }
    // The typed value of a measure.
    void Type(slv::DimensionType type, char const* text) {
        slv::CFormatEditorMeasuresPanel* page = Current();
        ASSERT_NE(page, nullptr);
        page->GetField(type)->SetValue(text);
    }

    wizardtest::CTestWizard owner;
    wizardtest::CDialogHook hook;
    slv::CFormatEditorWizard* editor;
};

// The rich-text paragraphs, the last (empty) one left out.
inline std::vector<std::string> Paragraphs(wxRichTextCtrl* text) {
    std::vector<std::string> lines;
    wxStringTokenizer parts(text->GetValue(), "\n", wxTOKEN_RET_EMPTY_ALL);
    while (parts.HasMoreTokens()) lines.push_back(utf8(parts.GetNextToken()));
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

} // namespace editortest

#endif
