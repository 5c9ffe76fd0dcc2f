/*
 * Shows the paper formats usable for one target in a list sorted by name, with a preview of the
 * selected one. Each row carries the index of its format in the formats manager, and that index is
 * the one link from a selection back to a format. Adding or deleting a format can shift those
 * indexes, so the handlers refill the list after each change. Add, copy and edit hand the editor a
 * format object that is not the stored one; the database is touched and saved after the editor
 * reports success. While the list is refilled, a flag mutes selection events, and buttons and
 * preview are brought up to date once at the end.
 */
#include "slv/formateditor/FormatsDialog.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/xrc/xmlres.h>

#include "graphics/components/GuiUtil.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/text/FormatString.h"
#include "graphics/view/View.h"
#include "slv/App.h"
#include "slv/SkinManager.h"
#include "slv/ValueTexts.h"
#include "slv/format/FormatsManager.h"
#include "slv/formateditor/FormatEditorWizard.h"
#include "slv/wizard/Wizard.h"
#include "wxutil/WXString.h"
#include "zuvo/core/String.h"
#include <string>
#include "zuvo/core/Exception.h"

namespace slv {

namespace {

// Prefixes the suffix to form the lookup key, so "Name" becomes "slv.CFormatsDialog.Name", and
// passes the English text along with it.
wxString FormatsText(char const* suffix, char const* text) {
    std::string key = std::string("slv.CFormatsDialog.") + suffix;
    return wxutil::_wx(zuvo::String(&key[0]), text);
}

} // namespace

// The callback is a plain function without access to the dialog, so it fetches the manager itself.
// The order is by display name, ignoring case. An index outside the database counts as equal,
// which keeps GetItem within its range.
int wxCALLBACK ListCompareFunc(wxIntPtr item1, wxIntPtr item2, wxIntPtr) {
    CFormatsManager* formats = CFormatsManager::Get();
    int const count = formats->GetCount();
    if (item1 < 0 || item1 >= count || item2 < 0 || item2 >= count) return 0;
    return formats->GetItem(static_cast<int>(item1))
        ->GetDisplayName()
        .CmpNoCase(formats->GetItem(static_cast<int>(item2))->GetDisplayName());
}

CFormatsDialog::CFormatsDialog(CWizard* wizard, TargetType target, wxWindow* parent)
    : m_list(nullptr),
      m_add(nullptr),
      m_edit(nullptr),
      m_delete(nullptr),
      m_copy(nullptr),
      m_formats(nullptr),
      m_view(nullptr),
      m_wizard(wizard),
      m_target(target),
      m_images(nullptr),
      m_refilling(false) {
    // The resource fills in this already constructed dialog and creates its child windows, so
    // every FindWindow below has to come after it.
    wxXmlResource::Get()->LoadDialog(this, parent, "slv.FormatsDialog");
    // These three buttons are hidden when present, yet their handlers are still bound further
    // down.
    for (char const* name : {"ImportButton", "DefaultButton", "StandardButton"})
        if (wxWindow* button = FindWindow(XRCID(name))) button->Show(false);
    graphics::CFormatString title(FormatsText("AvailableFormats", "Available paper formats [%FORMATS%]"));
    title.ReplaceVar("FORMATS", TargetTypeToStr(target));
    SetTitle(title);

    m_list = wxDynamicCast(FindWindow(XRCID("FormatsListctrl")), wxListCtrl);
    // List and view stay null when the resource has no matching control, which is why the other
    // methods test both before use.
    m_view = dynamic_cast<graphics::components::CView*>(FindWindow(XRCID("View")));
    if (m_view != nullptr) {
        m_view->SetStatusTextPosition(graphics::components::StatusTextTopLeft);
        m_view->SetViewWithOverlays(false);
    }
    m_images = new wxImageList(16, 16, true);
    // The order fixes the image indexes: 0 for writable, 1 for read-only. FillFormatsListCtrl
    // relies on index 1.
    for (char const* name : {"16x16_NotReadonly.png", "16x16_Readonly.png"}) {
        wxBitmap* bitmap = CSkinManager::Get()->GetBitmap(name, true);
        if (bitmap != nullptr && bitmap->IsOk()) {
            wxImage image = bitmap->ConvertToImage();
            // An image list holds pictures of a single size, so a bitmap of other dimensions is
            // scaled to 16 by 16 first.
            if (image.GetWidth() != 16 || image.GetHeight() != 16) image.Rescale(16, 16);
            m_images->Add(wxBitmap(image));
        } else {
            // A missing bitmap still takes up its slot; otherwise the read-only picture could
            // slide from index 1 to 0.
            m_images->Add(wxBitmap(16, 16));
        }
    }
    if (m_list != nullptr) {
        // SetImageList leaves ownership with the dialog, so the destructor has to delete the
        // images.
        m_list->SetImageList(m_images, wxIMAGE_LIST_SMALL);
        m_list->InsertColumn(0, FormatsText("Name", "Name"), wxLIST_FORMAT_LEFT, 300);
        m_list->InsertColumn(1, FormatsText("Papersize", "Paper size"), wxLIST_FORMAT_LEFT, 150);
        m_list->Bind(wxEVT_LIST_ITEM_SELECTED, &CFormatsDialog::OnFormatsListctrlItemSelected, this);
        // Deselection goes to the same handler as selection, so the buttons and the preview also
        // react when no row is left selected.
        m_list->Bind(wxEVT_LIST_ITEM_DESELECTED, &CFormatsDialog::OnFormatsListctrlItemSelected, this);
        m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &CFormatsDialog::OnFormatsListctrlItemActivated, this);
    }
    m_add = FindWindow(XRCID("AddButton"));
    m_edit = FindWindow(XRCID("EditButton"));
    m_delete = FindWindow(XRCID("DeleteButton"));
    m_copy = FindWindow(XRCID("CopyButton"));

