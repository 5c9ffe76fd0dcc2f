/*
 * Converts enumeration values to XML names and display texts, reads XML names back, and holds the
 * rules on which parts and media go with which target. Each table is indexed by the enumeration's
 * number, so its rows must stay in the order of the values. Apart from PathTypeToXml, the
 * converters are thin calls to the templates above them, which differ in their answer to a number
 * or name without a row: a fallback word, an exception or the value 0. Nothing here keeps state.
 */
#include "slv/Enumerations.h"

#include "wxutil/WXString.h"

namespace slv {

namespace {

// One value's XML name and its display text's key and default.
struct SName {
    // Null where the enumeration has no XML form or the number is not assigned. It is converted
    // with FromAscii, so it must stay 7-bit.
    char const* xml;
    // Null marks a gap: FindName tests the key, not the text, when a display text is wanted.
    char const* key;
    char const* text;
};

// "blu-ray-case" is 4 here but 6 in ItemNames, so a number from one table must not be used with
// the other.
SName const TargetNames[] = {
    {"dvd-case", "slv.TargetType.DVDCase", "DVD Case"},
    {"booklet", "slv.TargetType.Booklet", "DVD Booklet"},
    {"slim-case", "slv.TargetType.SlimCase", "Slim Case"},
    {"jewel-case", "slv.TargetType.JewelCase", "Jewel Case"},
    {"blu-ray-case", "slv.TargetType.BluRay", "Blu-ray Case"},
    {"disc", "slv.TargetType.Disc", "Disc"},
};

SName const ItemNames[] = {
    {"dvd-case", "slv.ItemType.DVDCase", "DVD Case"},
    {"booklet", "slv.ItemType.Booklet", "DVD Booklet"},
    {"slim-case", "slv.ItemType.SlimCase", "Slim Case"},
    {"jewel-case-front", "slv.ItemType.JewelCaseFront", "Jewel Case (Front)"},
    {"jewel-case-back", "slv.ItemType.JewelCaseBack", "Jewel Case (Back)"},
    {"disc", "slv.ItemType.Disc", "Disc"},
    {"blu-ray-case", "slv.ItemType.BluRayCase", "Blu-ray Case"},
};

SName const MediaNames[] = {
    {"paper", "slv.MediaType.Paper", "Sheet of paper"},
    {"label", "slv.MediaType.Label", "Label/Insert"},
    {"disc", "slv.MediaType.cd", "CD/DVD/Blu-ray disc"},
    {"lightscribe", "slv.MediaType.Lightscribe", "LightScribe"},
};

SName const ContentNames[] = {
    {"audio", "slv.ContentType.Audio", "Music"},
    {"data", "slv.ContentType.Data", "Data"},
    {"video", "slv.ContentType.Video", "Video"},
    {"backup", "slv.ContentType.Backup", "Backup"},
};

// Index = number; the gap at 5 has no names.
SName const DataNames[] = {
    {"size", "slv.DataType.Size", "Size"},
    {"duration", "slv.DataType.Duration", "Duration (Minutes)"},
    {"title", "slv.DataType.Title", "Title"},
    {"filename", "slv.DataType.Filename", "Filename"},
    {"display-filename", "slv.DataType.DisplayFilename", "Filename"},
    {nullptr, nullptr, nullptr},
    {"performer", "slv.DataType.Performer", "Performer"},
};

// Index = number; 0 (no measure) has no text.
SName const DimensionNames[] = {
    {nullptr, nullptr, nullptr},
    {nullptr, "slv.Dimension.OuterDiameter", "Outer Diameter"},
    {nullptr, "slv.Dimension.InnerDiameter", "Inner Diameter"},
    {nullptr, "slv.Dimension.DistanceFromTop", "Distance from top"},
    {nullptr, "slv.Dimension.DistanceFromLeft", "Distance from left"},
    {nullptr, "slv.Dimension.Width", "Width"},
    {nullptr, "slv.Dimension.Height", "Height"},
    {nullptr, "slv.Dimension.WidthFold", "Width (Fold)"},
    {nullptr, "slv.Dimension.BackgroundOverlap", "Background Overlap"},
};

// Row = number of graphics::ArrangeType, which is declared in the engine: a value added or moved
// there needs the same change here.
SName const ArrangeNames[] = {
    {nullptr, "slv.ArrangeType.Center", "Center"},
    {nullptr, "slv.ArrangeType.CenterVertical", "Center (Vertical)"},
    {nullptr, "slv.ArrangeType.CenterHorizontal", "Center (Horizontal)"},
    {nullptr, "slv.ArrangeType.Fitto", "Fit to"},
    {nullptr, "slv.ArrangeType.FittoVertical", "Fit to (Vertical)"},
    {nullptr, "slv.ArrangeType.FittoHorizontal", "Fit to (Horizontal)"},
};

// The entry of the number, or null outside the table and in its gaps.
template <size_t N> SName const* FindName(SName const (&table)[N], int number, bool needXml) {
    // An enumeration variable can hold any int, so both ends are checked before indexing.
    // DataNames has 7 rows: -1 and 7 stop here, while 5 passes and is caught below as a gap.
    if (number < 0 || static_cast<size_t>(number) >= N) return nullptr;
    SName const& name = table[number];
    if ((needXml ? name.xml : name.key) == nullptr) return nullptr;
    return &name;
}

// The fallback is no table name and does not survive a round trip: TargetTypeToXml of 9 gives
// "unknown", which TargetTypeFromXml reads as 0, the DVD case.
template <size_t N> wxString XmlOr(SName const (&table)[N], int number, char const* fallback) {
    SName const* name = FindName(table, number, true);
    return wxString::FromAscii(name != nullptr ? name->xml : fallback);
}

// For tables where a number without a name must not turn into a word that would read back as the
// value 0.
template <size_t N> wxString XmlOrThrow(SName const (&table)[N], int number, char const* message) {
    SName const* name = FindName(table, number, true);
    if (name == nullptr) throw wxutil::CWXError(message);
    return wxString::FromAscii(name->xml);
}

// Asked anew on each call with the table's text as the default, so the tables themselves hold no
// translated text.
wxString NameText(SName const& name) {
    return wxutil::_wx(name.key, name.text);
}

// Asks FindName for the key only; the dimension and arrangement tables have no XML names and would
// otherwise throw for every number.
template <size_t N> wxString TextOrThrow(SName const (&table)[N], int number, char const* message) {
    SName const* name = FindName(table, number, false);
    if (name == nullptr) throw wxutil::CWXError(message);
    return NameText(*name);
}

// The first number whose XML name equals the text (letter case ignored), or -1.
template <size_t N> int Lookup(SName const (&table)[N], wxString const& text) {
    for (size_t i = 0; i < N; ++i) {
        // The null test comes first so that a gap is skipped and never compared.
        if (table[i].xml != nullptr && text.CmpNoCase(table[i].xml) == 0) return static_cast<int>(i);
    }
    return -1;
}

// Turns "not found" into 0, so the casts to an enumeration never see -1. A misspelt target and
// "dvd-case" therefore both read as 0; the IsXmlValid functions, which use Lookup directly, tell
// them apart.
template <size_t N> int LookupOrZero(SName const (&table)[N], wxString const& text) {
    int const number = Lookup(table, text);
    return number < 0 ? 0 : number;
}

} // namespace

// ---------------------------------------------------------------- names

wxString TargetTypeToXml(TargetType type) {
    return XmlOr(TargetNames, type, "unknown");
}

TargetType TargetTypeFromXml(wxString const& name) {
    return static_cast<TargetType>(LookupOrZero(TargetNames, name));
}

bool IsXmlValidTargetType(wxString const& name) {
    return Lookup(TargetNames, name) >= 0;
}

wxString TargetTypeToStr(TargetType type) {
    SName const* name = FindName(TargetNames, type, false);
    return name != nullptr ? NameText(*name) : wxutil::_wx("slv.TargetType.Unknown", "Unknown");
}

wxString ItemTypeToXml(ItemType type) {
    return XmlOr(ItemNames, type, "unknown");
}

ItemType ItemTypeFromXml(wxString const& name) {
    return static_cast<ItemType>(LookupOrZero(ItemNames, name));
}

bool IsXmlValidItemType(wxString const& name) {
    return Lookup(ItemNames, name) >= 0;
}

wxString ItemTypeToStr(ItemType type) {
    SName const* name = FindName(ItemNames, type, false);
    return name != nullptr ? NameText(*name) : wxutil::_wx("slv.ItemType.Unknown", "Unknown");
}

wxString MediaTypeToXml(MediaType type) {
    return XmlOr(MediaNames, type, "unknown");
}

MediaType MediaTypeFromXml(wxString const& name) {
    return static_cast<MediaType>(LookupOrZero(MediaNames, name));
}

wxString MediaTypeToStr(MediaType type) {
    return TextOrThrow(MediaNames, type, "MediaTypeToStr. Unknwown media type:");
}

wxString ContentTypeToXml(ContentType type) {
    return XmlOrThrow(ContentNames, type, "ContentTypeToXml. Unknwown content item type:");
}

ContentType ContentTypeFromXml(wxString const& name) {
    return static_cast<ContentType>(LookupOrZero(ContentNames, name));
}

bool IsXmlValidContentType(wxString const& name) {
    return Lookup(ContentNames, name) >= 0;
}

wxString ContentTypeToStr(ContentType type) {
    return TextOrThrow(ContentNames, type, "ContentTypeToStr. Unknwown content item type:");
}

wxString DataTypeToXml(DataType type) {
    // 5 lies inside the table but has no name, so it throws just as 7 does.
    return XmlOrThrow(DataNames, type, "DataTypeToXml. Unknwown data type:");
}

wxString DataTypeToStr(DataType type) {
    return TextOrThrow(DataNames, type, "DataTypeToStr. Unknwown data type:");
}

wxString DimensionToStr(DimensionType type) {
    return TextOrThrow(DimensionNames, type, "DimensionToStr. Unknwown data type:");
}

wxString PathTypeToXml(graphics::PathType type) {
    switch (type) {
    case graphics::PathTypeLoadImages: return "load-images";
    case graphics::PathTypeLoadBackground: return "load-background";
    default: return "default";
    }
}

wxString ArrangeTypeToStr(graphics::ArrangeType type) {
    return TextOrThrow(ArrangeNames, type, "ArrangeTypeToStr. Unknwown arrange type:");
}

// ---------------------------------------------------------------- rules

bool ItemTypeFitToTarget(ItemType item, TargetType target) {
    // The numbers of the two enumerations cannot be compared directly: item 6 belongs to target 4,
    // and items 3 and 4 share target 3.
    switch (item) {
    case ItemTypeDVDCase: return target == TargetTypeDVDCase;
    case ItemTypeBooklet: return target == TargetTypeBooklet;
    case ItemTypeSlimCase: return target == TargetTypeSlimCase;
    case ItemTypeJewelCaseFront:
    case ItemTypeJewelCaseBack: return target == TargetTypeJewelCase;
    case ItemTypeDisc: return target == TargetTypeDisc;
    case ItemTypeBluRayCase: return target == TargetTypeBluRayCase;
    default: return false;
    }
}

bool MediaTypeValidForTarget(MediaType media, TargetType target) {
    // Must come before the disc test, which accepts every medium that is left.
    if (media == MediaTypeLightScribe) return false;
    if (target == TargetTypeDisc) return true;
    return media != MediaTypeDisc;
}

bool ItemTypeValidForTarget(ItemType item, TargetType target, MediaType media) {
    // Wider than ItemTypeFitToTarget: a slim-case format may also carry a disc item, and a
    // DVD-case format a booklet. The medium is looked at only for a slim-case item on a disc
    // format; whether it suits the target at all is answered by MediaTypeValidForTarget.
    switch (target) {
    case TargetTypeDVDCase:
    case TargetTypeBooklet: return item == ItemTypeDVDCase || item == ItemTypeBooklet;
    case TargetTypeSlimCase: return item == ItemTypeSlimCase || item == ItemTypeDisc;
    case TargetTypeJewelCase: return item == ItemTypeJewelCaseFront || item == ItemTypeJewelCaseBack;
    case TargetTypeBluRayCase: return item == ItemTypeBluRayCase;
    case TargetTypeDisc:
        // A slim-case item passes here on paper or a label, but not when the format prints on the
        // disc itself.
        if (item == ItemTypeSlimCase) return media != MediaTypeDisc && media != MediaTypeLightScribe;
        return item == ItemTypeDisc;
    default: return false;
    }
}

} // namespace slv
