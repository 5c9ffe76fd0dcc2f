// The recent images as a row of thumbnails, newest first. Filled once when it
// is made; it does not follow images added later.
#ifndef SLV_IMAGESOURCES_RECENTIMAGESLIST_H
#define SLV_IMAGESOURCES_RECENTIMAGESLIST_H

#include <wx/listctrl.h>

namespace slv {

class CRecentImagesList : public wxListView {
public:
    CRecentImagesList(wxWindow* parent, wxWindowID id, wxPoint const& pos = wxDefaultPosition,
                      wxSize const& size = wxDefaultSize);
    ~CRecentImagesList() override;

    // Shows the manager's thumbnails (not owned) and one row per image.
    void UpdateItems();
    // "Image <number>", the number being the image's place in the order of
    // acquisition counted from 1; the column is not used.
    wxString OnGetItemText(long row, long column) const override;
    int OnGetItemImage(long row) const override;
    // The index of the image shown in a row.
    int GetItemIndex(int row) const;

private:
    wxDECLARE_EVENT_TABLE();
};

} // namespace slv

#endif