    // Each id is bound twice because a button click arrives as a button event, while an
    // accelerator key arrives as a menu event with the same id. Without the second binding the
    // Insert, Delete and F1 keys below would not reach these handlers.
    auto bind = [this](char const* name, void (CFormatsDialog::*handler)(wxCommandEvent&)) {
        int const id = XRCID(name);
        Bind(wxEVT_BUTTON, handler, this, id);
        Bind(wxEVT_MENU, handler, this, id);
    };
    bind("AddButton", &CFormatsDialog::OnAddButtonClick);
    bind("ImportButton", &CFormatsDialog::OnImportButtonClick);
    bind("DefaultButton", &CFormatsDialog::OnDefaultButtonClick);
    bind("StandardButton", &CFormatsDialog::OnStandardButtonClick);
    bind("HelpButton", &CFormatsDialog::OnHelpButtonClick);
    bind("EditButton", &CFormatsDialog::OnEditButtonClick);
    bind("DeleteButton", &CFormatsDialog::OnDeleteButtonClick);
    bind("CopyButton", &CFormatsDialog::OnCopyButtonClick);

    wxAcceleratorEntry entries[3];
    entries[0].Set(wxACCEL_NORMAL, WXK_INSERT, XRCID("AddButton"));
    entries[1].Set(wxACCEL_NORMAL, WXK_DELETE, XRCID("DeleteButton"));
    entries[2].Set(wxACCEL_NORMAL, WXK_F1, XRCID("HelpButton"));
    SetAcceleratorTable(wxAcceleratorTable(3, entries));

    m_formats = CFormatsManager::Get();
    if (m_list != nullptr) m_list->SetFocus();
    // The default runner opens the editor modally; SetEditorRunner can replace it before a handler
    // calls RunEditor.
    m_runner = [](CFormatEditorWizard& editor, bool insert, CDocumentFormat* format) {
        return editor.DoModal(insert, format);
    };
}

CFormatsDialog::~CFormatsDialog() {
    // The list control is a child window and is destroyed later, by the base class. It must let go
    // of the images before they are deleted here, or it would keep a dangling pointer.
    if (m_list != nullptr) m_list->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
    delete m_images;
}

// Filling the list already selects the row matching the current format. The first row is chosen
// only when there is no current format or it is empty; a current format that the filter leaves out
// results in no selection.
void CFormatsDialog::Prepare(CDocumentFormat* current) {
    FillFormatsListCtrl(current);
    if (m_list != nullptr && m_list->GetItemCount() > 0 && (current == nullptr || current->IsEmpty()))
        SetItemSelected(0, m_list, true);
    UpdateControls();
    UpdateView();
}

