// The pages of the format editor: sheet (paper, media, sheet count, name),
// items of one sheet, measures of one item (with the checks before moving
// on) and the summary. Each is loaded from its resource by Load, with the
// format editor as parent and owner.
#ifndef SLV_FORMATEDITOR_FORMATEDITORPAGES_H
#define SLV_FORMATEDITOR_FORMATEDITORPAGES_H

#include <wx/clntdata.h>
#include <wx/gdicmn.h>

#include "slv/Enumerations.h"
#include "slv/wizard/WizardPage.h"

class wxCheckBox;
class wxChildFocusEvent;
class wxComboBox;
class wxRadioButton;
class wxRichTextCtrl;
class wxSpinCtrl;
class wxSpinEvent;
class wxStaticBitmap;
class wxStaticText;
class wxTextCtrl;

namespace graphics {
class CGraphicDocument;
namespace components {
class CView;
} // namespace components
} // namespace graphics

namespace slv {

class CDocumentFormat;
class CFormatEditorWizard;
class CSheetFormat;
class CSheetItemFormat;

class CFormatEditorSheetPanel : public CWizardPage {
public:
    // One entry of the paper list; sizes in whole millimetres, 0 for custom.
    class CPaperClientData : public wxClientData {
    public:
        CPaperClientData(wxPaperSize id, wxString const& name, int width, int height)
            : m_id(id),
              m_name(name),
              m_width(width),
              m_height(height) {}
        // wxPAPER_NONE marks the custom entry. The panel tests this id, not the sizes, to decide
        // whether the size fields can be edited.
        wxPaperSize m_id;
        wxString m_name;
        int m_width;
        int m_height;
    };

    // Only stores the target and sets the control pointers to null. The target later decides which
    // media types Load puts in the list.
    explicit CFormatEditorSheetPanel(TargetType target);
    // Must return true before any other method touches the controls, because they are null until
    // then. False means that the resource or a required control was not found.
    bool Load(wxWindow* parent);

    void SetInsert(bool insert) { m_insert = insert; }
    bool GetInsert() const { return m_insert; }

    bool PageLeaveOk(CProject* project, int from, int to) override;
    void ReadData(wxWindow* window) override;
    void WriteData(wxWindow* window) override;
    void UpdateControls() override;
    void EnterPage() override;
    wxString GetTopicId() override;
    // Shows the current entries in the preview by writing them to the wizard's view format. The
    // edited format itself changes only in WriteData.
    void UpdateViewFormat();

    void OnPaperFormatComboBoxChange(wxCommandEvent& event);
    void OnMediaFormatComboBoxChange(wxCommandEvent& event);
    void OnPaperWidthHeightChange(wxCommandEvent& event);

    void FillPapers();
    // Hands data over to the combo box, which deletes it together with its entry. The caller must
    // pass a heap object and must not delete it.
    void AddPaperFormat(CPaperClientData* data);

    // Null when no entry is selected.
    CPaperClientData* GetSelectedPaper() const;
    // Returns the list index of the first entry with this id, or wxNOT_FOUND.
    int GetPaperEntry(wxPaperSize id) const;

private:
    CFormatEditorWizard* Wizard() const;

    TargetType m_target;
    // True while ReadData fills the controls. Change events raised in that time must not write
    // half-filled values to the preview.
    bool m_reading;
    bool m_insert;
    wxComboBox* m_paper;
    wxComboBox* m_media;
    wxTextCtrl* m_width;
    wxTextCtrl* m_height;
    wxStaticText* m_widthExt;
    wxStaticText* m_heightExt;
    wxRadioButton* m_portrait;
    wxRadioButton* m_landscape;
    wxRadioButton* m_onePage;
    wxRadioButton* m_twoPages;
    wxTextCtrl* m_name;
};

class CFormatEditorItemsPanel : public CWizardPage {
public:
    // Size of the control arrays below, which are indexed by item type, so valid types run from 0
    // to 6. CFormatEditorWizard::UpdateWizardPages counts items in an array of the same size with
    // its own literal 7, so the two have to change together.
    static int const kTypes = 7;

    explicit CFormatEditorItemsPanel(TargetType target);
    bool Load(wxWindow* parent);

    // The index is zero-based. The wizard creates one of these pages per sheet and sets the index
    // once, right after loading; the header label shows the index plus one.
    void SetSheet(int sheet) { m_sheet = sheet; }
    int GetSheetIndex() const { return m_sheet; }

    bool PageLeaveOk(CProject* project, int from, int to) override;
    void ReadData(wxWindow* window) override;
    void WriteData(wxWindow* window) override;
    void UpdateControls() override;
    wxString GetTopicId() override;
    void UpdateViewFormat();
    void WriteDataToFormat(CDocumentFormat* format);

    void OnItemCheckBoxChanged(wxCommandEvent& event);
    void OnItemFoldedChanged(wxCommandEvent& event);
    void OnItemSpinCtrlChanged(wxSpinEvent& event);

