// The content ids of the program: placeholders that elements, table rows,
// columns and cells carry and that the content fills (see CContent). Ids are
// compared without regard to letter case.
#ifndef SLV_CONTENTIDS_H
#define SLV_CONTENTIDS_H

#include <wx/string.h>

namespace slv {

inline constexpr wchar_t ContentTitle[] = L"$title";
inline constexpr wchar_t ContentTypeStr[] = L"$type-string";
inline constexpr wchar_t ContentSubtitle[] = L"$subtitle";
inline constexpr wchar_t ContentItems[] = L"$items";
inline constexpr wchar_t ContentCurrentDate[] = L"$current-date";
inline constexpr wchar_t ContentItemsTotalDuration[] = L"$items-total-duration";
inline constexpr wchar_t ContentItemsTotalSize[] = L"$items-total-size";
inline constexpr wchar_t ContentItemIndex[] = L"$item-index";
inline constexpr wchar_t ContentItemTitle[] = L"$item-title";
inline constexpr wchar_t ContentItemPerformer[] = L"$item-performer";
inline constexpr wchar_t ContentItemDisplayFileName[] = L"$item-filename";
inline constexpr wchar_t ContentItemDuration[] = L"$item-duration";
inline constexpr wchar_t ContentItemSize[] = L"$item-size";
// Image elements with this id show the items' thumbnails one after another.
inline constexpr wchar_t ContentItemThumb[] = L"$item-thumb";

// The ids that the page editor offers as text fields, in this order.
inline constexpr int ContentFieldCount = 5;
inline constexpr wchar_t const* ContentFields[ContentFieldCount] = {ContentTitle, ContentTypeStr, ContentSubtitle,
                                                                     ContentItems, ContentCurrentDate};

// The localised display name of a content id; any other text unchanged.
wxString ContentIdToStr(wxString id);
// The sample text that stands for "$title", "$type-string" and "$subtitle"
// where a theme is designed without content; empty for any other id.
wxString ContentIdToThemeValue(wxString const& id);

} // namespace slv

#endif
