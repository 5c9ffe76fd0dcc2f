// A content page on a small wizard, read from the wizard's project, and a
// host's content provider.
#ifndef TESTS_SLV_CONTENTPAGE_PAGESETUP_H
#define TESTS_SLV_CONTENTPAGE_PAGESETUP_H

#include <memory>
#include <string>
#include <vector>

#include <wx/grid.h>
#include <wx/sizer.h>

#include "PageFixtures.h"
#include "slv/Content.h"
#include "slv/ContentProvider.h"
#include "slv/content/ContentGridTable.h"
#include "slv/content/ContentPanel.h"
#include "slv/project/Project.h"

namespace pagetest {

// A host's last project: music with the given titles.
class CProvider : public slv::IContentProvider {
public:
    // Plain members stand behind the getters, so a test can change type, name or titles between
    // two reads.
    unsigned int GetContentType() override { return type; }
    // With nullName set the host has no name at all, which differs from an empty one. Otherwise
    // the pointer goes into the member string and holds until that string is changed.
    wchar_t const* GetName() override { return nullName ? nullptr : name.c_str(); }
    wchar_t const* GetTitle() override { return title.c_str(); }
    wchar_t const* GetSubtitle() override { return L""; }
    int GetItemCount() override { return static_cast<int>(titles.size()); }
    // The index is not checked: it has to lie between 0 and GetItemCount() - 1.
    wchar_t const* GetItemTitle(int index) override { return titles[size_t(index)].c_str(); }
    wchar_t const* GetItemFileName(int) override { return L""; }
    wchar_t const* GetItemDisplayFileName(int) override { return L""; }
    double GetItemDuration(int) override { return 60; }
    long long GetItemSize(int) override { return 1024; }

    unsigned int type = 0;
    std::wstring name = L"Mix";
    bool nullName = false;
    std::wstring title = L"Host title";
    std::vector<std::wstring> titles = {L"Host one", L"Host two"};
};

// A page that fills the frame of its own wizard, ready to import. The page is a child of
// wizard.frame, so the wizard is declared first and is complete when the constructor body creates
// the page.
struct SPage {
    SPage() {
        page = new slv::CContentPanel(wizard.frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(page, 1, wxEXPAND);
        wizard.frame->SetSizer(sizer);
        wizard.frame->Layout();
        page->SetDialog(&wizard);
    }
    ~SPage() {
        // This body runs before the wizard member is destroyed, so the page goes while its wizard
        // and frame still exist.
        page->Destroy();
        wxTheApp->Yield(true);
    }

    // The project's content with the titles, then read into the page.
    void Load(std::vector<std::string> const& titles, slv::ContentType type = slv::ContentTypeAudio,
              std::string const& title = "Album") {
        zuvo::P<slv::CContent> content = wizard.GetProject()->GetContent();
        // Clearing first makes a second Load replace the rows of the first instead of adding to
        // them.
        content->Clear();
        content->SetType(type);
        content->SetTitle(wxString::FromUTF8(title));
        for (auto const& name : titles) {
            zuvo::P<slv::CContentItem> item = zuvo::newObj<slv::CContentItem>();
            item->SetTitle(wxString::FromUTF8(name));
            content->AddItem(item.get());
        }
        page->ReadFromProject(wizard.GetProject());
    }

    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        slv::CContentGridTable* table = page->GetTable();
        // A page without a table gives an empty list.
        for (int row = 0; table != nullptr && row < table->GetNumberRows(); ++row)
            titles.push_back(utf8(table->GetRowItem(row)->GetTitle()));
        return titles;
    }

    // Callers use the result unchecked, so the name and T must match a control of the page.
    template <class T> T* Control(char const* name) { return XRCCTRL(*page, name, T); }

    CPageWizard wizard;
    slv::CContentPanel* page;
};

} // namespace pagetest

#endif
