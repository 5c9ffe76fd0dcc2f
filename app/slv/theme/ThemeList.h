// The list control of all themes of the theme manager: row i shows theme i
// with image i. It selects the theme of the item being edited and records
// the theme applied to it (the checked row).
#ifndef SLV_THEME_THEMELIST_H
#define SLV_THEME_THEMELIST_H

#include <wx/listctrl.h>

#include "slv/theme/Theme.h"

namespace slv {

class CThemeList : public wxListView {
public:
    CThemeList(wxWindow* parent, int id, wxPoint const& pos, wxSize const& size);
    ~CThemeList() override;

    // Adds a row per theme of the manager (once, from the constructor).
    void UpdateThemes();
    // Selects, focuses and shows the row of the theme of that file name (any
    // case); other rows keep their selection. Unknown themes change nothing.
    void SetSelectedTheme(CTheme* theme);
    // Records the row of the theme of that file name; an unknown theme keeps
    // the previous row.
    void SetCheckedTheme(CTheme* theme);
    // -1 when none.
    int GetCheckedRow() const { return m_checkedRow; }

protected:
    wxString OnGetItemText(long item, long column) const override;
    int OnGetItemImage(long item) const override;
    wxItemAttr* OnGetItemAttr(long item) const override;

private:
    // The manager's index of the theme's name; -1 when none.
    int FindRow(CTheme* theme) const;

    int m_checkedRow;
};

} // namespace slv

#endif
