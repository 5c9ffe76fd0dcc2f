/*
 * Edits the measures of one item on one sheet, with a live preview and a check on leaving the
 * page. SetSheet picks the item and shows the fields that suit its type; ReadData then fills them,
 * and WriteDataToItemFormat reads them back into whichever item it is given: the view format's
 * while typing, the wizard's own on WriteData, or a copy for the collision test. Whether a field
 * is shown decides how it is read, so SetSheet must come before reading or writing. m_locked holds
 * back the event handlers, and m_collision carries overlapping outlines from PageLeaveOk to the
 * next preview update.
 */
#include <vector>

#include <wx/msgdlg.h>
#include <wx/pen.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "graphics/components/GuiUtil.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicLines.h"
#include "graphics/geometry/Geometry.h"
#include "graphics/geometry/Matrix.h"
#include "graphics/text/FormatString.h"
#include "graphics/view/View.h"
#include "slv/ValueTexts.h"
#include "slv/format/SheetFormat.h"
#include "slv/format/SheetItemFormat.h"
#include "slv/formateditor/FormatEditorPages.h"
#include "slv/formateditor/FormatEditorWizard.h"
#include "slv/wizard/Wizard.h"
#include "wxutil/WXString.h"
#include "zuvo/core/String.h"
#include <string>

