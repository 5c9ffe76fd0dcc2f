// The seven kinds of item format, one per item type.
#ifndef SLV_FORMAT_SHEETITEMFORMATS_H
#define SLV_FORMAT_SHEETITEMFORMATS_H

#include "slv/format/SheetItemFormat.h"

namespace slv {

// A wrap-around cover: back, a centred spine of the fold width, front.
class CSheetItemFormatDVDCase : public CSheetItemFormat {
public:
    CSheetItemFormatDVDCase();
    ItemType GetType() const override { return ItemTypeDVDCase; }
    bool GetPreview(graphics::CGraphicDocument* target, SSheetItemPreviewSettings settings) override;
    bool GetPreviewOverlay(graphics::CGraphicDocument* target, SSheetItemPreviewSettings settings) override;
    bool GetCutMarks(graphics::CGraphicDocument* target) override;
    bool GetAreas(graphics::components::CGraphicControls* target) override;
    int GetFoldCount() override;
    graphics::SRect GetFoldRect(int index) override;

protected:
    // The localisation keys of the back, spine and front hints start so.
    virtual char const* HintKeyPrefix() const { return "slv.CSheetItemFormatDVDCase"; }
};

class CSheetItemFormatBluRayCase : public CSheetItemFormatDVDCase {
public:
    CSheetItemFormatBluRayCase();
    ItemType GetType() const override { return ItemTypeBluRayCase; }

protected:
    char const* HintKeyPrefix() const override { return "slv.CSheetItemFormatBluRayCase"; }
};

// An inlay with a flap of the fold width on each side.
class CSheetItemFormatJewelCaseBack : public CSheetItemFormat {
public:
    CSheetItemFormatJewelCaseBack();
    ItemType GetType() const override { return ItemTypeJewelCaseBack; }
    bool GetPreview(graphics::CGraphicDocument* target, SSheetItemPreviewSettings settings) override;
    bool GetPreviewOverlay(graphics::CGraphicDocument* target, SSheetItemPreviewSettings settings) override;
    bool GetCutMarks(graphics::CGraphicDocument* target) override;
    bool GetAreas(graphics::components::CGraphicControls* target) override;
    int GetFoldCount() override;
    graphics::SRect GetFoldRect(int index) override;
};

// A single page, folded once at the fold width when folded. The kinds differ
// in type, measures and the page's fill.
class CSheetItemFormatSinglePage : public CSheetItemFormat {
public:
    bool GetPreview(graphics::CGraphicDocument* target, SSheetItemPreviewSettings settings) override;
    bool GetPreviewOverlay(graphics::CGraphicDocument* target, SSheetItemPreviewSettings settings) override;

protected:
    explicit CSheetItemFormatSinglePage(bool darkPage);

private:
    bool m_darkPage;
};

class CSheetItemFormatJewelCaseFront : public CSheetItemFormatSinglePage {
public:
    CSheetItemFormatJewelCaseFront();
    ItemType GetType() const override { return ItemTypeJewelCaseFront; }
};

class CSheetItemFormatSlimCase : public CSheetItemFormatSinglePage {
public:
    CSheetItemFormatSlimCase();
    ItemType GetType() const override { return ItemTypeSlimCase; }
};

class CSheetItemFormatBooklet : public CSheetItemFormatSinglePage {
public:
    CSheetItemFormatBooklet();
    ItemType GetType() const override { return ItemTypeBooklet; }
};

// A ring of the width's diameter about (W/2, W/2) with a centre hole.
class CSheetItemFormatDisc : public CSheetItemFormat {
public:
    CSheetItemFormatDisc();
    ItemType GetType() const override { return ItemTypeDisc; }
    bool GetPreview(graphics::CGraphicDocument* target, SSheetItemPreviewSettings settings) override;
    bool GetPreviewMask(graphics::CGraphicDocumentMask* target, SSheetItemPreviewSettings settings) override;
    bool GetPreviewOverlay(graphics::CGraphicDocument* target, SSheetItemPreviewSettings settings) override;
    bool GetCutMarks(graphics::CGraphicDocument* target) override;
    bool GetCollision(graphics::CGraphicDocument* target) override;
};

} // namespace slv

#endif