bool CFormatsDialog::DoModal(CDocumentFormat* current) {
    Prepare(current);
    Centre(wxBOTH);
    return ShowModal() == wxID_OK;
}

void CFormatsDialog::FillFormatsListCtrl(CDocumentFormat* select) {
    if (m_list == nullptr) return;
    // Clearing the rows and selecting one both raise list events. The flag makes the selection
    // handler ignore them while the rows are incomplete.
    m_refilling = true;
    m_list->DeleteAllItems();
    m_list->Freeze();
    // The format is remembered rather than its row number, because sorting moves the rows after
    // they are inserted.
    CDocumentFormat* remembered = nullptr;
    // Without a wizard the capability counts as absent, and formats of that media type are left
    // out.
    bool const lightScribe = m_wizard != nullptr && m_wizard->HasCaps(0x100000);
    for (int i = 0; i < m_formats->GetCount(); ++i) {
        zuvo::P<CDocumentFormat> f = m_formats->GetItem(i);
        if (!f->IsUseableForTarget(m_target) || f->IsTemporary()) continue;
        if (!lightScribe && f->GetMediaType() == MediaTypeLightScribe) continue;
        long const row = m_list->InsertItem(m_list->GetItemCount(), f->GetDisplayName());
        // The stored index counts skipped formats too. If format 0 is filtered out and format 1 is
        // shown, row 0 holds 1, so a row number must never be used as a database index.
        m_list->SetItemData(row, i);
        m_list->SetItem(row, 1, f->GetSheetInfoText());
        // Image -1 means no picture, so only read-only formats are marked.
        m_list->SetItemImage(row, f->IsReadonly() ? 1 : -1);
        // The match is by id, so a caller may pass a copy of a stored format. If several formats
        // share the id, the last one listed is selected.
        if (select != nullptr && f->GetId() == select->GetId()) remembered = f.get();
    }
    m_list->Thaw();
    m_list->Refresh();
    m_list->SortItems(ListCompareFunc, 0);
    if (remembered != nullptr) {
        for (int row = 0; row < m_list->GetItemCount(); ++row) {
            int const index = static_cast<int>(m_list->GetItemData(row));
            if (m_formats->GetItem(index).get() == remembered) {
                SetItemSelected(row, m_list, true);
                break;
            }
        }
    }
    // The flag is cleared before the updates, which stand in for the events muted above.
    m_refilling = false;
    UpdateControls();
    // The preview follows the selection after every refill.
    UpdateView();
}

// Goes from the selected row through its item data to the manager. The result is a plain pointer,
// so handlers that open a dialog or change the database keep it in a zuvo::P. An index beyond the
// current count gives null.
CDocumentFormat* CFormatsDialog::SelectedFormat() const {
    if (m_list == nullptr) return nullptr;
    long const row = GetListSelection(m_list);
    if (row < 0) return nullptr;
    int const index = static_cast<int>(m_list->GetItemData(row));
    if (index < 0 || index >= m_formats->GetCount()) return nullptr;
    return m_formats->GetItem(index).get();
}

void CFormatsDialog::UpdateControls() {
    bool const selected = m_list != nullptr && GetListSelection(m_list) >= 0;
    for (wxWindow* button : {m_edit, m_delete, m_copy})
        if (button != nullptr) button->Enable(selected);
}

