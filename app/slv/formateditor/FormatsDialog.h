// The paper formats of one target: a sorted list with a preview; add, copy,
// edit (in the format editor) and delete, each saved at once. Upkeep
// operations (label-sheet and tray imports, disc correction, default and
// standard toggles) are members reached by no control.
#ifndef SLV_FORMATEDITOR_FORMATSDIALOG_H
#define SLV_FORMATEDITOR_FORMATSDIALOG_H

#include <functional>

#include <wx/dialog.h>

#include "slv/Enumerations.h"

class wxFileName;
class wxImageList;
class wxListCtrl;
class wxListEvent;
class wxXmlDocument;
class wxXmlNode;

namespace graphics::components {
class CView;
} // namespace graphics::components

namespace slv {

class CDocumentFormat;
class CFormatsManager;
class CFormatEditorWizard;
class CWizard;

// Sort callback of the list: the rows' item data are database indexes.
int wxCALLBACK ListCompareFunc(wxIntPtr item1, wxIntPtr item2, wxIntPtr data);

class CFormatsDialog : public wxDialog {
public:
    // Runs the editor on a format as new (true) or existing; true when it was
    // finished. Tests replace it; by default the format editor runs modally.
    using EditorRunner = std::function<bool(CFormatEditorWizard& editor, bool insert, CDocumentFormat* format)>;

    CFormatsDialog(CWizard* wizard, TargetType target, wxWindow* parent);
    ~CFormatsDialog() override;

    bool DoModal(CDocumentFormat* current);
    // DoModal without the modal loop: fill, select, preview.
    void Prepare(CDocumentFormat* current);
    void FillFormatsListCtrl(CDocumentFormat* select);
    void UpdateView();
    void UpdateControls();
    void EditFormat();

    void OnAddButtonClick(wxCommandEvent& event);
    void OnImportButtonClick(wxCommandEvent& event);
    void OnDefaultButtonClick(wxCommandEvent& event);
    void OnStandardButtonClick(wxCommandEvent& event);
    void OnHelpButtonClick(wxCommandEvent& event);
    void OnEditButtonClick(wxCommandEvent& event);
    void OnDeleteButtonClick(wxCommandEvent& event);
    void OnCopyButtonClick(wxCommandEvent& event);
    void OnFormatsListctrlItemSelected(wxListEvent& event);
    void OnFormatsListctrlItemActivated(wxListEvent& event);

    void ImportZweckform(wxFileName const& file);
    // The line document of a label-sheet layout file: "import" with one
    // "Line" per line and its fields as "col1", "col2", ...; false when the
    // file cannot be read.
    static bool ReadZweckformLines(wxFileName const& file, wxXmlDocument& document);
    void ImportZweckformFromXml(wxXmlDocument& document, wxXmlNode* root);
    void ImportCDPrinter(wxFileName const& file);
    void CorrCDPrinters();

    void SetEditorRunner(EditorRunner runner) { m_runner = std::move(runner); }
    wxListCtrl* GetList() const { return m_list; }
    graphics::components::CView* GetView() const { return m_view; }
    wxWindow* GetAddButton() const { return m_add; }
    wxWindow* GetEditButton() const { return m_edit; }
    wxWindow* GetDeleteButton() const { return m_delete; }
    wxWindow* GetCopyButton() const { return m_copy; }

private:
    // The format of the selected row; null without one.
    CDocumentFormat* SelectedFormat() const;
    bool RunEditor(bool insert, CDocumentFormat* format);
    // Saves the database; a failure is logged and shown, and false returned.
    bool SaveFormats();

    wxListCtrl* m_list;
    wxWindow* m_add;
    wxWindow* m_edit;
    wxWindow* m_delete;
    wxWindow* m_copy;
    CFormatsManager* m_formats;
    graphics::components::CView* m_view;
    CWizard* m_wizard;
    TargetType m_target;
    wxImageList* m_images;
    bool m_refilling;
    EditorRunner m_runner;
};

} // namespace slv

#endif
