/*
 * Fills an icon list from the recent images manager and turns its oldest-first order round, so
 * that the newest image leads. UpdateItems takes each row's text and picture from the two
 * OnGetItem methods, which ask the manager for its count on every call.
 */
#include "slv/imagesources/RecentImagesList.h"

#include "graphics/text/FormatString.h"
#include "slv/imagesources/RecentImagesManager.h"
#include "wxutil/WXString.h"

namespace slv {

wxBEGIN_EVENT_TABLE(CRecentImagesList, wxListView)
wxEND_EVENT_TABLE()

CRecentImagesList::CRecentImagesList(wxWindow* parent, wxWindowID id, wxPoint const& pos, wxSize const& size)
    : wxListView(parent, id, pos, size, wxLC_ICON | wxLC_ALIGN_TOP, wxDefaultValidator, wxListCtrlNameStr) {
    SetBackgroundColour(wxNullColour);
    UpdateItems();
}

CRecentImagesList::~CRecentImagesList() {}

void CRecentImagesList::UpdateItems() {
    CRecentImagesManager* manager = CRecentImagesManager::getGlobalInstance().get();
    // SetImageList, unlike AssignImageList, leaves the thumbnails in the manager's ownership.
    SetImageList(manager->GetImages(), wxIMAGE_LIST_NORMAL);
    SetItemSpacing(100, false);
    int const count = manager->GetBitmapCount();
    for (int row = 0; row < count; ++row) {
        long const index = InsertItem(GetItemCount(), OnGetItemText(row, 0));
        SetItemImage(index, OnGetItemImage(row));
    }
}

wxString CRecentImagesList::OnGetItemText(long row, long) const {
    int const count = CRecentImagesManager::getGlobalInstance()->GetBitmapCount();
    graphics::CFormatString text(wxutil::_wx("CRecentImagesList.Image", "Image %IMAGENR%"));
    text.ReplaceVar("IMAGENR", count - static_cast<int>(row));
    return text;
}

int CRecentImagesList::OnGetItemImage(long row) const {
    return GetItemIndex(static_cast<int>(row));
}

// With 5 images, row 0 gives index 4 and is titled with number 5, while row 4 gives index 0 and
// number 1. The row is not checked.
int CRecentImagesList::GetItemIndex(int row) const {
    return CRecentImagesManager::getGlobalInstance()->GetBitmapCount() - row - 1;
}

} // namespace slv
