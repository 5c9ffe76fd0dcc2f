/*
 * Fills an icon view with the templates that hold a design for the chosen format. The constructor
 * and SetFormat both go through UpdateList, which asks the template manager for its image list and
 * templates and rebuilds two parallel vectors before the rows. Row n on screen is entry n of both
 * vectors. The image indexes are copies, so the list must be updated again after the manager has
 * read its folder anew.
 */
#include "slv/theme/TemplateList.h"

#include "slv/format/SheetItemFormat.h"
#include "slv/theme/TemplateManager.h"

namespace slv {

CTemplateList::CTemplateList(wxWindow* parent, int id, wxPoint const& pos, wxSize const& size)
    : wxListView(parent, id, pos, size, wxLC_ICON | wxLC_ALIGN_TOP) {
    SetBackgroundColour(wxNullColour);
    UpdateList();
}

CTemplateList::~CTemplateList() = default;

void CTemplateList::SetFormat(CSheetItemFormat* format) {
    m_format = zuvo::P<CSheetItemFormat>(format);
    UpdateList();
}

zuvo::P<CTemplate> CTemplateList::GetItem(int row) const {
    return m_templates.at(static_cast<size_t>(row));
}

void CTemplateList::UpdateList() {
    CTemplateManager* manager = CTemplateManager::Get();
    // The control only borrows this list: SetImageList, unlike AssignImageList, leaves ownership
    // with the manager.
    SetImageList(manager->GetImages(), wxIMAGE_LIST_NORMAL);
    m_templates.clear();
    m_imageIndexes.clear();
    if (m_format) {
        for (int i = 0; i < manager->GetCount(); ++i) {
            zuvo::P<CTemplate> tpl = manager->GetItem(i);
            zuvo::P<CTemplateItem> item = tpl->FindItemFormat(m_format.get());
            // Templates without a drawn design for this format get no row, so row numbers differ
            // from the manager's indexes.
            if (!item || item->IsEmpty()) continue;
            m_templates.push_back(tpl);
            m_imageIndexes.push_back(item->GetImageIndex());
        }
    }
    DeleteAllItems();
    SetItemSpacing(100, false);
    for (size_t row = 0; row < m_templates.size(); ++row) {
        long const at = InsertItem(GetItemCount(), m_templates[row]->GetDisplayName());
        SetItemColumnImage(at, 0, m_imageIndexes[row]);
    }
}

wxString CTemplateList::OnGetItemText(long item, long) const {
    if (item < 0 || static_cast<size_t>(item) >= m_templates.size()) return wxString();
    return m_templates[static_cast<size_t>(item)]->GetDisplayName();
}

int CTemplateList::OnGetItemImage(long item) const {
    if (item < 0 || static_cast<size_t>(item) >= m_imageIndexes.size()) return -1;
    return m_imageIndexes[static_cast<size_t>(item)];
}

wxItemAttr* CTemplateList::OnGetItemAttr(long item) const {
    return wxListView::OnGetItemAttr(item);
}

} // namespace slv
