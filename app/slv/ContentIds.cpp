/*
 * Gives content ids a text for people to read: a display name found in one table, and sample texts
 * for three of the ids. Both functions compare the whole id, so placeholders joined together or
 * followed by parameters match nothing.
 */
#include "slv/ContentIds.h"

#include "wxutil/WXString.h"

namespace slv {

namespace {

struct SIdName {
    wchar_t const* id;
    char const* key;
    char const* text;
};

// The keys of $item-title and $item-duration are spelled with "Items", unlike their constants.
// Display names are not unique: $title and $item-title both read "Title", so a name cannot be
// turned back into an id.
SIdName const IdNames[] = {
    {ContentTitle, "slv.ContentId.ContentTitle", "Title"},
    {ContentTypeStr, "slv.ContentId.ContentTypeStr", "Content-Type"},
    {ContentSubtitle, "slv.ContentId.ContentSubtitle", "Subtitle"},
    {ContentItems, "slv.ContentId.ContentItems", "Content"},
    {ContentCurrentDate, "slv.ContentId.ContentCurrentDate", "Current Date"},
    {ContentItemsTotalDuration, "slv.ContentId.ContentItemsTotalDuration", "Total Duration"},
    {ContentItemsTotalSize, "slv.ContentId.ContentItemsTotalSize", "Total Size"},
    {ContentItemIndex, "slv.ContentId.ContentItemIndex", "Index"},
    {ContentItemTitle, "slv.ContentId.ContentItemsTitle", "Title"},
    {ContentItemPerformer, "slv.ContentId.ContentItemPerformer", "Performer"},
    {ContentItemDisplayFileName, "slv.ContentId.ContentItemDisplayFileName", "Display-Filename"},
    {ContentItemDuration, "slv.ContentId.ContentItemsDuration", "Duration"},
    {ContentItemSize, "slv.ContentId.ContentItemSize", "Size"},
    {ContentItemThumb, "slv.ContentId.ContentItemThumb", "Thumbnail"},
};

} // namespace

// "$ITEM-SIZE" finds the entry for "Size", while "$items(-)" comes back as it is.
wxString ContentIdToStr(wxString id) {
    for (SIdName const& name : IdNames) {
        if (id.CmpNoCase(name.id) == 0) return wxutil::_wx(name.key, name.text);
    }
    return id;
}

wxString ContentIdToThemeValue(wxString const& id) {
    if (id.CmpNoCase(ContentTitle) == 0) return "This is a nice long title so we need space";
    if (id.CmpNoCase(ContentTypeStr) == 0) return "This is the content type";
    if (id.CmpNoCase(ContentSubtitle) == 0) return "This is a nice long subtitle so we need space";
    return wxString();
}

} // namespace slv
