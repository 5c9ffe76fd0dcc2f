// The format editor: a dialog wizard that defines a paper or label-sheet
// format page by page (sheet, items per sheet, measures per item, summary)
// beside a live preview of a working copy of the format.
#ifndef SLV_FORMATEDITOR_FORMATEDITORWIZARD_H
#define SLV_FORMATEDITOR_FORMATEDITORWIZARD_H

#include <vector>

#include "slv/Enumerations.h"
#include "slv/format/DocumentFormat.h"
#include "slv/wizard/WizardDialog.h"

namespace graphics {
class CGraphicDocument;
namespace components {
class CView;
} // namespace components
} // namespace graphics

namespace slv {

class CFormatEditorSheetPanel;
class CFormatEditorItemsPanel;
class CFormatEditorMeasuresPanel;
class CFormatEditorFinishedPanel;

// The text formatted printf-style with one integer, when it holds exactly one
// integer conversion ("%d", "%i", "%u" with flags and width) and no other
// ("%%" allowed); otherwise the fallback formatted so. The fallback must be a
// valid format.
wxString FormatWithOneInt(wxString const& text, wxString const& fallback, int value);

// Window ids that tell the kind of a page.
enum FormatEditorPageId : int {
    FormatEditorSheetPageId = 10001,
    FormatEditorItemsPageId = 10002,
    FormatEditorMeasuresPageId = 10003,
    FormatEditorFinishedPageId = 10004
};

class CFormatEditorWizard : public CWizardDialog {
public:
    CFormatEditorWizard(CWizard* wizard, TargetType target);
    ~CFormatEditorWizard() override;

    // Edits the format in place; true when finished on the last page.
    bool DoModal(bool insert, CDocumentFormat* format);
    // What DoModal does before its modal loop (format, view copy, insert
    // flag, sequence); the first page is not yet shown.
    void Prepare(bool insert, CDocumentFormat* format);

    zuvo::P<CDocumentFormat> GetFormat() const { return m_format; }
    zuvo::P<CDocumentFormat> GetViewFormat() const { return m_viewFormat; }
    TargetType GetTargetType() const { return m_target; }

    void UpdateWizardPages();
    void UpdateBitmap(int sheet, int item, bool status, graphics::components::CView* view,
                      graphics::CGraphicDocument* overlay, bool blink);

    void CreateControls() override;
    void UpdateControls() override;
    void CreateBitmap(wxBoxSizer* row) override;
    void EnterPage(int index) override;

    CFormatEditorItemsPanel* AddItemsPage(int sheet);
    CFormatEditorMeasuresPanel* AddMeasuresPage();

    graphics::components::CView* GetPreview() const { return m_preview; }
    CFormatEditorSheetPanel* GetSheetPage() const { return m_sheetPage; }
    CFormatEditorFinishedPanel* GetFinishedPage() const { return m_finishedPage; }
    std::vector<CFormatEditorItemsPanel*> const& GetItemsPages() const { return m_itemsPages; }
    std::vector<CFormatEditorMeasuresPanel*> const& GetMeasuresPages() const { return m_measuresPages; }

private:
    TargetType m_target;
    std::vector<CFormatEditorItemsPanel*> m_itemsPages;
    std::vector<CFormatEditorMeasuresPanel*> m_measuresPages;
    CFormatEditorSheetPanel* m_sheetPage;
    CFormatEditorFinishedPanel* m_finishedPage;
    zuvo::P<CDocumentFormat> m_format;
    zuvo::P<CDocumentFormat> m_viewFormat;
    graphics::components::CView* m_preview;
};

} // namespace slv

#endif
