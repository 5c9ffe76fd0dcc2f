// The program's shared enumerations: what is designed, its printed parts, the
// media, the contents, the columns of content lists, the measures of the
// paper-format editor and the units of lengths. Each value has a fixed XML
// name, written into files and never translated, and a localised display text.
#ifndef SLV_ENUMERATIONS_H
#define SLV_ENUMERATIONS_H

#include <wx/string.h>

#include "graphics/geometry/Types.h"

namespace slv {

// What a design is made for; a project holds one design per target.
enum TargetType : int {
    TargetTypeDVDCase = 0,
    TargetTypeBooklet = 1,
    TargetTypeSlimCase = 2,
    TargetTypeJewelCase = 3,
    TargetTypeBluRayCase = 4,
    TargetTypeDisc = 5
};

// One printed part of a design. Not numbered like TargetType:
// ItemTypeFitToTarget links the two.
enum ItemType : int {
    ItemTypeDVDCase = 0,
    ItemTypeBooklet = 1,
    ItemTypeSlimCase = 2,
    ItemTypeJewelCaseFront = 3,
    ItemTypeJewelCaseBack = 4,
    ItemTypeDisc = 5,
    ItemTypeBluRayCase = 6
};

// What a paper format prints on.
enum MediaType : int { MediaTypePaper = 0, MediaTypeLabel = 1, MediaTypeDisc = 2, MediaTypeLightScribe = 3 };

// What a disc holds; decides the columns of the content list.
enum ContentType : int { ContentTypeAudio = 0, ContentTypeData = 1, ContentTypeVideo = 2, ContentTypeBackup = 3 };

// One kind of value of a content entry. 5 is not assigned.
enum DataType : int {
    DataTypeSize = 0,
    DataTypeDuration = 1,
    DataTypeTitle = 2,
    DataTypeFilename = 3,
    DataTypeDisplayFilename = 4,
    DataTypePerformer = 6
};

// The measure of an item that the paper-format editor points out; 0 is none.
enum DimensionType : int {
    DimensionTypeNone = 0,
    DimensionTypeOuterDiameter = 1,
    DimensionTypeInnerDiameter = 2,
    DimensionTypeDistanceFromTop = 3,
    DimensionTypeDistanceFromLeft = 4,
    DimensionTypeWidth = 5,
    DimensionTypeHeight = 6,
    DimensionTypeWidthFold = 7,
    DimensionTypeBackgroundOverlap = 8
};

// The unit in which lengths (kept in millimetres) are shown and entered.
enum MeasureType : int { MeasureTypeMillimetres = 0, MeasureTypeCentimetres = 1, MeasureTypeInches = 2 };

// Names are read without regard to letter case and without trimming; a name
// that matches no value reads as the value 0. The converters that have no
// answer for a number throw wxutil::CWXError.

// "unknown" for any other number.
wxString TargetTypeToXml(TargetType type);
TargetType TargetTypeFromXml(wxString const& name);
bool IsXmlValidTargetType(wxString const& name);
// The text of "slv.TargetType.Unknown" for any other number.
wxString TargetTypeToStr(TargetType type);

// "unknown" for any other number.
wxString ItemTypeToXml(ItemType type);
ItemType ItemTypeFromXml(wxString const& name);
// Whether the name is an item type's XML name (in any letter case).
bool IsXmlValidItemType(wxString const& name);
// The text of "slv.ItemType.Unknown" for any other number.
wxString ItemTypeToStr(ItemType type);

// "unknown" for any other number.
wxString MediaTypeToXml(MediaType type);
MediaType MediaTypeFromXml(wxString const& name);
wxString MediaTypeToStr(MediaType type);

wxString ContentTypeToXml(ContentType type);
ContentType ContentTypeFromXml(wxString const& name);
bool IsXmlValidContentType(wxString const& name);
wxString ContentTypeToStr(ContentType type);

wxString DataTypeToXml(DataType type);
wxString DataTypeToStr(DataType type);

// 1 to 8 only: DimensionTypeNone has no text.
wxString DimensionToStr(DimensionType type);

// The configuration name of a remembered folder; "default" for any other number.
wxString PathTypeToXml(graphics::PathType type);
// The program's own display texts of the engine's arrangements.
wxString ArrangeTypeToStr(graphics::ArrangeType type);

// Whether the item is one of the parts of a design for the target.
bool ItemTypeFitToTarget(ItemType item, TargetType target);
// Whether a paper format for the target may print on the medium: LightScribe
// never, the disc medium only for the disc target, the others always.
bool MediaTypeValidForTarget(MediaType media, TargetType target);
// Whether a paper format for the target, printed on the medium, may carry
// items of the type.
bool ItemTypeValidForTarget(ItemType item, TargetType target, MediaType media);

} // namespace slv

#endif
