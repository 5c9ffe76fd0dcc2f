// The list control of the templates that hold a design for one item format:
// one row per template, labelled with its display name, with the matching
// item's thumbnail from the template manager's image list.
#ifndef SLV_THEME_TEMPLATELIST_H
#define SLV_THEME_TEMPLATELIST_H

#include <vector>

#include <wx/listctrl.h>

#include "slv/format/SheetItemFormat.h"
#include "slv/theme/Template.h"

namespace slv {

class CTemplateList : public wxListView {
public:
    CTemplateList(wxWindow* parent, int id, wxPoint const& pos, wxSize const& size);
    ~CTemplateList() override;

    // Shows the templates of this format (null: none).
    void SetFormat(CSheetItemFormat* format);
    zuvo::P<CSheetItemFormat> GetFormat() const { return m_format; }
    // The template of a row (0 to the row count less one).
    zuvo::P<CTemplate> GetItem(int row) const;
    // Rebuilds the rows from the template manager.
    void UpdateList();

protected:
    wxString OnGetItemText(long item, long column) const override;
    int OnGetItemImage(long item) const override;
    wxItemAttr* OnGetItemAttr(long item) const override;

private:
    zuvo::P<CSheetItemFormat> m_format;
    std::vector<zuvo::P<CTemplate>> m_templates;
    std::vector<int> m_imageIndexes;
};

} // namespace slv

#endif