void CFormatsDialog::UpdateView() {
    if (m_view == nullptr) return;
    CDocumentFormat* f = SelectedFormat();
    wxString const none = FormatsText("NoPreviewAvailable", "<No preview available>");
    // With nothing selected, the previous document and hint are removed, so the preview does not
    // go on showing a format that is no longer chosen.
    if (f == nullptr) {
        m_view->SetStatusText(none);
        m_view->SetShowHint(false);
        m_view->SetGraphicDocument(nullptr);
        m_view->SetStatusTextPosition(graphics::components::StatusTextCenter);
        return;
    }
    // Each update draws into a new document, so nothing from the previously shown format remains.
    // The drawing is bracketed by BeginUpdate and EndUpdate and is finished before the view
    // receives it.
    zuvo::P<graphics::CGraphicDocument> document = zuvo::newObj<graphics::CGraphicDocument>();
    document->BeginUpdate();
    f->GetPreview(document.get(), SDocumentPreviewSettings());
    document->EndUpdate();
    m_view->SetGraphicDocument(document.get());
    m_view->SetShowHint(f->IsReadonly());
    if (f->IsReadonly()) {
        graphics::CFormatString hint(FormatsText("ReadOnlyFormat", "%IMAGE% Format is %STATUS%"));
        hint.ReplaceVar("IMAGE", CSkinManager::Get()->GetBitmapEffectText("16x16_Readonly.png"));
        hint.ReplaceVar(
            "STATUS", wxString::Format("font[BOLD]%s font[NORMAL]", FormatsText("WriteProtected", "write protected")));
        // The hint is set before its width is queried, so that the width belongs to the new text.
        m_view->SetHint(hint);
        // The view (and the dialog with it) grows until the hint's band
        // shows the whole text.
        int const needed = m_view->GetHintWidth();
        // The minimum width only ever grows. A hint needing 320 raises a minimum of 250 to 320,
        // and a later one needing 280 leaves it there.
        if (m_view->GetMinSize().x < needed) {
            m_view->SetMinSize(wxSize(needed, m_view->GetMinSize().y));
            if (wxSizer* sizer = GetSizer()) {
                wxSize const fitting = sizer->ComputeFittingWindowSize(this);
                wxSize const size = GetSize();
                // Each dimension takes the larger value, so a dialog the user has enlarged does
                // not shrink. A fitting size of 700 by 400 against a current 600 by 500 gives 700
                // by 500.
                if (fitting.x > size.x || fitting.y > size.y)
                    SetSize(wxSize(std::max(fitting.x, size.x), std::max(fitting.y, size.y)));
            }
            Layout();
        }
    }
    if (document->IsEmpty()) {
        m_view->SetStatusText(none);
        m_view->SetStatusTextPosition(graphics::components::StatusTextCenter);
    } else {
        m_view->SetStatusText(f->GetDisplayName());
        m_view->SetStatusTextPosition(graphics::components::StatusTextTopLeft);
    }
}

// Creates a new editor for each run and returns whether it was finished. The format belongs to the
// caller and must outlive the call.
bool CFormatsDialog::RunEditor(bool insert, CDocumentFormat* format) {
    CFormatEditorWizard* editor = new CFormatEditorWizard(m_wizard, m_target);
    bool result = false;
    try {
        result = m_runner(*editor, insert, format);
    } catch (...) {
        // The editor is a window and is disposed of through Destroy, not delete. This has to
        // happen on the exception path as well, before the error travels on to the caller.
        editor->Destroy();
        throw;
    }
    editor->Destroy();
    return result;
}

// Only zuvo exceptions are turned into a false result; others pass through to the caller. Without
// a log manager the error is shown in a plain message box instead.
bool CFormatsDialog::SaveFormats() {
    try {
        m_formats->Save();
        return true;
    } catch (zuvo::CException const& error) {
        zuvo::P<CLogManager> log = CApp::getGlobalInstance()->GetLogManager();
        if (log) {
            log->logDisplayException(error, "CFormatsDialog.Save");
        } else {
            wxString body = wxutil::_wx("slv.Error.Text", L"An error occurred:\n\n%TEXT%");
            body.Replace("%TEXT%", wxutil::toWXString(error.getText()), true);
            wxMessageDialog box(nullptr, body, wxutil::_wx("slv.Error.Title", "Error"), wxOK);
            box.ShowModal();
        }
        return false;
    }
}

void CFormatsDialog::OnAddButtonClick(wxCommandEvent&) {
    zuvo::P<CDocumentFormat> format = zuvo::newObj<CDocumentFormat>();
    // Sheet 0 has to exist before the next line gives it the application's paper format.
    if (format->GetSheetCount() < 1) format->SetSheetCount(1);
    format->GetSheet(0)->SetPaperFormat(CApp::getGlobalInstance()->GetPaperFormat());
    if (RunEditor(true, format.get())) {
        try {
            // SaveFormats handles its own zuvo errors, so this catch serves a failing AddFormat.
            // The list is refilled either way.
            m_formats->AddFormat(format.get());
            SaveFormats();
        } catch (zuvo::CException const& error) {
            wxMessageBox(wxutil::toWXString(error.getText()), wxutil::_wx("slv.Error.Title", "Error"), wxOK | wxCENTRE,
                         nullptr);
        }
        FillFormatsListCtrl(format.get());
    }
    if (m_list != nullptr) m_list->SetFocus();
}

