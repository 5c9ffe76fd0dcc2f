/*
 * Puts a template's or a theme's design onto one item's page and can take it back. The base class
 * runs the whole course in Do: it captures the page, shows a status window, lets the subclass find
 * and apply a fitting design through LoadAndApply, and then either remembers the item's former
 * theme or drops the capture and tells the user why nothing happened. Undo rebuilds the page from
 * that capture, so it belongs after a Do that returned true. The subclasses supply the texts, the
 * design and the apply step.
 */
#include "slv/document/ChangeDesignOperations.h"

#include <exception>
#include <memory>

#include <wx/msgdlg.h>

#include "graphics/elements/GraphicDocument.h"
#include "graphics/text/FormatString.h"
#include "slv/App.h"
#include "slv/AppWindowHost.h"
#include "slv/Content.h"
#include "slv/SkinManager.h"
#include "slv/StatusFrame.h"
#include "slv/WorkProgress.h"
#include "wxutil/WXString.h"
#include "zuvo/core/Exception.h"
#include "zuvo/services/LogManager.h"

namespace slv {

namespace {

// The status window of one Do, with a bar that follows the apply while the
// windows are kept drawn (CWorkProgress); gone on every way out.
class CApplyStatus {
public:
    explicit CApplyStatus(wxString const& text)
        : m_frame(new CStatusFrame(GetAppWindowHost().GetMainWindow(), true, false)) {
        // The destructor does not run for a constructor that throws, so the catch has to remove
        // the window itself.
        try {
            if (wxBitmap* bitmap = CSkinManager::Get()->GetBitmap(BITMAP_24X24_OPEN, true))
                m_frame->SetBitmap(*bitmap);
            m_frame->SetText(text);
            m_frame->Centre(wxBOTH);
            m_frame->Show(true);
            m_progress.reset(new CWorkProgress(m_frame));
        } catch (...) {
            Close();
            throw;
        }
    }
    ~CApplyStatus() { Close(); }
    CApplyStatus(CApplyStatus const&) = delete;
    CApplyStatus& operator=(CApplyStatus const&) = delete;