namespace slv {

namespace {

// The suffix completes the localisation key: "Width" looks up
// slv.CFormatEditorMeasuresPanel.Width.
wxString MeasuresText(char const* suffix, char const* text) {
    std::string key = std::string("slv.CFormatEditorMeasuresPanel.") + suffix;
    return wxutil::_wx(zuvo::String(&key[0]), text);
}

double Read(wxTextCtrl* field) {
    return field != nullptr ? GetMMValueFromTextCtrl(field, -1, 9999) : 0.0;
}

// IsShown reports the window's own flag and not whether its parents are visible, so the answer
// holds even while the whole page is hidden.
bool Shown(wxWindow* window) {
    return window != nullptr && window->IsShown();
}

} // namespace

CFormatEditorMeasuresPanel::CFormatEditorMeasuresPanel()
    : m_header(nullptr),
      m_outer(nullptr),
      m_inner(nullptr),
      m_top(nullptr),
      m_left(nullptr),
      m_widthCtrl(nullptr),
      m_overlap(nullptr),
      m_heightCtrl(nullptr),
      m_fold(nullptr),
      m_innerLabel(nullptr),
      m_outerLabel(nullptr),
      m_widthLabel(nullptr),
      m_heightLabel(nullptr),
      m_foldLabel(nullptr),
      m_outerExt(nullptr),
      m_innerExt(nullptr),
      m_topExt(nullptr),
      m_leftExt(nullptr),
      m_overlapExt(nullptr),
      m_widthExt(nullptr),
      m_heightExt(nullptr),
      m_foldExt(nullptr),
      m_hint(nullptr),
      m_detail(nullptr),
      m_item(0),
      m_sheet(0),
      m_number(0),
      m_type(ItemTypeDisc),
      m_locked(false) {
    // Created once and then only cleared and refilled, so the other methods use it without a null
    // test.
    m_collision = zuvo::newObj<graphics::CGraphicDocument>();
}

CFormatEditorMeasuresPanel::~CFormatEditorMeasuresPanel() = default;

CFormatEditorWizard* CFormatEditorMeasuresPanel::Wizard() const {
    return dynamic_cast<CFormatEditorWizard*>(GetDialog());
}

// Finds the controls by name. The eight text fields are required; heading, hint, labels and detail
// view may be null and are tested where this panel uses them.
bool CFormatEditorMeasuresPanel::Load(wxWindow* parent) {
    if (!wxXmlResource::Get()->LoadPanel(this, parent, "slv.FormatEditorMeasuresPanel")) return false;
    m_header = XRCCTRL(*this, "HeaderLabel", wxStaticText);
    m_outer = XRCCTRL(*this, "OuterDiameterTextCtrl", wxTextCtrl);
    m_inner = XRCCTRL(*this, "InnerDiameterTextCtrl", wxTextCtrl);
    m_top = XRCCTRL(*this, "TopDistance1TextCtrl", wxTextCtrl);
    m_left = XRCCTRL(*this, "LeftDistance1TextCtrl", wxTextCtrl);
    m_widthCtrl = XRCCTRL(*this, "WidthTextCtrl", wxTextCtrl);
    m_overlap = XRCCTRL(*this, "BackgroundOverlapTextCtrl", wxTextCtrl);
    m_heightCtrl = XRCCTRL(*this, "HeightTextCtrl", wxTextCtrl);
    m_fold = XRCCTRL(*this, "WidthFoldTextCtrl", wxTextCtrl);
    m_innerLabel = XRCCTRL(*this, "InnerDiameterLabel1", wxStaticText);
    m_outerLabel = XRCCTRL(*this, "OuterDiameterLabel1", wxStaticText);
    m_widthLabel = XRCCTRL(*this, "WidthLabel", wxStaticText);
    m_heightLabel = XRCCTRL(*this, "HeightLabel", wxStaticText);
    m_foldLabel = XRCCTRL(*this, "WidthFoldLabel", wxStaticText);
    m_outerExt = XRCCTRL(*this, "OuterDiameterExtLabel", wxStaticText);
    m_innerExt = XRCCTRL(*this, "InnerDiameterExtLabel", wxStaticText);
    m_topExt = XRCCTRL(*this, "TopDistance1ExtLabel", wxStaticText);
    m_leftExt = XRCCTRL(*this, "LeftDistance1ExtLabel", wxStaticText);
    m_overlapExt = XRCCTRL(*this, "BackgroundOverlapExtLabel", wxStaticText);
    m_widthExt = XRCCTRL(*this, "WidthExtLabel", wxStaticText);
    m_heightExt = XRCCTRL(*this, "HeightExtLabel", wxStaticText);
    m_foldExt = XRCCTRL(*this, "WidthFoldExtLabel", wxStaticText);
    m_hint = XRCCTRL(*this, "HintLabel", wxStaticText);
    m_detail = XRCCTRL(*this, "DetailView", graphics::components::CView);
    if (m_detail != nullptr) m_detail->SetStatusTextPosition(graphics::components::StatusTextTopLeft);
    for (wxTextCtrl* field : {m_outer, m_inner, m_top, m_left, m_widthCtrl, m_overlap, m_heightCtrl, m_fold}) {
        if (field == nullptr) return false;
        field->Bind(wxEVT_TEXT, &CFormatEditorMeasuresPanel::OnMeasuresChange, this);
    }
    // Child focus events travel up from the fields, so one handler on the panel serves them all.
    Bind(wxEVT_CHILD_FOCUS, &CFormatEditorMeasuresPanel::OnFocusChanged, this);
    return true;
}

// Links each dimension type to its field. Other values give null, which GetFocusedDimensionType
// skips.
wxTextCtrl* CFormatEditorMeasuresPanel::GetField(DimensionType type) const {
    switch (type) {
    case DimensionTypeOuterDiameter: return m_outer;
    case DimensionTypeInnerDiameter: return m_inner;
    case DimensionTypeDistanceFromTop: return m_top;
    case DimensionTypeDistanceFromLeft: return m_left;
    case DimensionTypeWidth: return m_widthCtrl;
    case DimensionTypeHeight: return m_heightCtrl;
    case DimensionTypeWidthFold: return m_fold;
    case DimensionTypeBackgroundOverlap: return m_overlap;
    default: return nullptr;
    }
}

// Points the panel at an item and adapts the visible fields. It does not load the values; that is
// left to ReadData. sheetIndex and itemIndex address the item in the format, while itemNumber is
// used for the heading.
void CFormatEditorMeasuresPanel::SetSheet(int sheetIndex, int itemIndex, int itemNumber, ItemType type,
                                          CSheetItemFormat* itemFormat) {
    m_sheet = sheetIndex;
    m_item = itemIndex;
    m_number = itemNumber;
    m_type = type;
    // The names given to ReplaceVar must match the placeholders in the text letter for letter,
    // ITEMIMDEX included, or the placeholder would stay in the heading.
    graphics::CFormatString heading(
        wxutil::_wx("CFormatEditorMeasuresPanel.DefineMeasures",
                    "Define the measures for %ITEMTYPE% #%ITEMIMDEX% on sheet #%SHEETINDEX%"));
    heading.ReplaceVar("ITEMTYPE", ItemTypeToStr(type));
    // Indices count from 0 but the heading from 1, so item number 0 on sheet index 1 reads as #1
    // on sheet #2.
    heading.ReplaceVar("ITEMIMDEX", itemNumber + 1);
    heading.ReplaceVar("SHEETINDEX", sheetIndex + 1);
    if (m_header != nullptr) m_header->SetLabel(heading);
    bool const disc = type == ItemTypeDisc;
    // A disc is measured by its two diameters, the other types by width and height, so the two
    // groups are never shown together.
    for (wxWindow* w : std::vector<wxWindow*>{m_outer, m_inner, m_innerLabel, m_innerExt, m_outerLabel, m_outerExt})
        if (w) w->Show(disc);
    // Three types have a fold in any case; another type shows the field when the given item is
    // folded. A null itemFormat counts as not folded.
    bool const fold = type == ItemTypeDVDCase || type == ItemTypeJewelCaseBack || type == ItemTypeBluRayCase ||
                      (itemFormat != nullptr && itemFormat->IsFolded());
    for (wxWindow* w :
         std::vector<wxWindow*>{m_widthExt, m_widthLabel, m_widthCtrl, m_heightExt, m_heightLabel, m_heightCtrl})
        if (w) w->Show(!disc);
    for (wxWindow* w : std::vector<wxWindow*>{m_foldExt, m_foldLabel, m_fold})
        if (w) w->Show(fold);
    Layout();
}

DimensionType CFormatEditorMeasuresPanel::GetFocusedDimensionType() {
    wxWindow* focused = wxWindow::FindFocus();
    if (focused == nullptr) return DimensionTypeNone;
    // Walks the enum from its first to its last measure, so a new dimension type must lie between
    // these two to be found.
    for (int d = DimensionTypeOuterDiameter; d <= DimensionTypeBackgroundOverlap; ++d) {
        wxWindow* field = GetField(static_cast<DimensionType>(d));
        // The focus may sit on an inner window of a composite control, so a direct child of the
        // field counts as well.
        if (field != nullptr && (focused == field || focused->GetParent() == field))
            return static_cast<DimensionType>(d);
    }
    return DimensionTypeNone;
}

// Copies the stored item into the fields and redraws the preview. Indices beyond the format's
// present sheets or items leave the fields as they are.
void CFormatEditorMeasuresPanel::ReadData(wxWindow* window) {
    CFormatEditorWizard* wizard = dynamic_cast<CFormatEditorWizard*>(window);
    if (wizard == nullptr) wizard = Wizard();
    if (wizard == nullptr || !wizard->GetFormat()) return;
    zuvo::P<CDocumentFormat> format = wizard->GetFormat();
    if (m_sheet >= format->GetSheetCount()) return;
    zuvo::P<CSheetFormat> sheet = format->GetSheet(m_sheet);
    if (m_item >= sheet->GetItemCount()) return;
    zuvo::P<CSheetItemFormat> item = sheet->GetItem(m_item);
    // Setting a text field can send wxEVT_TEXT. Unlocked, the first such event would write the
    // half-filled fields into the view format.
    m_locked = true;
    SetMMValueToTextCtrl(item->GetInnerDiameter(), m_inner, m_innerExt);
    // The width goes into both the outer diameter and the width field; SetSheet decides which of
    // them is visible and later read.
    SetMMValueToTextCtrl(item->GetWidth(), m_outer, m_outerExt);
    SetMMValueToTextCtrl(item->GetWidth(), m_widthCtrl, m_widthExt);
    SetMMValueToTextCtrl(item->GetBackgroundOverlap(), m_overlap, m_overlapExt);
    SetMMValueToTextCtrl(item->GetHeight(), m_heightCtrl, m_heightExt);
    SetMMValueToTextCtrl(item->GetWidthFold(), m_fold, m_foldExt);
    SetMMValueToTextCtrl(item->GetTopDistance(), m_top, m_topExt);
    SetMMValueToTextCtrl(item->GetLeftDistance(), m_left, m_leftExt);
    // This also lifts the lock that LeavePage set, so the handlers work again after the page has
    // been read.
    m_locked = false;
    UpdateViewFormat(DimensionTypeNone);
}

void CFormatEditorMeasuresPanel::WriteData(wxWindow* window) {
    CFormatEditorWizard* wizard = dynamic_cast<CFormatEditorWizard*>(window);
    if (wizard == nullptr) wizard = Wizard();
    if (wizard == nullptr) return;
    WriteDataToFormat(wizard->GetFormat().get());
}

void CFormatEditorMeasuresPanel::WriteDataToFormat(CDocumentFormat* format) {
    if (format == nullptr || m_sheet >= format->GetSheetCount()) return;
    zuvo::P<CSheetFormat> sheet = format->GetSheet(m_sheet);
    if (m_item >= sheet->GetItemCount()) return;
    WriteDataToItemFormat(sheet->GetItem(m_item).get());
}

// Takes the raw field values without checking them, since the preview has to follow unfinished
// input; PageLeaveOk does the checking.
void CFormatEditorMeasuresPanel::WriteDataToItemFormat(CSheetItemFormat* item) {
    item->SetInnerDiameter(Read(m_inner));
    // A visible outer diameter field marks a disc. Its value goes into both width and height,
    // which keeps the item square: 118 gives 118 x 118.
    if (Shown(m_outer)) {
        item->SetWidth(Read(m_outer));
        item->SetHeight(Read(m_outer));
    } else {
        item->SetWidth(Read(m_widthCtrl));
        item->SetHeight(Read(m_heightCtrl));
    }
    // A hidden fold field may still hold a number, so it counts as no fold.
    item->SetWidthFold(Shown(m_fold) ? Read(m_fold) : 0.0);
    item->SetBackgroundOverlap(Read(m_overlap));
    item->SetTopDistance(Read(m_top));
    item->SetLeftDistance(Read(m_left));
}

void CFormatEditorMeasuresPanel::OnMeasuresChange(wxCommandEvent&) {
    if (m_locked) return;
    UpdateViewFormat(GetFocusedDimensionType());
}

// Focus alone changes hint and preview, because the dimension line drawn belongs to the focused
// field.
void CFormatEditorMeasuresPanel::OnFocusChanged(wxChildFocusEvent&) {
    if (m_locked) return;
    UpdateHint();
    UpdateViewFormat(GetFocusedDimensionType());
}

// Carries the fields into the view format and draws twice: the whole sheet with the dimension line
// and any collision outlines, and the detail view with the line alone.
void CFormatEditorMeasuresPanel::UpdateViewFormat(DimensionType focused) {
    CFormatEditorWizard* wizard = Wizard();
    if (wizard == nullptr) return;
    zuvo::P<CDocumentFormat> view = wizard->GetViewFormat();
    WriteDataToFormat(view.get());
    if (m_sheet < view->GetSheetCount() && m_item < view->GetSheet(m_sheet)->GetItemCount()) {
        zuvo::P<CSheetFormat> sheet = view->GetSheet(m_sheet);
        zuvo::P<CSheetItemFormat> item = sheet->GetItem(m_item);
        zuvo::P<graphics::CGraphicDocument> overlay = zuvo::newObj<graphics::CGraphicDocument>();
        // The collision outlines go in first and the dimension is added after them.
        overlay->AddFrom(m_collision.get());
        CreateDimension(focused, sheet.get(), item.get(), overlay.get());
        wizard->UpdateBitmap(m_sheet, m_item, true, nullptr, overlay.get(), !m_collision->IsEmpty());
        if (m_detail != nullptr) {
            zuvo::P<graphics::CGraphicDocument> line = zuvo::newObj<graphics::CGraphicDocument>();
            // Built a second time in a document of its own, so that its bounding rectangle covers
            // the dimension without the collision outlines.
            CreateDimension(focused, sheet.get(), item.get(), line.get());
            wizard->UpdateBitmap(m_sheet, m_item, false, m_detail, line.get(), true);
            // With no dimension to show, the detail view keeps its last section.
            if (!line->IsEmpty()) {
                graphics::SRect r = line->GetBoundingRect();
                // Leaves a margin of 10 on each side: a rectangle of 100 x 40 at (50, 60) becomes
                // 120 x 60 at (40, 50). A flat line thus still gives an area with some height.
                m_detail->SetLookAtRect(graphics::SRect(r.x - 10, r.y - 10, r.width + 20, r.height + 20));
            }
            m_detail->SetShowHint(true);
            m_detail->SetHint(focused != DimensionTypeNone ? DimensionToStr(focused) : wxString());
        }
    }
    // The outlines serve one drawing only, so the next keystroke or change of focus redraws
    // without them.
    m_collision->Clear();
}

// Adds the blue line or lines for one measure, in sheet coordinates: the item's left and top
// distances are added to positions within the item. DimensionTypeNone adds nothing, which callers
// notice by the empty document.
void CFormatEditorMeasuresPanel::CreateDimension(DimensionType type, CSheetFormat*, CSheetItemFormat* item,
                                                 graphics::CGraphicDocument* document) {
    if (item == nullptr || document == nullptr) return;
    double const x = item->GetLeftDistance();
    double const y = item->GetTopDistance();
    double const w = item->GetWidth();
    double const h = item->GetHeight();
    graphics::SPoint const c(x + w / 2, y + h / 2);
    wxPen const pen(wxColour(0, 0, 255), 1, wxPENSTYLE_SOLID);
    auto line = [&](graphics::SPoint a, graphics::SPoint b) {
        zuvo::P<graphics::CGraphicDimension> dimension = zuvo::newObj<graphics::CGraphicDimension>();
        dimension->SetDimension(a, b);
        dimension->SetPen(pen);
        document->Add(dimension.get());
    };
    switch (type) {
    case DimensionTypeOuterDiameter: line({x, c.y}, {x + w, c.y}); break;
    case DimensionTypeInnerDiameter: {
        double const d = item->GetInnerDiameter();
        // Half the diameter to each side of the centre: with the centre at x = 70 and a diameter
        // of 40, the line runs from 50 to 90.
        line({c.x - d / 2, c.y}, {c.x + d / 2, c.y});
        break;
    }
    // The distances run from the sheet's edge at 0 to the item's edge, level with the item's
    // middle.
    case DimensionTypeDistanceFromTop: line({c.x, 0}, {c.x, y}); break;
    case DimensionTypeDistanceFromLeft: line({0, c.y}, {x, c.y}); break;
    // Drawn 5 below the item so that the line does not cover it; the height's line stands 5 to the
    // right in the same way.
    case DimensionTypeWidth: line({x, y + h + 5}, {x + w, y + h + 5}); break;
    case DimensionTypeHeight: line({x + w + 5, y}, {x + w + 5, y + h}); break;
    case DimensionTypeWidthFold:
        // An item can have several folds, and each gets its own line. Fold rectangles are relative
        // to the item, hence the added x.
        for (int i = 0; i < item->GetFoldCount(); ++i) {
            graphics::SRect const f = item->GetFoldRect(i);
            line({x + f.x, y + h + 5}, {x + f.x + f.width, y + h + 5});
        }
        break;
    case DimensionTypeBackgroundOverlap: {
        double const o = item->GetBackgroundOverlap();
        // An overlap of zero or less has no outline to show, so the document stays as it was.
        if (o > 0 && !graphics::IsZero(o, 0.0001)) {
            zuvo::P<graphics::CGraphicDocument> shapes = zuvo::newObj<graphics::CGraphicDocument>();
            item->GetCollision(shapes.get());
            // GetCollision gives shapes relative to the item's own corner; this moves them to its
            // place on the sheet.
            shapes->ApplyMatrix(graphics::Translate(x, y));
            shapes->SetAllPen(pen);
            document->CloneFrom(shapes.get());
        }
        break;
    }
    default: break;
    }
}

wxString CFormatEditorMeasuresPanel::GetDimensionHint(DimensionType type) {
    switch (type) {
    case DimensionTypeOuterDiameter:
        return MeasuresText("OuterDiameter",
                            "The outer diameter is the distance between the outer left and right edges of the disc");
    case DimensionTypeInnerDiameter:
        return MeasuresText("InnerDiameter",
                            "The inner diameter is the size of the hole in the middle of of the printable area.");
    case DimensionTypeDistanceFromTop:
        return MeasuresText("FromTop", "The distance from the top edge of the sheet to the beginning of the item");
    case DimensionTypeDistanceFromLeft:
        return MeasuresText("FromLeft", "The distance from the left edge of the sheet to the beginning of the item");
    case DimensionTypeWidth: return MeasuresText("Width", "The width of the item");
    case DimensionTypeHeight: return MeasuresText("Height", "The height of the item");
    case DimensionTypeWidthFold: return MeasuresText("WidthFold", "The width of the item's fold");
    case DimensionTypeBackgroundOverlap:
        return MeasuresText(
            "BackgroundOverlap",
            "The item will be increased by this size to print over the edges. This ensures that the whole "
            "printable area is filled even if the printer does not print accurately.");
    default: return wxString();
    }
}

// With no measure field focused the hint becomes empty.
void CFormatEditorMeasuresPanel::UpdateHint() {
    if (m_hint == nullptr) return;
    m_hint->SetLabel(GetDimensionHint(GetFocusedDimensionType()));
    // Wrap breaks the present label by inserting line breaks, so it has to follow SetLabel.
    if (m_hint->GetParent() != nullptr) m_hint->Wrap(m_hint->GetParent()->GetClientSize().GetWidth());
}

void CFormatEditorMeasuresPanel::UpdateControls() {
}

// Sets the focus to the first useful field: the outer diameter for a disc, the top distance
// otherwise. The hint depends on the focus and is therefore updated last.
void CFormatEditorMeasuresPanel::EnterPage() {
    if (Shown(m_outer))
        m_outer->SetFocus();
    else if (m_top != nullptr)
        m_top->SetFocus();
    UpdateHint();
}

// Keeps late text and focus events from redrawing the preview for a page that is being left; the
// next ReadData unlocks.
void CFormatEditorMeasuresPanel::LeavePage() {
    m_locked = true;
}

wxString CFormatEditorMeasuresPanel::GetTopicId() {
    return sTopic_FormatEditorMeasures;
}

// Checks the entered values before the page is left forwards. It works from the fields and not
// from the stored item, gathers all faults into one message, and then tests for overlap with
// earlier items. Going back, or an item that no longer exists, passes unchecked.
bool CFormatEditorMeasuresPanel::PageLeaveOk(CProject*, int from, int to) {
    // Outlines from an earlier attempt must not appear in this one.
    m_collision->Clear();
    graphics::CUpdateBracket update(*m_collision);
    if (to <= from) return true;
    CFormatEditorWizard* wizard = Wizard();
    if (wizard == nullptr || !wizard->GetFormat()) return true;
    zuvo::P<CDocumentFormat> format = wizard->GetFormat();
    if (m_sheet >= format->GetSheetCount()) return true;
    zuvo::P<CSheetFormat> sheet = format->GetSheet(m_sheet);
    if (m_item >= sheet->GetItemCount()) return true;
    zuvo::P<CSheetItemFormat> stored = sheet->GetItem(m_item);

    double sheetWidth = sheet->GetWidth();
    double sheetHeight = sheet->GetHeight();
    // With orientation 2 the stored measures change places, so a sheet of 210 x 297 is checked as
    // 297 x 210.
    if (sheet->GetOrientation() == 2) std::swap(sheetWidth, sheetHeight);
    graphics::SRect const paper(0, 0, sheetWidth, sheetHeight);

    double const inner = Read(m_inner);
    double const outer = Read(m_outer);
    double width = Read(m_widthCtrl);
    double height = Read(m_heightCtrl);
    // The fold count times this value must stay below the item's width: two folds of 10 need more
    // than 20. A hidden field gives 0 and adds nothing to that product.
    double const fold = Shown(m_fold) ? Read(m_fold) : 0.0;
    double const o = Read(m_overlap);
    double const top = Read(m_top);
    double const left = Read(m_left);
    bool const disc = Shown(m_outer);
    // The rectangle checks below then serve discs and other items alike.
    if (disc) width = height = outer;
    graphics::SRect const r(left, top, width, height);
    // The overlap extends the item on all four sides: a 120 wide item at left 10 with an overlap
    // of 3 starts at 7 and is 126 wide.
    graphics::SRect const b(left - o, top - o, width + 2 * o, height + 2 * o);
    // Values up to 0.0001 count as zero here, so a tiny remainder is not accepted as a size.
    auto zeroOrLess = [](double v) { return v < 0 || graphics::IsZero(v, 0.0001); };

    std::vector<wxString> faults;
    if (disc) {
        if (zeroOrLess(outer)) faults.push_back(MeasuresText("OuterDiameterInvalid", "The outer diameter is invalid"));
        // The hole may take up to 80 percent of the outer diameter: for 120 the limit is 96. An
        // inner diameter of 121 breaks this rule and the next, and lists both messages.
        if (zeroOrLess(inner) || inner > 0.8 * outer)
            faults.push_back(MeasuresText("InnerDiameterInvalid", "The inner diameter is invalid"));
        if (inner > outer)
            faults.push_back(MeasuresText("InnerDiameterLargerOuterDiameter",
                                          "The inner diameter is invalid (larger than outer diameter)"));
    } else {
        if (zeroOrLess(width)) faults.push_back(MeasuresText("WidthIsInvalid", "The item width is invalid"));
        if (zeroOrLess(height)) faults.push_back(MeasuresText("HeightIsInvalid", "The item height is invalid"));
    }
    // For a positive size, testing the top left and bottom right corners covers the whole
    // rectangle, and each corner has its own message.
    if (!paper.Contains(r.x, r.y))
        faults.push_back(MeasuresText("ItemOutsideSheet", "The item lies outside the sheet"));
    if (!paper.Contains(r.x + r.width, r.y + r.height))
        faults.push_back(MeasuresText("ItemTooLarge", "The item size is too large for the sheet"));
    // A negative fold is refused like a negative overlap.
    if (stored->GetFoldCount() * fold >= width || (fold < 0 && !graphics::IsZero(fold, 0.0001)))
        faults.push_back(MeasuresText("WidthFoldInvalid", "The fold width is invalid"));
    if (o < 0 && !graphics::IsZero(o, 0.0001))
        faults.push_back(MeasuresText("BackgroundOverlapInvalid", "The background overlap is invalid"));
    // Without an overlap the outer rectangle equals the item's own, and testing it would report
    // the same fault twice.
    if (o > 0 && !graphics::IsZero(o, 0.0001)) {
        if (!paper.Contains(b.x, b.y))
            faults.push_back(MeasuresText("ItemBGOutsideSheet",
                                          "The item including background overlap lies (parially) outside the sheet"));
        if (!paper.Contains(b.x + b.width, b.y + b.height))
            faults.push_back(MeasuresText("ItemBGTooLarge",
                                          "The item size including background overlap is too large for the sheet"));
    }

    if (!faults.empty()) {
        wxString joined;
        // Each fault starts with a line break, so the list begins on a line of its own below the
        // introduction.
        for (wxString const& fault : faults) joined << "\n" << fault;
        graphics::CFormatString summary(
            MeasuresText("ErrorsFound", "The following errors were found:\n%ERRORS%\n\nPlease check your inputs."));
        summary.ReplaceVar("ERRORS", joined);
        wxMessageBox(summary, wxutil::_wx("slv.CStandAloneWizard.Information", "Information"), wxOK | wxCENTRE,
                     nullptr);
        return false;
    }

    // The item is compared with those before it on the sheet, and the first has none.
    if (m_item == 0) return true;
    // The fields go into a copy, so the wizard's format stays unchanged whatever the user answers.
    zuvo::P<CSheetItemFormat> copy = CSheetItemFormat::NewInstance(stored->GetType());
    copy->Assign(stored.get());
    WriteDataToItemFormat(copy.get());
    zuvo::P<graphics::CGraphicDocument> mine = zuvo::newObj<graphics::CGraphicDocument>();
    copy->GetCollision(mine.get());
    // Collision shapes start at the item's own corner, so both items must be moved to their sheet
    // positions before they can be compared.
    mine->ApplyMatrix(graphics::Translate(left, top));

    bool answer = true;
    for (int i = 0; i < m_item; ++i) {
        zuvo::P<CSheetItemFormat> other = sheet->GetItem(i);
        zuvo::P<graphics::CGraphicDocument> theirs = zuvo::newObj<graphics::CGraphicDocument>();
        other->GetCollision(theirs.get());
        theirs->ApplyMatrix(graphics::Translate(other->GetLeftDistance(), other->GetTopDistance()));
        if (!theirs->CollidesWith(mine.get())) continue;
        // Both outlines turn red and are drawn before the question opens, so the user sees the
        // overlap behind it. UpdateViewFormat then empties m_collision, and a further colliding
        // pair is drawn by itself.
        m_collision->AddFrom(theirs.get());
        m_collision->AddFrom(mine.get());
        m_collision->SetAllPen(wxPen(*wxRED, 2, wxPENSTYLE_SOLID));
        UpdateViewFormat(GetFocusedDimensionType());
        wxMessageDialog question(
            graphics::FindTopLevelWindow(this),
            MeasuresText("Collision.Text", "There is an overlap between these items. Continue anyway?"),
            MeasuresText("Collision.Title", "Collision"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
        // An overlap is a warning, not an error: Yes lets the page go, while No, the default
        // button, asks to stay.
        answer = question.ShowModal() == wxID_YES;
    }
    return answer;
}

} // namespace slv
