// The values of content ids for a content, and which track-list columns its
// type shows.
#include <climits>
#include <cmath>
#include <cwchar>
#include <string>

#include <wx/datetime.h>
#include <wx/tokenzr.h>

#include "slv/Content.h"
#include "slv/ContentIds.h"
#include "slv/ValueTexts.h"

namespace slv {

namespace {

// Compared as CmpNoCase compares, without a string made for the id: a
// table of many thousand rows asks for every cell.
bool StartsNoCase(wxString const& name, wchar_t const* id, size_t length) {
    if (name.length() < length) return false;
    for (size_t i = 0; i < length; ++i)
        if (wxTolower(name[i]) != wxTolower(id[i])) return false;
    return true;
}

bool Is(wxString const& name, wchar_t const* id) {
    size_t const length = std::wcslen(id);
    return name.length() == length && StartsNoCase(name, id, length);
}

// The blanks (U+0020) at the start, or at the end, of the text.
wxString LeadingBlanks(wxString const& text) {
    size_t n = 0;
    while (n < text.length() && text[n] == ' ') ++n;
    return wxString(' ', n);
}

wxString TrailingBlanks(wxString const& text) {
    size_t n = 0;
    while (n < text.length() && text[text.length() - 1 - n] == ' ') ++n;
    return wxString(' ', n);
}

// The sum without overflow: it stops at the ends of the range.
long long AddSizes(long long a, long long b) {
    long long sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? LLONG_MAX : LLONG_MIN;
    return sum;
}

// Cut toward zero, kept inside the range of long long.
long long WholeSeconds(double value) {
    double const limit = 9.2e18;
    if (value >= limit) return static_cast<long long>(limit);
    if (value <= -limit) return -static_cast<long long>(limit);
    return static_cast<long long>(value);
}

// The visibility of the item ids by type: audio, data, video, backup.
struct SVisibility {
    wchar_t const* id;
    bool shown[4];
};

SVisibility const Visibility[] = {
    {ContentItemTitle, {true, false, true, true}},
    {ContentItemIndex, {true, false, true, false}},
    {ContentItemDisplayFileName, {false, true, false, false}},
    {ContentItemPerformer, {true, false, false, false}},
    {ContentItemDuration, {true, false, true, false}},
    {ContentItemSize, {false, true, false, false}},
    {ContentItemThumb, {false, false, true, false}},
};

} // namespace

wxString CContent::GetValueForContentId(wxString const& id, int index) const {
    wxString result;
    // Parameters follow the first "(" of the whole id and belong to the name
    // before it, so an id with parameters holds one placeholder only.
    int const open = id.Find('(');
    std::vector<wxString> parameters;
    if (open != wxNOT_FOUND) {
        size_t const close = id.find(')', static_cast<size_t>(open) + 1);
        if (close != wxString::npos) {
            wxString const list = id.substr(static_cast<size_t>(open) + 1, close - static_cast<size_t>(open) - 1);
            if (!list.empty()) {
                wxStringTokenizer tokens(list, ",", wxTOKEN_RET_EMPTY_ALL);
                while (tokens.HasMoreTokens()) parameters.push_back(tokens.GetNextToken());
            }
        }
    }
    // The text before the first "$" is no placeholder.
    size_t start = id.find('$');
    while (start != wxString::npos) {
        size_t const next = id.find('$', start + 1);
        wxString const piece = id.substr(start + 1, next == wxString::npos ? wxString::npos : next - start - 1);
        start = next;
        if (piece.empty()) continue;
        wxString name = "$" + piece;
        name.Trim(true);
        if (open != wxNOT_FOUND) name = id.Left(static_cast<size_t>(open));
        result << LeadingBlanks(piece) << ValueOfName(name, parameters, index) << TrailingBlanks(piece);
    }
    return result;
}

wxString CContent::ValueOfName(wxString const& name, std::vector<wxString> const& parameters, int index) const {
    if (Is(name, ContentTitle)) return m_title;
    if (Is(name, ContentSubtitle)) return m_subtitle;
    if (Is(name, ContentTypeStr)) {
        if (m_type < ContentTypeAudio || m_type > ContentTypeBackup) return wxString();
        return ContentTypeToStr(m_type);
    }
    if (Is(name, ContentCurrentDate)) return wxDateTime::Now().Format("%x");
    if (Is(name, ContentItemsTotalSize)) {
        long long total = 0;
        for (zuvo::P<CContentItem> const& item : m_items) {
            if (item->GetDataValid(DataTypeSize)) total = AddSizes(total, item->GetSize());
        }
        return ByteValueToStr(total);
    }
    if (Is(name, ContentItemsTotalDuration)) {
        long long total = 0;
        for (zuvo::P<CContentItem> const& item : m_items) {
            // Each item adds its whole seconds; one that is no number adds nothing.
            double const duration = item->GetDuration();
            if (item->GetDataValid(DataTypeDuration) && !std::isnan(duration))
                total = WholeSeconds(static_cast<double>(total) + duration);
        }
        return TimeSecToStr(static_cast<double>(total));
    }
    if (Is(name, ContentItems)) return TitleList(parameters);

    // The item ids give nothing outside the list of items.
    if (!StartsNoCase(name, L"$item-", 6)) return wxString();
    if (index < 0 || index >= GetItemCount()) return wxString();
    CContentItem const* item = m_items[static_cast<size_t>(index)].get();
    if (Is(name, ContentItemIndex)) return wxString::FromAscii(std::to_string(index + 1).c_str());
    if (Is(name, ContentItemTitle)) return item->GetTitle();
    if (Is(name, ContentItemPerformer)) return item->GetPerformer();
    if (Is(name, ContentItemDisplayFileName)) return item->GetDisplayFileName();
    if (Is(name, ContentItemDuration))
        return item->GetDataValid(DataTypeDuration) ? TimeSecToStr(item->GetDuration()) : wxString();
    if (Is(name, ContentItemSize))
        return item->GetDataValid(DataTypeSize) ? ItemSizeToStr(item->GetSize()) : wxString();
    return wxString();
}

wxString CContent::TitleList(std::vector<wxString> const& parameters) const {
    wxString const separator = parameters.size() > 0 ? parameters[0] : wxString("*");
    bool const numbered = parameters.size() > 1 && parameters[1].CmpNoCase("true") == 0;
    double maximum = -1;
    if (parameters.size() > 2 && !GetValueFromStr(parameters[2], &maximum, -1, 100)) maximum = -1;
    wxString const ellipsis = parameters.size() > 3 ? parameters[3] : wxString("..");

    wxString list;
    for (size_t i = 0; i < m_items.size(); ++i) {
        CContentItem const* item = m_items[i].get();
        if (!item->GetDataValid(DataTypeTitle)) continue;
        if (!list.empty()) list << separator;
        if (numbered) list << wxString::Format("%d ", static_cast<int>(i) + 1);
        wxString const title = item->GetTitle();
        if (maximum != -1 && maximum <= static_cast<double>(title.length())) {
            double const keep = std::trunc(maximum - static_cast<double>(ellipsis.length()));
            list << title.Left(keep > 0 ? static_cast<size_t>(keep) : 0) << ellipsis;
        } else {
            list << title;
        }
    }
    return list;
}

bool CContent::IsContentIdNormalyShown(wxString const& id) const {
    if (m_type < ContentTypeAudio || m_type > ContentTypeBackup) return true;
    for (SVisibility const& entry : Visibility) {
        if (Is(id, entry.id)) return entry.shown[m_type];
    }
    return true;
}

} // namespace slv
