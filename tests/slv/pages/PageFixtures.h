// Fixtures of the wizard page tests: a small formats database per test, a
// dialog hook that also answers the paper-format and other dialogs, and
// access to the pages' controls.
#ifndef TESTS_SLV_PAGES_PAGEFIXTURES_H
#define TESTS_SLV_PAGES_PAGEFIXTURES_H

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/xrc/xmlres.h>

#include "slv/format/DocumentFormat.h"
#include "slv/format/FormatsManager.h"
#include "slv/format/SheetFormat.h"
#include "slv/format/SheetItemFormat.h"
#include "slv/formateditor/FormatsDialog.h"
#include "slv/wizard/WizardFixtures.h"

namespace pagestest {

using wizardtest::utf8;

// Empties the database; nothing is written to disk.
inline void ClearFormats() {
    slv::CFormatsManager* formats = slv::CFormatsManager::Get();
    while (formats->GetCount() > 0) formats->DeleteFormat(formats->GetItem(0).get());
    formats->SetFileWriter([](int, std::string const&) { return true; });
}

// A format of one A4 sheet with an item of each type, added to the database.
inline zuvo::P<slv::CDocumentFormat> AddFormat(std::string const& id, std::string const& name,
                                               std::vector<slv::ItemType> const& types,
                                               slv::MediaType media = slv::MediaTypePaper) {
    zuvo::P<slv::CDocumentFormat> format = zuvo::newObj<slv::CDocumentFormat>();
    format->SetId(wxString::FromUTF8(id));
    format->SetName(wxString::FromUTF8(name));
    format->SetMediaType(media);
    format->SetSheetCount(1);
    zuvo::P<slv::CSheetFormat> sheet = format->GetSheet(0);
    sheet->SetPaperFormat(wxPAPER_A4);
    sheet->SetWidth(210);
    sheet->SetHeight(297);
    for (slv::ItemType type : types) {
        zuvo::P<slv::CSheetItemFormat> item = slv::CSheetItemFormat::NewInstance(type);
        item->SetLeftDistance(10);
        item->SetTopDistance(10);
        sheet->Add(item.get());
    }
    slv::CFormatsManager::Get()->AddFormat(format.get());
    return format;
}

// The labels of a combo's entries.
inline std::vector<std::string> Entries(wxComboBox* combo) {
    std::vector<std::string> labels;
    for (unsigned i = 0; i < combo->GetCount(); ++i) labels.push_back(utf8(combo->GetString(i)));
    return labels;
}

// Menu entries as "id text" (separators "-"; checked entries end in " [x]").
inline std::vector<std::string> MenuEntries(wxMenu* menu) {
    std::vector<std::string> entries;
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator()) {
            entries.push_back("-");
            continue;
        }
        std::string entry = std::to_string(item->GetId()) + " " + utf8(item->GetItemLabel());
        if (item->IsCheckable() && item->IsChecked()) entry += " [x]";
        entries.push_back(entry);
    }
    return entries;
}

// The wizard's dialog hook, answering also the paper-format dialog (with the
// queued ids, Cancel when none) and refusing every other dialog.
class CPageDialogHook : public wizardtest::CDialogHook {
public:
    explicit CPageDialogHook(wizardtest::Log* log = nullptr) : CDialogHook(log) {}
    int Enter(wxDialog* dialog) override {
        if (dynamic_cast<slv::CFormatsDialog*>(dialog) != nullptr) {
            wizardtest::SAsked seen;
            seen.kind = "formats";
            seen.parent = dialog->GetParent();
            asked.push_back(seen);
            if (formatAnswers.empty()) return wxID_CANCEL;
            int const answer = formatAnswers.front();
            formatAnswers.pop_front();
            return answer;
        }
        int const answer = CDialogHook::Enter(dialog);
        return answer == wxID_NONE ? wxID_CANCEL : answer;
    }
    // Message texts in the order shown.
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (auto const& seen : asked)
            if (seen.kind == "message") texts.push_back(seen.text);
        return texts;
    }
    std::deque<int> formatAnswers;
};

} // namespace pagestest

#endif
