/*
 * Fills an icon list from the theme manager and finds rows again by theme name. Row, image and
 * manager index are one number, because the constructor appends the themes in order to an empty
 * list. Selecting and checking both go through FindRow and change nothing when it gives -1.
 */
#include "slv/theme/ThemeList.h"

#include "slv/theme/ThemeManager.h"

namespace slv {

CThemeList::CThemeList(wxWindow* parent, int id, wxPoint const& pos, wxSize const& size)
    : wxListView(parent, id, pos, size, wxLC_ICON | wxLC_ALIGN_TOP), m_checkedRow(-1) {
    SetBackgroundColour(wxNullColour);
    UpdateThemes();
}

CThemeList::~CThemeList() = default;

void CThemeList::UpdateThemes() {
    CThemeManager* manager = CThemeManager::Get();
    // SetImageList leaves ownership with the manager, which deletes the images in its destructor.
    SetImageList(manager->GetImages(), wxIMAGE_LIST_NORMAL);
    SetItemSpacing(100, false);
    for (int i = 0; i < manager->GetCount(); ++i) {
        long const row = InsertItem(GetItemCount(), manager->GetItem(i)->GetDisplayName());
        SetItemColumnImage(row, 0, i);
    }
}

int CThemeList::FindRow(CTheme* theme) const {
    if (theme == nullptr) return -1;
    wxString const name = theme->GetName();
    CThemeManager* manager = CThemeManager::Get();
    // Names are compared, not pointers, so another theme object of the same name finds the row
    // too. The row must also exist: with 3 rows and a match at index 4 the result is -1.
    for (int i = 0; i < manager->GetCount(); ++i)
        if (manager->GetItem(i)->GetName().CmpNoCase(name) == 0) return i < GetItemCount() ? i : -1;
    return -1;
}

void CThemeList::SetSelectedTheme(CTheme* theme) {
    int const row = FindRow(theme);
    if (row < 0) return;
    SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    SetItemState(row, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    EnsureVisible(row);
}

void CThemeList::SetCheckedTheme(CTheme* theme) {
    int const row = FindRow(theme);
    if (row < 0) return;
    m_checkedRow = row;
    Refresh(false, nullptr);
}

wxString CThemeList::OnGetItemText(long item, long) const {
    CThemeManager* manager = CThemeManager::Get();
    if (item < 0 || item >= manager->GetCount()) return wxString();
    return manager->GetItem(static_cast<int>(item))->GetDisplayName();
}

int CThemeList::OnGetItemImage(long item) const {
    return static_cast<int>(item);
}

wxItemAttr* CThemeList::OnGetItemAttr(long item) const {
    return wxListView::OnGetItemAttr(item);
}

} // namespace slv