    // Like the two getters below, this indexes the array without a range check, so the caller must
    // keep type between 0 and kTypes - 1.
    wxCheckBox* GetCheckBox(int type) const { return m_check[type]; }
    wxSpinCtrl* GetCount(int type) const { return m_count[type]; }
    wxCheckBox* GetFoldedCheckBox(int type) const { return m_folded[type]; }

private:
    CFormatEditorWizard* Wizard() const;
    bool IsOffered(int type) const;

    wxCheckBox* m_check[kTypes];
    wxSpinCtrl* m_count[kTypes];
    wxStaticText* m_label[kTypes];
    wxStaticBitmap* m_image[kTypes];
    wxCheckBox* m_folded[kTypes];
    TargetType m_target;
    int m_sheet;
    bool m_loading;
};

// Edits the measures of a single item. The wizard keeps these pages in a pool and hands them out
// again whenever the page list is rebuilt, so a page is not tied to one item for good: what it
// stands for is whatever the last SetSheet call said.
class CFormatEditorMeasuresPanel : public CWizardPage {
public:
    CFormatEditorMeasuresPanel();
    ~CFormatEditorMeasuresPanel() override;
    bool Load(wxWindow* parent);

    // Called by the wizard on each rebuild of the page list. Both indices are zero-based.
    // itemNumber counts items of the same type through the whole format, not per sheet: with two
    // items of one type on the first sheet, the next one of that type on the second sheet gets
    // number 2.
    void SetSheet(int sheetIndex, int itemIndex, int itemNumber, ItemType type, CSheetItemFormat* itemFormat);
    ItemType GetType() const { return m_type; }
    int GetItem() const { return m_item; }
    int GetSheetIndex() const { return m_sheet; }
    // Zero-based number among the items of the same type, which differs from GetItem, the position
    // within the sheet.
    int GetItemNumber() const { return m_number; }

    DimensionType GetFocusedDimensionType();
    bool PageLeaveOk(CProject* project, int from, int to) override;
    void ReadData(wxWindow* window) override;
    void WriteData(wxWindow* window) override;
    void UpdateControls() override;
    void EnterPage() override;
    void LeavePage() override;
    wxString GetTopicId() override;

    void WriteDataToFormat(CDocumentFormat* format);
    void WriteDataToItemFormat(CSheetItemFormat* itemFormat);
    void UpdateViewFormat(DimensionType focused);
    void CreateDimension(DimensionType type, CSheetFormat* sheet, CSheetItemFormat* item,
                         graphics::CGraphicDocument* document);
    wxString GetDimensionHint(DimensionType type);
    void UpdateHint();

    void OnMeasuresChange(wxCommandEvent& event);
    void OnFocusChanged(wxChildFocusEvent& event);

    // The field of a measure (1 to 8); null for any other.
    wxTextCtrl* GetField(DimensionType type) const;
    graphics::components::CView* GetDetailView() const { return m_detail; }
    wxStaticText* GetHeader() const { return m_header; }
    wxStaticText* GetHintLabel2() const { return m_hint; }

private:
    CFormatEditorWizard* Wizard() const;

    wxStaticText* m_header;
    wxTextCtrl* m_outer;
    wxTextCtrl* m_inner;
    wxTextCtrl* m_top;
    wxTextCtrl* m_left;
    wxTextCtrl* m_widthCtrl;
    wxTextCtrl* m_overlap;
    wxTextCtrl* m_heightCtrl;
    wxTextCtrl* m_fold;
    wxStaticText* m_innerLabel;
    wxStaticText* m_outerLabel;
    wxStaticText* m_widthLabel;
    wxStaticText* m_heightLabel;
    wxStaticText* m_foldLabel;
    wxStaticText* m_outerExt;
    wxStaticText* m_innerExt;
    wxStaticText* m_topExt;
    wxStaticText* m_leftExt;
    wxStaticText* m_overlapExt;
    wxStaticText* m_widthExt;
    wxStaticText* m_heightExt;
    wxStaticText* m_foldExt;
    wxStaticText* m_hint;
    graphics::components::CView* m_detail;
    zuvo::P<graphics::CGraphicDocument> m_collision;
    int m_item;
    int m_sheet;
    int m_number;
    ItemType m_type;
    bool m_locked;
};

// Last page of the wizard, created once and added after the pages of all sheets. It overrides
// neither PageLeaveOk nor WriteData, so the base class answers for both.
class CFormatEditorFinishedPanel : public CWizardPage {
public:
    CFormatEditorFinishedPanel();
    bool Load(wxWindow* parent);

    void ReadData(wxWindow* window) override;
    void EnterPage() override;
    void LeavePage() override;
    wxString GetTopicId() override;
    void UpdateViewFormat();

    void AddInfo(wxString const& label, wxString const& value);
    void AddBulletInfo(wxString const& label, wxString const& value);
    void AddLargeHead(wxString const& text);
    void AddSmallHead(wxString const& text);
    void AddSeparator();
    void AddSpace();

    wxRichTextCtrl* GetRichText() const { return m_text; }

private:
    wxRichTextCtrl* m_text;
};

} // namespace slv

#endif