void CFormatsDialog::OnCopyButtonClick(wxCommandEvent&) {
    CDocumentFormat* source = SelectedFormat();
    if (source == nullptr) return;
    zuvo::P<CDocumentFormat> copy = zuvo::newObj<CDocumentFormat>();
    copy->Assign(source);
    // The fields that identify the source are emptied. The id matters most, since FindFormat and
    // the reselection after a refill tell formats apart by it.
    copy->SetName(wxString());
    copy->SetId(wxString());
    copy->SetPrinterName(wxString());
    copy->SetVendor(wxString());
    if (RunEditor(true, copy.get())) {
        try {
            m_formats->AddFormat(copy.get());
            SaveFormats();
        } catch (zuvo::CException const& error) {
            wxMessageBox(wxutil::toWXString(error.getText()), wxutil::_wx("slv.Error.Title", "Error"), wxOK | wxCENTRE,
                         nullptr);
        }
        FillFormatsListCtrl(copy.get());
    }
    if (m_list != nullptr) m_list->SetFocus();
}

void CFormatsDialog::OnEditButtonClick(wxCommandEvent&) {
    EditFormat();
}

void CFormatsDialog::OnFormatsListctrlItemActivated(wxListEvent&) {
    if (SelectedFormat() != nullptr) EditFormat();
}

// Edits a working copy, so a cancelled editor leaves the stored format untouched. On success the
// result is assigned into the same stored object, and the refill sorts the row anew in case its
// name changed.
void CFormatsDialog::EditFormat() {
    zuvo::P<CDocumentFormat> f = SelectedFormat();
    if (!f) return;
    if (f->IsReadonly()) {
        wxMessageBox(FormatsText("FormatIsReadonly",
                                 "This format is write protected. Please make a copy first and edit the duplicate."),
                     wxutil::_wx("slv.Error.Title", "Error"), wxOK | wxCENTRE, nullptr);
        if (m_list != nullptr) m_list->SetFocus();
        return;
    }
    zuvo::P<CDocumentFormat> working = zuvo::newObj<CDocumentFormat>();
    working->Assign(f.get());
    if (RunEditor(false, working.get())) {
        f->Assign(working.get());
        SaveFormats();
        FillFormatsListCtrl(f.get());
    }
    if (m_list != nullptr) m_list->SetFocus();
}

void CFormatsDialog::OnDeleteButtonClick(wxCommandEvent&) {
    // The reference keeps the format alive after DeleteFormat, because the refill still reads its
    // id. With that id gone from the database, no row is selected afterwards.
    zuvo::P<CDocumentFormat> f = SelectedFormat();
    if (!f) return;
    if (f->IsReadonly()) {
        wxMessageBox(FormatsText("FormatIsReadonlyDelete", "You can't delete this paperformat."),
                     wxutil::_wx("slv.Error.Title", "Error"), wxOK | wxCENTRE, nullptr);
        if (m_list != nullptr) m_list->SetFocus();
        return;
    }
    // No is the default answer, so pressing Enter by habit does not delete. The Delete key leads
    // here too.
    wxMessageDialog question(graphics::FindTopLevelWindow(this),
                             FormatsText("ReallyDeleteFormat", "Really delete selected format?"),
                             FormatsText("Delete", "Delete"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    if (question.ShowModal() == wxID_YES) {
        m_formats->DeleteFormat(f.get());
        SaveFormats();
        FillFormatsListCtrl(f.get());
    }
    if (m_list != nullptr) m_list->SetFocus();
}

void CFormatsDialog::OnHelpButtonClick(wxCommandEvent&) {
    if (m_wizard != nullptr) m_wizard->ShowHelpTopic("slv_format_editor");
}

void CFormatsDialog::OnFormatsListctrlItemSelected(wxListEvent&) {
    // During a refill the rows and their indexes are still changing, and FillFormatsListCtrl does
    // both updates itself at the end.
    if (m_refilling) return;
    UpdateControls();
    UpdateView();
}

} // namespace slv
