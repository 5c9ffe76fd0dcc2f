/*
 * Turns a page index into what the user sees: it fills the page sequence from the project and
 * swaps page windows in and out of one sizer. NextPage, a tab click or DoModal leads to
 * SetCurrentPage, which first lets the base class settle consent, data and index and touches the
 * window only after that. The base call can come back into UpdateWizardPages, so entries are
 * looked up by index afterwards and not kept across it. m_rebuilding is raised while tabs are
 * built or selected, and OnNotebookChanging ignores notifications meanwhile.
 */
#include "slv/wizard/WindowWizard.h"

#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include "graphics/components/GuiUtil.h"
#include "slv/SkinManager.h"
#include "slv/content/ContentPanel.h"
#include "slv/document/Document.h"
#include "slv/pages/EditorPanelItem.h"
#include "slv/pages/TargetPanel.h"
#include "slv/pages/WhatNextPanel.h"
#include "slv/print/PrintPanel.h"
#include "slv/print/Printout.h"
#include "slv/project/Project.h"
#include "wxutil/ThemeColours.h"
#include "wxutil/WXString.h"

namespace slv {

namespace {

// Flags of a page window in the page area.
int const PageFlags = wxEXPAND | wxALL;
// Applied on all four sides: a page alone in an area of 800 by 600 pixels gets 790 by 590.
int const PageBorder = 5;

} // namespace

// m_editorPages() zeroes the slots. The first UpdateWizardPages already reads them and would
// otherwise call PrepareDestroy through garbage pointers.
CWindowWizard::CWindowWizard(WizardMode mode)
    : CWizard(mode),
      m_pageArea(nullptr),
      m_notebook(nullptr),
      m_saveAsItem(nullptr),
      m_printPage(nullptr),
      m_targetPage(nullptr),
      m_contentPage(nullptr),
      m_whatNextPage(nullptr),
      m_toolBar(nullptr),
      m_editorPages(),
      m_rebuilding(false) {}

CWindowWizard::~CWindowWizard() = default;

CEditorPanelItem* CWindowWizard::GetEditorPage(int slot) const {
    if (slot < 0 || slot >= EditorPageSlots) return nullptr;
    return m_editorPages[slot];
}

void CWindowWizard::AddTargetPage() {
    // A wizard without its fixed pages (one in a host frame) lists none.
    if (m_targetPage == nullptr) return;
    // A fixed page is its own window: the same object is passed as window and page, there is no
    // notebook, and -1 stands for no tab.
    AddPage(m_targetPage, m_targetPage, nullptr, -1,
            wxutil::_wx("slv.CWindowWizard.ChooseTarget", "Choose Target"),
            wxutil::_wx("slv.CWindowWizard.ChooseTargetHint",
                        "You can design multiple formats or types of covers. Please select which type of cover you "
                        "want to design, and which paper format you want to use."),
            wxutil::_wx("slv.CWindowWizard.ChooseTargetSubtitle", "Please choose what you want to design"));
}

void CWindowWizard::UpdateWizardPages() {
    // Removing and adding tabs can raise notebook notifications. With the flag up they are not
    // taken for tab clicks, which would start a page change on a half-built sequence.
    m_rebuilding = true;
    if (m_pageArea != nullptr && m_notebook != nullptr) m_pageArea->Show(m_notebook, false);

    // Has to come before ClearPages: the current page is found through its entry. When the base
    // SetCurrentPage calls this method, the current index is still that of the old page.
    if (GetCurrentPage() > -1) {
        if (CWizardPage* page = GetCurrentWizardPage()) page->LeavePage();
    }
    // Events must stop going to the old page first, as it may be an editor page that
    // DeleteAllPages destroys below. ClearPages leaves the current index alone, so lookups give
    // null until the entries are back.
    SetPageForProcessEvents(nullptr);
    ClearPages();

    // The old editor pages let go of their editors before the notebook
    // destroys them.
    for (CEditorPanelItem*& page : m_editorPages) {
        if (page != nullptr) page->PrepareDestroy();
        page = nullptr;
    }
    if (m_notebook != nullptr) {
        m_notebook->Show(false);
        m_notebook->DeleteAllPages();
    }

    AddTargetPage();
    if (m_contentPage != nullptr) {
        AddPage(m_contentPage, m_contentPage, nullptr, -1, wxutil::_wx("slv.CWindowWizard.EnterData", "Enter Data"),
                wxutil::_wx("slv.CWindowWizard.EnterDataHint",
                            "Enter texts that can automatically be placed into your designs. If you enter this "
                            "information (title, subtitle, ...) then it can be inserted into your design by the "
                            "program. You do not have to enter all the data if you think it is not necessary."),
                wxutil::_wx("slv.CWindowWizard.EnterDataSubtitle",
                            "Enter the title, subtitle and information about the contents"));
    }

    if (m_notebook != nullptr) {
        // Built where the keyboard cannot go: it stays where the user has it.
        graphics::CNoKeyboardWhileBuilding const building(m_notebook);
        // Counts over all documents, not per document: with 4, 2 and 3 items the first seven get a
        // tab and the last two get none.
        int slot = 0;
        wxString const hint = wxutil::_wx("slv.CWindowWizard.DesignYourViraz",
                                          "Place your images and texts on your cover. You can also add predefined "
                                          "tables with the data that you have entered before.");
        wxString const subtitle =
            wxutil::_wx("slv.CWindowWizard.DesignYourVirazSubtitle", "Design the cover yourself or choose a theme.");
        // The item type's number doubles as the index into the image list, so the order of the
        // pictures must follow ItemType. Without a list, -1 means a tab with no picture.
        bool const hasImages = m_notebook->GetImageList() != nullptr;
        // Relies on the target types between these two having consecutive values. Their order is
        // also the order of the tabs.
        for (int target = TargetTypeDVDCase; target <= TargetTypeDisc; ++target) {
            zuvo::P<CDocument> document = GetProject()->GetDocument(static_cast<TargetType>(target));
            // A document without a design adds no tab, so the number of entries changes with the
            // project.
            if (document.isNull() || !document->GetDesign()) continue;
            for (int i = 0; i < document->GetItemCount() && slot < EditorPageSlots; ++i) {
                zuvo::P<CItem> item = document->GetItem(i);
                if (item.isNull()) continue;
                ItemType const type = item->GetType();
                // The notebook is the parent and destroys the page; m_editorPages only borrows the
                // pointer and has to be nulled before the tabs are deleted.
                CEditorPanelItem* page = new CEditorPanelItem(type, m_notebook);
                m_editorPages[slot++] = page;
                // AddPage sets the same wizard again, but only after InitControls and SetItem have
                // run; set here, it is already known to the page during both.
                page->SetDialog(this);
                page->InitControls();
                page->SetItem(item.get());
                wxString const name = ItemTypeToStr(type);
                m_notebook->AddPage(page, name, false, hasImages ? static_cast<int>(type) : -1);
                // The hint names the item; the text is no format, so a
                // translation cannot make it read past its arguments.
                wxString pageHint = hint;
                pageHint.Replace("%s", name, false);
                // Editor entries share the notebook as their window and differ in page and tab.
                // The tab was just appended, so its index is the count less one: after target and
                // content, the first editor is entry 2 with tab 0.
                AddPage(m_notebook, page, m_notebook, static_cast<int>(m_notebook->GetPageCount()) - 1, name,
                        pageHint, subtitle);
            }
        }
    }

    if (m_printPage != nullptr) {
        AddPage(m_printPage, m_printPage, nullptr, -1, wxutil::_wx("slv.CWindowWizard.Print", "Print"),
                wxutil::_wx("slv.CWindowWizard.PrintHint",
                            "You can print each sheet with the print button above it and choose if you want to print "
                            "it colored and/or with cutmarks."),
                wxutil::_wx("slv.CWindowWizard.PrintSubtitle", "Print the covers."));
    }
    if (m_whatNextPage != nullptr) {
        AddPage(m_whatNextPage, m_whatNextPage, nullptr, -1, wxutil::_wx("slv.CWindowWizard.WhatNext", "What next?"),
                wxutil::_wx("slv.CWindowWizard.WhatNextHint",
                            "Please choose how you want to continue your work. You can start a new design, save the "
                            "current one or load an existing one from a file."),
                wxutil::_wx("slv.CWindowWizard.WhatNextSubtitle", "How do you want to go on?"));
    }

    m_rebuilding = false;
    if (m_pageArea != nullptr) {
        // AddPage hid the notebook once more for each editor entry. The sizer shows it again only
        // if it is one of its items, that is, when an editor page was on display.
        if (m_notebook != nullptr) m_pageArea->Show(m_notebook, true);
        m_pageArea->Layout();
    }
}

bool CWindowWizard::SetCurrentPage(int index, bool force) {
    int const oldIndex = GetCurrentPage();
    // Without force, the current page counts as reached at once: no consent is asked and no data
    // is moved.
    if (index == oldIndex && !force) return true;
    // Decides the change before any window is swapped. On true, the current index is already the
    // new one and the new page has read the project.
    if (!CWizard::SetCurrentPage(index, false)) return false;

    // Raised only now because an UpdateWizardPages run by the base call lowers the flag when it
    // ends. It must be up for SetSelection below, whose notification would otherwise start another
    // page change.
    m_rebuilding = true;
    // The core may have rebuilt the sequence: look the old entry up again.
    CWizardPageInfo* oldInfo = oldIndex >= 0 ? GetPageInfo(oldIndex) : nullptr;
    CWizardPageInfo* newInfo = index >= 0 ? GetPageInfo(index) : nullptr;
    bool takenDown = false;
    if (oldInfo != nullptr) {
        SetPageForProcessEvents(nullptr);
        // The window is swapped unless both entries share it. From tab 2 to tab 3 the notebook
        // simply stays; from the content page to a tab the windows differ; a forced change to the
        // same page finds one entry twice and takes it down to show it afresh.
        if (newInfo == nullptr || oldInfo->window != newInfo->window || oldInfo == newInfo) {
            if (oldInfo->page != nullptr) oldInfo->page->LeavePage();
            if (oldInfo->window != nullptr) oldInfo->window->Show(false);
            // The page gives up its tools while they still exist: UpdateToolBar clears the bar,
            // which destroys them.
            if (oldInfo->page != nullptr) oldInfo->page->RemoveFromToolBar(m_toolBar);
            if (m_pageArea != nullptr) {
                // Detach takes the window out of the sizer without destroying it. A window still
                // held by a sizer must not be added again, as happens when the user comes back to
                // this page.
                if (oldInfo->window != nullptr) m_pageArea->Detach(oldInfo->window);
                m_pageArea->Layout();
            }
            takenDown = true;
        }
    }

    if (GetCurrentPage() < 0 || newInfo == nullptr) {
        UpdateTitleHint();
    } else {
        CWizardPage* page = newInfo->page;
        // Init runs once per entry, not once per page object: a rebuild makes new entries, so a
        // fixed page gets Init again when it is next entered.
        if (!newInfo->initialised) {
            newInfo->initialised = true;
            if (page != nullptr) page->Init();
        }
        // Menu bar, toolbar and accelerators are built after Init and before EnterPage, so a page
        // finds its tools in place when it is entered.
        CreateMenuBar();
        UpdateToolBar();
        UpdateAccelerators();
        if (page != nullptr) page->EnterPage();
        SetPageForProcessEvents(page);
        UpdateTitleHint();

        // Skipped between two tabs of the notebook, whose window is still in the sizer; ShownPage
        // is then not called either.
        if (oldInfo == nullptr || takenDown) {
            if (newInfo->window != nullptr) {
                if (m_pageArea != nullptr) m_pageArea->Add(newInfo->window, 1, PageFlags, PageBorder);
                // Fills the controls through their validators before the window appears, so old
                // values are not seen first.
                newInfo->window->TransferDataToWindow();
                newInfo->window->Show(true);
            }
            if (m_pageArea != nullptr) m_pageArea->Layout();
            if (page != nullptr) page->ShownPage();
        }
        // Brings the tab in line when the change came from elsewhere, such as NextPage; after a
        // tab click it is already selected. The index is checked against the tabs the notebook
        // really has.
        if (newInfo->notebook != nullptr && newInfo->index >= 0 &&
            newInfo->index < static_cast<int>(newInfo->notebook->GetPageCount())) {
            newInfo->notebook->Show(true);
            newInfo->notebook->SetSelection(static_cast<size_t>(newInfo->index));
        }
    }

    UpdateControls();
    PlaceKeyboardOnPage();
    // What the page's entry dispatched (a preview built, a layout) can leave
    // the page undrawn at this point and the keyboard on nothing: it is
    // placed again once those events are done.
    CallAfter([this] { PlaceKeyboardOnPage(); });
    m_rebuilding = false;
    return true;
}

void CWindowWizard::PlaceKeyboardOnPage() {
    // The keyboard goes to the first control of the page now shown: never
    // left on the button that changed the page, on a control of the page
    // taken down, or on one not drawn. Where it already is in the page (its
    // notebook's tabs included, as the arrows change tabs there), it stays.
    CWizardPageInfo* info = GetPageInfo(GetCurrentPage());
    if (info == nullptr || info->page == nullptr) return;
    wxWindow* shown = info->window != nullptr ? info->window : info->page;
    // The search starts at the page and not at the shown window, which for an editor is the
    // notebook with its tabs.
    if (!graphics::HasDrawnFocusIn(shown)) graphics::FocusFirstControl(info->page);
}

void CWindowWizard::OnNotebookChanging(wxBookCtrlEvent& event) {
    if (m_rebuilding) return;
    int const tab = event.GetSelection();
    // Translates a tab into a sequence index: with target and content in front, tab 0 is entry 2.
    // Fixed pages have no notebook and are passed over.
    for (int i = 0; i < GetPageInfoCount(); ++i) {
        CWizardPageInfo* info = GetPageInfo(i);
        if (info->notebook == nullptr || info->index != tab) continue;
        if (SetCurrentPage(i, false)) return;
        break;
    }
    // Refused or unknown: wx ignores a veto of this notification, so the tab
    // of the current page is put back (without new events).
    event.Veto();
    auto* notebook = wxDynamicCast(event.GetEventObject(), wxNotebook);
    if (notebook == nullptr) notebook = m_notebook;
    CWizardPageInfo* current = GetPageInfo(GetCurrentPage());
    int back = event.GetOldSelection();
    // The current entry's tab is preferred to the event's old selection, since it is what the
    // wizard regards as current. The old selection serves when the current page is not in this
    // notebook.
    if (current != nullptr && current->notebook == notebook && current->index >= 0) back = current->index;
    if (notebook != nullptr && back >= 0 && back < static_cast<int>(notebook->GetPageCount()) &&
        notebook->GetSelection() != back)
        notebook->ChangeSelection(static_cast<size_t>(back));
}

void CWindowWizard::UpdateControls() {
    if (CWizardPage* page = GetCurrentWizardPage()) page->UpdateControls();
}

void CWindowWizard::UpdateTitleHint() {}
void CWindowWizard::UpdateFrameLabel() {}
void CWindowWizard::UpdateAccelerators() {}

void CWindowWizard::SetBackColor(wxColour const& colour) {
    // The base colours the pages in the sequence and keeps the colour for those added later.
    // Toolbar and notebook are not pages, so they are coloured here.
    CWizard::SetBackColor(colour);
    wxutil::SetBackgroundWithText(m_toolBar, colour);
    wxutil::SetBackgroundWithText(m_notebook, colour);
}

bool CWindowWizard::DoModal() {
    // Starts no event loop of its own, despite the name: it returns once page 0 has been entered
    // or refused.
    if (GetCurrentPage() >= 0) return true;
    return SetCurrentPage(0, false);
}

void CWindowWizard::UpdateToolBar() {
    if (m_toolBar == nullptr) return;
    // The bar is filled anew at each page change because the tools after the separator belong to
    // the current page. wxWidgets needs Realize after the tools have changed.
    m_toolBar->ClearTools();
    CSkinManager* skin = CSkinManager::Get();
    graphics::AppendToolButton(m_toolBar, ID_NEW_PROJECT,
                               wxutil::_wx("slv.CWindowWizard.NewProject", "New project"), "Ctrl+N",
                               skin->GetBitmap("16x16_New.png", true));
    graphics::AppendToolButton(m_toolBar, ID_OPEN_PROJECT,
                               wxutil::_wx("slv.CWindowWizard.OpenProject", "Open project"), "Ctrl+O",
                               skin->GetBitmap("16x16_Open.png", true));
    if (GetMode() != WizardModeSubWizard) {
        graphics::AppendToolButton(m_toolBar, ID_SAVE_PROJECT,
                                   wxutil::_wx("slv.CWindowWizard.SaveProject", "Save project"), "Ctrl+S",
                                   skin->GetBitmap("16x16_Save.png", true));
    }
    m_toolBar->AddSeparator();
    if (CWizardPage* page = GetCurrentWizardPage()) page->AddToToolBar(m_toolBar);
    if (!m_toolBar->IsShown()) m_toolBar->Show(true);
    m_toolBar->Realize();
    // The row keeps its least height, but the tools' pictures are never cut.
    int const needed = m_toolBar->GetBestSize().y;
    // The least height only grows: with 24 set and 30 needed it becomes 30, and a later page
    // needing 26 leaves it there. The parent is laid out again to grant the new height.
    if (m_toolBar->GetMinSize().y < needed) {
        m_toolBar->SetMinSize(wxSize(m_toolBar->GetMinSize().x, needed));
        if (wxWindow* parent = m_toolBar->GetParent()) parent->Layout();
    }
}

} // namespace slv
