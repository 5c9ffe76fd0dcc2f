// Where and how large an item lies on a sheet, and how it is drawn as plain
// graphics: preview, overlay, mask, cut marks, collision shape and the
// editor's hot areas. All drawing is in millimetres in the item's own
// coordinates: origin at its top-left corner on the cut line.
#ifndef SLV_FORMAT_SHEETITEMFORMAT_H
#define SLV_FORMAT_SHEETITEMFORMAT_H

#include <wx/string.h>

#include "graphics/geometry/Geometry.h"
#include "slv/Enumerations.h"
#include "zuvo/core/Object.h"

class wxXmlNode;

namespace graphics {
class CGraphicDocument;
class CGraphicDocumentMask;
namespace components {
class CGraphicControls;
}
} // namespace graphics

namespace slv {

// Names (and tags) of the hot areas.
inline constexpr char const sTag_Background[] = "background";
inline constexpr char const sTag_Back[] = "back";
inline constexpr char const sTag_Front[] = "front";
inline constexpr char const sTag_Spine[] = "spine";
inline constexpr char const sTag_FoldLeft[] = "fold-left";
inline constexpr char const sTag_Body[] = "body";
inline constexpr char const sTag_FoldRight[] = "fold-right";

struct SSheetItemPreviewSettings {
    // 1 draws the light colours of the editor page and thumbnails; any other
    // value the grey paper of sheet previews.
    int mode = 0;
};

class CSheetItemFormat : public zuvo::CObject {
public:
    CSheetItemFormat();
    ~CSheetItemFormat() override;

    // Throws wxutil::CWXError for a value outside 0 to 6.
    static zuvo::PT<CSheetItemFormat> NewInstance(ItemType type);

    double GetTopDistance() const { return m_topDistance; }
    void SetTopDistance(double value) { m_topDistance = value; }
    double GetLeftDistance() const { return m_leftDistance; }
    void SetLeftDistance(double value) { m_leftDistance = value; }
    double GetInnerDiameter() const { return m_innerDiameter; }
    void SetInnerDiameter(double value) { m_innerDiameter = value; }
    double GetWidth() const { return m_width; }
    void SetWidth(double value) { m_width = value; }
    double GetHeight() const { return m_height; }
    void SetHeight(double value) { m_height = value; }
    double GetWidthFold() const { return m_widthFold; }
    void SetWidthFold(double value) { m_widthFold = value; }
    double GetBackgroundOverlap() const { return m_backgroundOverlap; }
    void SetBackgroundOverlap(double value) { m_backgroundOverlap = value; }
    // The stored flag, whatever the type.
    bool GetFolded() const { return m_folded; }
    void SetFolded(bool folded) { m_folded = folded; }

    // Booklet, slim case and jewel case front.
    bool IsFoldable() const;
    // The stored flag for a foldable type, else false.
    bool IsFolded() const;
    // The item grown by the background overlap on every side.
    graphics::SRect GetBoundingRect() const;
    // Same type and same stored folded flag; measures are not compared.
    bool IsEqual(CSheetItemFormat const* other) const;
    // Copies all fields but the type.
    void Assign(CSheetItemFormat const* source);
    // The type's name, with "," and the word for folded when folded.
    wxString GetDisplayName() const;

    void LoadFromXml(wxXmlNode* node);
    void SaveToXml(wxXmlNode* node) const;

    virtual ItemType GetType() const = 0;
    virtual bool GetPreview(graphics::CGraphicDocument* target, SSheetItemPreviewSettings settings) = 0;
    virtual bool GetPreviewMask(graphics::CGraphicDocumentMask* target, SSheetItemPreviewSettings settings);
    virtual bool GetPreviewOverlay(graphics::CGraphicDocument* target, SSheetItemPreviewSettings settings);
    virtual bool GetCutMarks(graphics::CGraphicDocument* target);
    virtual bool GetAreas(graphics::components::CGraphicControls* target);
    virtual bool GetCollision(graphics::CGraphicDocument* target);
    virtual int GetFoldCount();
    virtual graphics::SRect GetFoldRect(int index);

protected:
    // A hot spot from corner (x1, y1) to corner (x2, y2), named and tagged.
    void AddArea(graphics::components::CGraphicControls* target, double x1, double y1, double x2, double y2,
                 wxString const& hint, wxString const& name);
    // Lines of 5 mm from the point in each direction asked.
    void AddCutMark(graphics::CGraphicDocument* target, double x, double y, bool left, bool up, bool right,
                    bool down);
    // The dotted rectangle over the bounding rectangle, when there is an overlap.
    void AddOverlapGuide(graphics::CGraphicDocument* target) const;

private:
    double m_topDistance;
    double m_leftDistance;
    double m_innerDiameter;
    double m_width;
    double m_height;
    double m_widthFold;
    double m_backgroundOverlap;
    bool m_folded;
};

} // namespace slv

#endif