    // After Hide or Close there is no progress object any more, and the caller gets an empty sink.
    CItem::Progress Progress() {
        if (!m_progress) return CItem::Progress();
        return m_progress->Sink();
    }
    // The window hidden and the other windows free again (for a message).
    void Hide() {
        m_progress.reset();
        if (m_frame != nullptr) m_frame->Hide();
    }
    // May run twice: Do calls it before reporting an error and the destructor calls it again,
    // which the null frame turns into a no-op. The progress object goes first because it was built
    // on the frame.
    void Close() {
        m_progress.reset();
        if (m_frame == nullptr) return;
        m_frame->Hide();
        delete m_frame;
        m_frame = nullptr;
    }

private:
    CStatusFrame* m_frame;
    std::unique_ptr<CWorkProgress> m_progress;
};

// The log gets the bare text, the message box the text set into the translated sentence. The box
// blocks until it is dismissed, so Do closes the status window before calling this.
void ReportLoadError(wxString const& text) {
    std::wstring const log(text.wc_str());
    zuvo::ILogManager::getGlobalInstance()->logError(zuvo::String("slv"), zuvo::String(log.data()));
    wxString body = wxutil::_wx("slv.Error.Text", L"An error occurred:\n\n%TEXT%");
    body.Replace("%TEXT%", text, true);
    wxMessageBox(body, wxutil::_wx("slv.Error.Title", "Error"), wxOK | wxCENTRE | wxICON_ERROR);
}

} // namespace

// ---------------------------------------------------------------- shared part

COperationChangeDesign::COperationChangeDesign(graphics::CGraphicDocument* document, wxString const& name)
    : COperationElement(document, name) {}

COperationChangeDesign::~COperationChangeDesign() {
    Release();
    m_content = nullptr;
    m_item = nullptr;
}

// Fills two lists of equal length in page order, so that one index finds an element and its state.
// A page of 5 elements of which the apply replaces 2 gives 5 entries in each list, 2 of the states
// null. Needs m_item, which Do checks first.
void COperationChangeDesign::Capture() {
    Release();
    zuvo::P<graphics::CGraphicDocument> page = m_item->GetGraphicDocument();
    for (int i = 0; i < page->GetItemCount(); ++i) {
        zuvo::P<graphics::CGraphicElement> element = page->GetItem(i);
        zuvo::P<graphics::CGraphicElement> state;
        // What the apply takes away it leaves as it is: only what stays on
        // the page needs a copy of its state.
        if (!CItem::IsReplacedByApply(element.get())) {
            // m_before shares the element itself, which the apply may change; the former state
            // therefore needs an object of its own.
            state = graphics::CGraphicElement::NewInstance(element.get());
            state->Assign(element.get());
        }
        m_before.push_back(element);
        m_beforeState.push_back(state);
    }
}

void COperationChangeDesign::Release() {
    m_before.clear();
    m_beforeState.clear();
}

// The local reference holds the new item while m_item lets go of its former one.
void COperationChangeDesign::SetItem(CItem* item) {
    zuvo::P<CItem> keep(item);
    m_item = keep;
}

zuvo::PT<CItem> COperationChangeDesign::GetItem() const {
    return m_item;
}

void COperationChangeDesign::SetContent(CContent* content) {
    zuvo::P<CContent> keep(content);
    m_content = keep;
}

zuvo::PT<CContent> COperationChangeDesign::GetContent() const {
    return m_content;
}

bool COperationChangeDesign::Do() {
    if (!m_item) return false;
    // Has to come before the apply, while the page still holds its former elements.
    Capture();
    bool applied = false;
    {
        CApplyStatus status(GetStatusText());
        GetAppWindowHost().ProcessMessages();
        // Read before the apply, which can give the item another theme, but stored in
        // m_formerTheme only on success.
        zuvo::P<CTheme> const former = m_item->GetTheme();
        try {
            applied = LoadAndApply(m_item->GetFormat().get(), status.Progress());
        } catch (zuvo::CException const& error) {
            status.Close();
            Release();
            ReportLoadError(wxutil::toWXString(error.getText()));
            return false;
        } catch (std::exception const& error) {
            status.Close();
            Release();
            ReportLoadError(wxString::FromUTF8(error.what()));
            return false;
        }
        if (applied) {
            m_formerTheme = former;
        } else {
            // Nothing was applied, so there is nothing to undo and the captured elements are let
            // go. Hiding the status window also ends its progress object, which frees the other
            // windows for the message.
            Release();
            status.Hide();
            wxMessageBox(GetNothingFitsText(), wxutil::_wx("slv.CStandAloneWizard.Information", "Information"),
                         wxOK | wxCENTRE);
        }
    }
    // The status window is destroyed by now, as its block has ended; pending messages are handled
    // before the caller goes on.
    GetAppWindowHost().ProcessMessages();
    return applied;
}

// Expects the capture of a successful Do: the page is emptied first and refilled from m_before
// alone.
bool COperationChangeDesign::Undo() {
    if (!m_item) return false;
    zuvo::P<graphics::CGraphicDocument> page = m_item->GetGraphicDocument();
    page->BeginUpdate();
    // The elements that stayed on the page are removed too and survive through the references in
    // m_before. Adding them all again in captured order restores the former sequence.
    page->DeleteAllItems();
    for (size_t i = 0; i < m_before.size(); ++i) {
        // A null state marks an element the apply took away unchanged, which goes back as it is.
        if (m_beforeState[i]) m_before[i]->Assign(m_beforeState[i].get());
        page->Add(m_before[i].get());
    }
    page->EndUpdate();
    m_item->SetTheme(m_formerTheme.get());
    // The page holds them again; a redo takes them anew, so nothing of the
    // apply's page stays held here.
    Release();
    return true;
}

// ---------------------------------------------------------------- template

COperationChangeTemplate::COperationChangeTemplate(graphics::CGraphicDocument* document, wxString const& name)
    : COperationChangeDesign(document, name) {}

COperationChangeTemplate::~COperationChangeTemplate() {
    m_content = nullptr;
    m_template = nullptr;
}

void COperationChangeTemplate::SetTemplate(CTemplate* tpl) {
    zuvo::P<CTemplate> keep(tpl);
    m_template = keep;
}

zuvo::PT<CTemplate> COperationChangeTemplate::GetTemplate() const {
    return m_template;
}

// With the default text and a template displayed as "Summer" this gives "Loading template Summer";
// without a template the name is empty.
wxString COperationChangeTemplate::GetStatusText() {
    return graphics::CFormatString(
        wxutil::_wx("slv.COperationChangeTemplate.AssignTemplateName", "Loading template %NAME%"), "NAME",
        m_template ? m_template->GetDisplayName() : wxString());
}

wxString COperationChangeTemplate::GetNothingFitsText() {
    return graphics::CFormatString(
        wxutil::_wx("slv.CEditorPanel.NoFittingDesignInTemplate", "There is no fitting design in template \"%NAME%\""),
        "NAME", m_template ? m_template->GetName() : wxString());
}

// False makes Do show the text of GetNothingFitsText; an exception passes to Do, which reports it.
bool COperationChangeTemplate::LoadAndApply(CSheetItemFormat* format, CItem::Progress const& progress) {
    if (!m_template) return false;
    zuvo::P<CTemplate> use = m_template;
    // A preloaded template is read from its file into a new object for this format, and m_template
    // stays untouched. The reference in use keeps that object alive through the apply.
    if (use->IsPreloaded()) {
        use = zuvo::newObj<CTemplate>();
        use->LoadFromFile(m_template->GetFileName(), format, false);
    }
    zuvo::P<CTemplateItem> fitting = use->FindItemFormat(format);
    // A design that is found but empty counts as not fitting, so the page keeps its content.
    if (!fitting || fitting->IsEmpty()) return false;
    m_item->ApplyTemplate(use.get(), fitting.get(), m_content.get(), progress);
    return true;
}

// ---------------------------------------------------------------- theme

COperationChangeTheme::COperationChangeTheme(graphics::CGraphicDocument* document, wxString const& name)
    : COperationChangeDesign(document, name) {}

COperationChangeTheme::~COperationChangeTheme() {
    m_content = nullptr;
    m_theme = nullptr;
}

void COperationChangeTheme::SetTheme(CTheme* theme) {
    zuvo::P<CTheme> keep(theme);
    m_theme = keep;
}

zuvo::PT<CTheme> COperationChangeTheme::GetTheme() const {
    return m_theme;
}

wxString COperationChangeTheme::GetStatusText() {
    return graphics::CFormatString(wxutil::_wx("slv.COperationChangeTheme.AssignThemeName", "Loading theme %NAME%"),
                                   "NAME", m_theme ? m_theme->GetDisplayName() : wxString());
}

wxString COperationChangeTheme::GetNothingFitsText() {
    return graphics::CFormatString(
        wxutil::_wx("slv.CEditorPanel.NoFittingDesignInTheme", "There is no fitting design in theme \"%NAME%\""),
        "NAME", m_theme ? m_theme->GetName() : wxString());
}

// Works as the template's version does, except for the object handed to the item at the end.
bool COperationChangeTheme::LoadAndApply(CSheetItemFormat* format, CItem::Progress const& progress) {
    if (!m_theme) return false;
    zuvo::P<CTheme> use = m_theme;
    if (use->IsPreloaded()) {
        // This copy only supplies the fitting design and is released on return.
        use = zuvo::newObj<CTheme>();
        use->LoadFromFile(m_theme->GetFileName(), format, false);
    }
    zuvo::P<CThemeItem> fitting = use->FindThemeItemFormat(format);
    if (!fitting || fitting->IsEmpty()) return false;
    // The item remembers the theme the caller chose, not the loaded copy.
    m_item->ApplyTheme(m_theme.get(), fitting.get(), m_content.get(), progress);
    return true;
}

} // namespace slv
