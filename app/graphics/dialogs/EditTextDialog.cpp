/*
 * Runs a modal rich text editor on a buffer that the caller supplies. The constructor builds the
 * menus, the tool bar, the editor control and the buttons; DoModal then places the frame, loads
 * the buffer into the editor and writes the result back only after OK. Command events are offered
 * to the focused window first and reach the dialog's own event table only if they are not handled
 * there. The formatting handlers act on the editor's selection or insertion point, and the update
 * handlers bring its state back to the menus and tools. A lock flag keeps a colour that is merely
 * being shown from being applied to the text.
 */
#include "graphics/dialogs/EditTextDialog.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/caret.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/richtext/richtextsymboldlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textdlg.h>
#include <wx/textentry.h>
#include <wx/toolbar.h>

#include "graphics/clipboard/ClipboardWatch.h"
#include "graphics/components/ColorComboBox.h"
#include "graphics/components/ColorPicker.h"
#include "graphics/components/FrameExtents.h"
#include "graphics/components/GuiUtil.h"
#include "graphics/dialogs/FormattingDialog.h"
#include "graphics/dialogs/RichTextCtrl.h"
#include "graphics/elements/GraphicElement.h"
#include "graphics/render/SkinManager.h"
#include "graphics/richtext/RichTextXml.h"
#include "wxutil/LocaleManager.h"
#include "wxutil/ThemeColours.h"
#include "wxutil/WXString.h"

namespace graphics::components {

namespace {

// Puts the dialog's prefix before the key, so "Bold" is looked up as
// "graphics.CEditTextDialog.Bold", with the English text passed along as the default.
wxString Text(char const* key, char const* defaultText) {
    return wxutil::_wx((std::string("graphics.CEditTextDialog.") + key).c_str(), defaultText);
}

wxBitmap* SkinBitmap(wxString const& name) { return CSkinManager::getGlobalInstance()->GetBitmap(name, true); }

// Makes a fully transparent picture. InitAlpha has to come first because a new wxImage has no
// alpha data to write to; the data holds one byte per pixel, 16 * 16 = 256 bytes, and 0 means
// transparent.
wxBitmap ClearBitmap() {
    wxImage image(16, 16);
    image.InitAlpha();
    memset(image.GetAlpha(), 0, 16 * 16);
    return wxBitmap(image);
}

// The paragraph commands.
enum : int {
    // These values are passed to ChangeParagraph only. They are not menu ids, so they need not be
    // kept apart from the ids in the event table.
    ParagraphLineSingle,
    ParagraphLineHalf,
    ParagraphLineDouble,
    ParagraphSpacingMore,
    ParagraphSpacingLess,
    ParagraphIndentMore,
    ParagraphIndentLess
};

} // namespace

// OK and Cancel are listed both as menu and as button commands, because the accelerators set in
// DoModal send the same ids as the buttons do. Undo, redo, the clipboard commands and Select All
// have no entry here: ProcessEvent hands them to the focused window.
wxBEGIN_EVENT_TABLE(CEditTextDialog, CModalFrame)
    EVT_MENU(ID_BOLD, CEditTextDialog::OnBold)
    EVT_MENU(ID_ITALIC, CEditTextDialog::OnItalic)
    EVT_MENU(ID_UNDERLINE, CEditTextDialog::OnUnderline)
    EVT_MENU(ID_ALIGN_LEFT, CEditTextDialog::OnAlignLeft)
    EVT_MENU(ID_ALIGN_CENTRE, CEditTextDialog::OnAlignCentre)
    EVT_MENU(ID_ALIGN_RIGHT, CEditTextDialog::OnAlignRight)
    EVT_MENU(ID_INDENT_MORE, CEditTextDialog::OnIndentMore)
    EVT_MENU(ID_INDENT_LESS, CEditTextDialog::OnIndentLess)
    EVT_MENU(ID_PARAGRAPH_SPACING_MORE, CEditTextDialog::OnParagraphSpacingMore)
    EVT_MENU(ID_PARAGRAPH_SPACING_LESS, CEditTextDialog::OnParagraphSpacingLess)
    EVT_MENU(ID_LINE_SPACING_SINGLE, CEditTextDialog::OnLineSpacingSingle)
    EVT_MENU(ID_LINE_SPACING_HALF, CEditTextDialog::OnLineSpacingHalf)
    EVT_MENU(ID_LINE_SPACING_DOUBLE, CEditTextDialog::OnLineSpacingDouble)
    EVT_MENU(ID_FONT, CEditTextDialog::OnFont)
    EVT_MENU(ID_FORMAT, CEditTextDialog::OnFormat)
    EVT_MENU(ID_PARAGRAPH, CEditTextDialog::OnParagraph)
    EVT_MENU(ID_INSERT_SYMBOL, CEditTextDialog::OnInsertSymbol)
    EVT_MENU(ID_INSERT_URL, CEditTextDialog::OnInsertURL)
    EVT_MENU(ID_OK, CEditTextDialog::OnOk)
    EVT_BUTTON(ID_OK, CEditTextDialog::OnOk)
    EVT_MENU(wxID_CANCEL, CEditTextDialog::OnCancel)
    EVT_BUTTON(wxID_CANCEL, CEditTextDialog::OnCancel)
    EVT_COMBOBOX(ID_COLOR_COMBO, CEditTextDialog::OnChangeColorCombo)
    EVT_TEXT_URL(wxID_ANY, CEditTextDialog::OnURL)
    EVT_CLOSE(CEditTextDialog::OnClose)
    EVT_UPDATE_UI(ID_BOLD, CEditTextDialog::OnUpdateBold)
    EVT_UPDATE_UI(ID_ITALIC, CEditTextDialog::OnUpdateItalic)
    EVT_UPDATE_UI(ID_UNDERLINE, CEditTextDialog::OnUpdateUnderline)
    EVT_UPDATE_UI(ID_ALIGN_LEFT, CEditTextDialog::OnUpdateAlignLeft)
    EVT_UPDATE_UI(ID_ALIGN_CENTRE, CEditTextDialog::OnUpdateAlignCentre)
    EVT_UPDATE_UI(ID_ALIGN_RIGHT, CEditTextDialog::OnUpdateAlignRight)
    EVT_UPDATE_UI(ID_FONT, CEditTextDialog::OnUpdateFormatFont)
    EVT_UPDATE_UI(ID_FORMAT, CEditTextDialog::OnUpdateFormat)
    EVT_UPDATE_UI(ID_PARAGRAPH, CEditTextDialog::OnUpdateFormat)
wxEND_EVENT_TABLE()

CEditTextDialog::CEditTextDialog(wxWindow* parent, long style, bool withMenuBar, bool withToolBar)
    : CModalFrame(parent, -1, Text("Title", "Text Editor"), wxDefaultPosition, wxSize(600, 400), style,
                  wxDialogNameStr),
      m_pEditor(nullptr), m_pOkButton(nullptr), m_pColorCombo(nullptr), m_pColorPicker(nullptr),
      m_bColorLock(false) {
    Bind(wxEVT_COLOR_CHANGED, &CEditTextDialog::OnChangeColorPicker, this, ID_COLOR_PICKER);
    CreateControls(withMenuBar, withToolBar);
}

CEditTextDialog::~CEditTextDialog() {}

// The controls are created with this frame as parent and the menus go to the menu bar, so
// wxWidgets deletes them with the window and the destructor has nothing to free. The menu bar and
// the tool bar are each optional; the editor and the buttons are always made.
void CEditTextDialog::CreateControls(bool withMenuBar, bool withToolBar) {
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));

    if (withMenuBar) {
        auto* edit = new wxMenu;
        AppendMenuItem(edit, wxID_UNDO, Text("Undo", "&Undo"), "Ctrl+Z", SkinBitmap(BITMAP_16X16_UNDO));
        AppendMenuItem(edit, wxID_REDO, Text("Redo", "&Redo"), "Ctrl+Y", SkinBitmap(BITMAP_16X16_REDO));
        edit->AppendSeparator();
        AppendMenuItem(edit, wxID_CUT, Text("Cut", "Cu&t"), "Ctrl+X", SkinBitmap(BITMAP_16X16_CUT));
        AppendMenuItem(edit, wxID_COPY, Text("Copy", "&Copy"), "Ctrl+C", SkinBitmap(BITMAP_16X16_COPY));
        AppendMenuItem(edit, wxID_PASTE, Text("Paste", "&Paste"), "Ctrl+V", SkinBitmap(BITMAP_16X16_PASTE));
        edit->AppendSeparator();
        AppendMenuItem(edit, wxID_SELECTALL, Text("SetAllSelected", "Select A&ll"));

        auto* format = new wxMenu;
        // The check items hold no state of their own. The OnUpdate handlers set their ticks from
        // the editor, as they do for the toggle tools with the same ids.
        AppendCheckItem(format, ID_BOLD, Text("Bold", "&Bold"), "Ctrl+B");
        AppendCheckItem(format, ID_ITALIC, Text("Italic", "&Italic"), "Ctrl+I");
        AppendCheckItem(format, ID_UNDERLINE, Text("Underline", "&Underline"), "Ctrl+U");
        format->AppendSeparator();
        AppendCheckItem(format, ID_ALIGN_LEFT, Text("LeftAlign", "L&eft Align"), wxEmptyString);
        AppendCheckItem(format, ID_ALIGN_RIGHT, Text("RightAlign", "&Right Align"), wxEmptyString);
        AppendCheckItem(format, ID_ALIGN_CENTRE, Text("CenterAlign", "&Center"), wxEmptyString);
        format->AppendSeparator();
        AppendMenuItem(format, ID_INDENT_MORE, Text("IndentMore", "Indent &More"), SkinBitmap(BITMAP_16X16_INDENT_MORE));
        AppendMenuItem(format, ID_INDENT_LESS, Text("IndentLess", "Indent &Less"), SkinBitmap(BITMAP_16X16_INDENT_LESS));
        format->AppendSeparator();
        AppendMenuItem(format, ID_PARAGRAPH_SPACING_MORE, Text("IncreaseParagraph", "Increase Paragraph &Spacing"));
        AppendMenuItem(format, ID_PARAGRAPH_SPACING_LESS, Text("DecreaseParagraph", "Decrease &Paragraph Spacing"));
        format->AppendSeparator();
        AppendMenuItem(format, ID_LINE_SPACING_SINGLE, Text("NormalLineSpacing", "Normal Line Spacing"));
        AppendMenuItem(format, ID_LINE_SPACING_HALF, Text("1.5LineSpacing", "1.5x Line Spacing"));
        AppendMenuItem(format, ID_LINE_SPACING_DOUBLE, Text("DoubleLineSpacing", "Double Line Spacing"));
        format->AppendSeparator();
        AppendMenuItem(format, ID_FONT, Text("Font", "&Font..."), SkinBitmap(BITMAP_16X16_FONT));

        auto* insert = new wxMenu;
        // No accelerator text: Ctrl+I stays Italic.
        AppendMenuItem(insert, ID_INSERT_SYMBOL, Text("Symbol", "&Symbol..."), SkinBitmap(BITMAP_16X16_SYMBOL));
        AppendMenuItem(insert, ID_INSERT_URL, Text("UrlMenu", "&URL..."), SkinBitmap(BITMAP_16X16_URL));

        auto* bar = new wxMenuBar;
        bar->Append(edit, Text("Edit", "&Edit"));
        bar->Append(format, Text("Format", "F&ormat"));
        bar->Append(insert, Text("Insert", "&Insert"));
        SetMenuBar(bar);
    }

    m_pColorCombo = nullptr;
    m_pColorPicker = nullptr;

    if (withToolBar) {
        wxToolBar* tools = CreateToolBar(wxNO_BORDER, -1, wxToolBarNameStr);
        // One row describes one tool, and a row with a null key stands for a separator. The key
        // therefore has to be tested before the bitmap pointer is used, since that is null in such
        // rows too.
        struct STool {
            int id;
            char const* key;
            char const* tooltip;
            wxString const* bitmap;
            bool toggle;
        } const list[] = {{wxID_CUT, "ToolCut", "Cut", &BITMAP_16X16_CUT, false},
                          {wxID_COPY, "ToolCopy", "Copy", &BITMAP_16X16_COPY, false},
                          {wxID_PASTE, "ToolPaste", "Paste", &BITMAP_16X16_PASTE, false},
                          {0, nullptr, nullptr, nullptr, false},
                          {wxID_UNDO, "ToolUndo", "Undo", &BITMAP_16X16_UNDO, false},
                          {wxID_REDO, "ToolRedo", "Redo", &BITMAP_16X16_REDO, false},
                          {0, nullptr, nullptr, nullptr, false},
                          {ID_BOLD, "ToolBold", "Bold", &BITMAP_16X16_BOLD, true},
                          {ID_ITALIC, "ToolItalic", "Italic", &BITMAP_16X16_ITALIC, true},
                          {ID_UNDERLINE, "ToolUnderline", "Underline", &BITMAP_16X16_UNDERLINE, true},
                          {0, nullptr, nullptr, nullptr, false},
                          {ID_ALIGN_LEFT, "ToolAlignLeft", "Align Left", &BITMAP_16X16_ALIGN_LEFT, true},
                          {ID_ALIGN_CENTRE, "ToolAlignCentre", "Centre", &BITMAP_16X16_ALIGN_CENTER, true},
                          {ID_ALIGN_RIGHT, "ToolAlignRight", "Align Right", &BITMAP_16X16_ALIGN_RIGHT, true},
                          {0, nullptr, nullptr, nullptr, false},
                          {ID_INDENT_LESS, "ToolIndentLess", "Indent Less", &BITMAP_16X16_INDENT_LESS, false},
                          {ID_INDENT_MORE, "ToolIndentMore", "Indent More", &BITMAP_16X16_INDENT_MORE, false},
                          {0, nullptr, nullptr, nullptr, false},
                          {ID_FONT, "ToolFont", "Font", &BITMAP_16X16_FONT, false},
                          {0, nullptr, nullptr, nullptr, false},
                          {ID_INSERT_SYMBOL, "ToolInsertSymbol", "Insert symbol", &BITMAP_16X16_SYMBOL, false},
                          {ID_INSERT_URL, "ToolInsertUrl", "Insert URL", &BITMAP_16X16_URL, false}};
        for (STool const& tool : list) {
            if (tool.key == nullptr) {
                tools->AddSeparator();
                continue;
            }
            wxBitmap* bitmap = SkinBitmap(*tool.bitmap);
            // A tool needs a bitmap; a skin without the file gets a clear one.
            wxBitmap shown = bitmap != nullptr && bitmap->IsOk() ? *bitmap : ClearBitmap();
            AddTool(tools, tool.id, shown, Text(tool.key, tool.tooltip), tool.toggle);
        }
        // The tools must be realized before the bar is measured below, or its best size would not
        // yet account for them.
        tools->Realize();
        // The frame is never narrower than its tools: none hides behind the
        // tool bar's overflow arrow.
        int const border = GetSize().x - GetClientSize().x;
        // If the frame is 600 wide, its client area 584 and the tools need 640, the border is 16
        // and the least width 656, so the frame is widened from 600 to 656. Its height is kept,
        // and the -1 below sets no minimum height.
        int const least = tools->GetBestSize().x + std::max(0, border);
        SetMinSize(wxSize(least, -1));
        if (GetSize().x < least) SetSize(least, GetSize().y);
    }

    auto* main = new wxBoxSizer(wxVERTICAL);
    // wxWANTS_CHARS lets the editor receive keys such as Tab and Enter that would otherwise serve
    // to move between controls.
    m_pEditor = new CRichTextCtrl(this, ID_EDITOR, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                  wxVSCROLL | wxHSCROLL | wxWANTS_CHARS, wxDefaultValidator, wxTextCtrlNameStr);
    m_pEditor->SetFont(wxFont(12, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false));
    m_pEditor->GetBuffer().SetStyleSheet(CSkinManager::getGlobalInstance()->GetStyleSheet());
    // The design's texts are black unless coloured: a dark theme's field
    // gives way to white.
    wxutil::MatchBackgroundToText(m_pEditor, *wxBLACK);
    // The proportion of 1 gives the editor all the spare height, while the button row below keeps
    // its own.
    main->Add(m_pEditor, 1, wxEXPAND | wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // An empty stretching item takes the free width and so pushes both buttons to the right.
    buttons->Add(0, 0, 1, wxEXPAND | wxALL, 5);
    m_pOkButton = new wxButton(this, ID_OK, Text("Ok", "&Ok"), wxDefaultPosition, wxDefaultSize, 0);
    buttons->Add(m_pOkButton, 0, wxALL, 5);
    auto* cancel = new wxButton(this, wxID_CANCEL, Text("Cancel", "&Cancel"), wxDefaultPosition, wxDefaultSize, 0);
    buttons->Add(cancel, 0, wxALL, 5);
    main->Add(buttons, 0, wxEXPAND | wxALL, 5);

    SetSizer(main);
    // DoModal computes the frame's place and size from the editor's position and size, so the
    // layout has to be done before it is called.
    Layout();
}

// Passing no disabled picture leaves it to wxWidgets to derive one. A toggle tool becomes a check
// tool, which its update handler can show as pressed.
void CEditTextDialog::AddTool(wxToolBar* toolBar, int id, wxBitmap const& bitmap, wxString tooltip, bool toggle) {
    toolBar->AddTool(id, wxEmptyString, wxutil::ToolPicture(bitmap), wxNullBitmap,
                     toggle ? wxITEM_CHECK : wxITEM_NORMAL, tooltip, wxEmptyString, nullptr);
}

// Gives command events to the focused window inside the dialog before the dialog handles them
// itself, so that Undo or Copy works on the field being edited. Child focus, creation and
// destruction events are command events in wxWidgets too, but they concern the window that sent
// them and are kept out. Nothing is forwarded once the dialog is being deleted.
bool CEditTextDialog::ProcessEvent(wxEvent& event) {
    if (event.IsCommandEvent() && event.GetEventType() != wxEVT_CHILD_FOCUS && !IsBeingDeleted() &&
        event.GetEventType() != wxEVT_DESTROY && event.GetEventType() != wxEVT_CREATE) {
        wxWindow* focus = wxFindFocusDescendant(this);
        // Paste's state for a field other than the editor (here or in Font
        // Settings over the dialog) from the clipboard as last seen: the
        // field's own answer asks the clipboard's owner at every idle time
        // and waits in a loop of its own, where no window is drawn.
        if (event.GetEventType() == wxEVT_UPDATE_UI && event.GetId() == wxID_PASTE && focus != nullptr &&
            focus != m_pEditor) {
            // A text field inherits from both wxWindow and wxTextEntry, so the cast finds the text
            // side of the focused window. For a button it gives null, and Paste is disabled.
            auto const* entry = dynamic_cast<wxTextEntry const*>(focus);
            static_cast<wxUpdateUIEvent&>(event).Enable(entry != nullptr && entry->IsEditable() &&
                                                        CClipboardWatch::Get()->HasText());
            return true;
        }
        // A handled event ends here. One that the focused window does not take falls through to
        // the dialog's own handlers below.
        if (focus != nullptr && m_eventForwarder.ProcessEvent(event, focus, true)) return true;
    }
    return wxEvtHandler::ProcessEvent(event);
}

// Hands the key to the editor as if it had been pressed there, so that a key pressed before the
// dialog was open is not lost.
void CEditTextDialog::StartingKey(wxKeyEvent& key) {
    CProcessEventHandler forwarder;
    forwarder.ProcessEvent(key, m_pEditor, true);
}

// An empty rectangle has the width 0, which makes the full version centre the dialog.
bool CEditTextDialog::DoModal(EditorMode mode, wxRichTextBuffer* buffer) {
    return DoModal(mode, buffer, wxRect(0, 0, 0, 0), nullptr);
}

bool CEditTextDialog::DoModal(EditorMode mode, wxRichTextBuffer* buffer, wxRect const& rect) {
    return DoModal(mode, buffer, rect, nullptr);
}

// The shorter versions end here. The buffer must not be null. True is returned only after OK;
// after any other ending nothing is written back to the buffer. A rectangle, in screen
// coordinates, says where the editor itself should lie, not the frame.
bool CEditTextDialog::DoModal(EditorMode mode, wxRichTextBuffer* buffer, wxRect const& rect, wxKeyEvent* startingKey) {
    if (rect.width == 0) {
        Centre(wxBOTH);
    } else {
        // Sets a lower limit of 450 by 50 for the editor: a rectangle of 300 by 20 gives 450 by
        // 50, while one of 500 by 200 is taken as it is.
        int const targetWidth = rect.width > 449 ? rect.width : 450;
        int const targetHeight = rect.height > 49 ? rect.height : 50;
        // A hidden frame has no screen position for its children: the
        // editor's place inside the frame then comes from the frame's sizes.
        wxPoint const offset = IsShown() ? m_pEditor->GetScreenPosition() - GetScreenPosition()
                                         : ClientOriginInFrame(this) + m_pEditor->GetPosition();
        // Moves the frame back by the editor's place inside it, so that the editor lands on the
        // rectangle. With rect.x 200 and an offset of 13 the frame goes to 183, and the editor
        // starts at 196, 4 pixels before the rectangle.
        Move(rect.x - offset.x - 4, rect.y - offset.y - 4);
        wxSize const frame = GetSize();
        wxSize const editor = m_pEditor->GetSize();
        // What surrounds the editor is added to the wanted size. With a target of 450, a frame of
        // 600 and an editor of 580, the frame becomes 470 wide and leaves 450 for the editor.
        SetSize(targetWidth + frame.x - editor.x, targetHeight + frame.y - editor.y);
    }

    m_pEditor->LoadBuffer(*buffer);
    wxRichTextRange const range = buffer->GetOwnRange();
    if (range.GetEnd() >= range.GetStart()) {
        m_pEditor->SelectAll();
        m_pEditor->MoveEnd(0);
    }
    m_pEditor->MoveCaret(0, true);
    // The key comes after the text is loaded and the caret is set; sent earlier, its effect would
    // be lost when the buffer is loaded.
    if (startingKey != nullptr) StartingKey(*startingKey);

    m_pEditor->SetFocus();
    // Runs the update handlers once before the window is shown, so the menus and tools start with
    // the state of the loaded text.
    UpdateWindowUI(wxUPDATE_UI_NONE);

    // The array size has to match the count passed to the table, which copies the entries, so a
    // local array is enough. Ctrl+A goes out as a command and reaches the focused window through
    // ProcessEvent.
    wxAcceleratorEntry entries[4];
    entries[0].Set(wxACCEL_NORMAL, WXK_ESCAPE, wxID_CANCEL);
    entries[1].Set(wxACCEL_CTRL, WXK_RETURN, ID_OK);
    entries[2].Set(wxACCEL_ALT, 'S', ID_OK);
    entries[3].Set(wxACCEL_CTRL, 'A', wxID_SELECTALL);
    SetAcceleratorTable(wxAcceleratorTable(4, entries));
    Layout();

    if (ShowModal() != wxID_OK) return false;

    wxString text = m_pEditor->GetValue();
    // In the theme editor the result is plain text in a single style, the one at the start of the
    // editor's text; formatting that differs further on is not kept. An empty text takes the other
    // branch and is saved as it is.
    if (mode == EditorModeTheme && !text.empty()) {
        wxRichTextAttr style;
        m_pEditor->GetStyle(0, style);
        // Clearing and refilling must not become undo steps in the caller's buffer. Begin and End
        // have to stay paired, or undo would remain suppressed for that buffer.
        buffer->BeginSuppressUndo();
        buffer->Clear();
        zuvo::P<IContentProvider> provider = CGraphicElement::GetContentProvider();
        if (!m_contentId.empty() && !provider.isNull()) {
            // With a content id, the provider's value for the theme takes the place of the typed
            // text. An empty value leaves the typed text as it is.
            wxString value = provider->ContentIdToThemeValue(m_contentId);
            if (!value.empty()) text = value;
        }
        buffer->InsertTextWithUndo(0, text, nullptr, 0);
        buffer->EndSuppressUndo();
        // The range is asked for after the insertion so that it covers the new text; one taken
        // before would describe the old contents.
        buffer->SetStyle(buffer->GetOwnRange(), style, 0);
    } else {
        m_pEditor->SaveBuffer(*buffer);
    }
    // The contents were changed directly, so the whole layout is marked as out of date and is
    // worked out anew when next needed.
    buffer->Invalidate(wxRICHTEXT_ALL);
    return true;
}

void CEditTextDialog::OnBold(wxCommandEvent&) { m_pEditor->ApplyBoldToSelection(); }
void CEditTextDialog::OnItalic(wxCommandEvent&) { m_pEditor->ApplyItalicToSelection(); }
void CEditTextDialog::OnUnderline(wxCommandEvent&) { m_pEditor->ApplyUnderlineToSelection(); }
void CEditTextDialog::OnAlignLeft(wxCommandEvent&) { m_pEditor->ApplyAlignmentToSelection(wxTEXT_ALIGNMENT_LEFT); }
void CEditTextDialog::OnAlignCentre(wxCommandEvent&) {
    m_pEditor->ApplyAlignmentToSelection(wxTEXT_ALIGNMENT_CENTRE);
}
void CEditTextDialog::OnAlignRight(wxCommandEvent&) { m_pEditor->ApplyAlignmentToSelection(wxTEXT_ALIGNMENT_RIGHT); }

void CEditTextDialog::OnUpdateBold(wxUpdateUIEvent& event) { event.Check(m_pEditor->IsSelectionBold()); }
void CEditTextDialog::OnUpdateItalic(wxUpdateUIEvent& event) { event.Check(m_pEditor->IsSelectionItalics()); }
void CEditTextDialog::OnUpdateUnderline(wxUpdateUIEvent& event) { event.Check(m_pEditor->IsSelectionUnderlined()); }
void CEditTextDialog::OnUpdateAlignLeft(wxUpdateUIEvent& event) {
    event.Check(m_pEditor->IsSelectionAligned(wxTEXT_ALIGNMENT_LEFT));
}
void CEditTextDialog::OnUpdateAlignCentre(wxUpdateUIEvent& event) {
    event.Check(m_pEditor->IsSelectionAligned(wxTEXT_ALIGNMENT_CENTRE));
}
void CEditTextDialog::OnUpdateAlignRight(wxUpdateUIEvent& event) {
    event.Check(m_pEditor->IsSelectionAligned(wxTEXT_ALIGNMENT_RIGHT));
}

// Reads the style at the insertion point, changes one attribute as the command says and applies it
// to the selection, or to the paragraph with the insertion point when nothing is selected. In a
// selection of several paragraphs the new value thus comes from one place and is given to all of
// them. If no style can be read, nothing happens.
void CEditTextDialog::ChangeParagraph(long flag, int command) {
    wxRichTextAttr attr;
    attr.SetFlags(flag);
    if (!m_pEditor->GetStyle(m_pEditor->GetInsertionPoint(), attr)) return;
    long const point = m_pEditor->GetInsertionPoint();
    // The paragraph at the insertion point (ranges here end after their last position).
    wxRichTextRange range(point, point + 1);
    if (m_pEditor->HasSelection()) range = m_pEditor->GetSelectionRange();
    long flags = flag;
    switch (command) {
    // wxWidgets counts line spacing in tenths of a line, so 15 is one and a half lines and 20 is
    // double.
    case ParagraphLineSingle: attr.SetLineSpacing(0); break;
    case ParagraphLineHalf: attr.SetLineSpacing(15); break;
    case ParagraphLineDouble: attr.SetLineSpacing(20); break;
    // Paragraph distances are in tenths of a millimetre: each step adds 20, which is 2 mm, after
    // the paragraph.
    case ParagraphSpacingMore: attr.SetParagraphSpacingAfter(attr.GetParagraphSpacingAfter() + 20); break;
    case ParagraphSpacingLess:
        // A step is taken only if it fits whole: 20 becomes 0, but 10 stays 10. This keeps the
        // spacing from going below zero.
        if (attr.GetParagraphSpacingAfter() < 20) return;
        attr.SetParagraphSpacingAfter(attr.GetParagraphSpacingAfter() - 20);
        break;
    // Each step moves the paragraph by 100 tenths of a millimetre, which is 1 cm. The second
    // argument sets the extra indent of the lines after the first to 0.
    case ParagraphIndentMore: attr.SetLeftIndent(attr.GetLeftIndent() + 100, 0); break;
    case ParagraphIndentLess:
        if (attr.GetLeftIndent() <= 0) return;
        // The last step may be shorter than the others: an indent of 60 gives max(0, -40) = 0. The
        // cast gives both arguments of std::max the same type.
        attr.SetLeftIndent(std::max(0L, static_cast<long>(attr.GetLeftIndent()) - 100), 0);
        flags = attr.GetFlags() | flag;
        break;
    default: return;
    }
    attr.SetFlags(flags);
    m_pEditor->SetStyle(range, wxRichTextAttr(attr));
}

void CEditTextDialog::OnLineSpacingSingle(wxCommandEvent&) {
    ChangeParagraph(wxTEXT_ATTR_LINE_SPACING, ParagraphLineSingle);
}
void CEditTextDialog::OnLineSpacingHalf(wxCommandEvent&) { ChangeParagraph(wxTEXT_ATTR_LINE_SPACING, ParagraphLineHalf); }
void CEditTextDialog::OnLineSpacingDouble(wxCommandEvent&) {
    ChangeParagraph(wxTEXT_ATTR_LINE_SPACING, ParagraphLineDouble);
}
void CEditTextDialog::OnParagraphSpacingMore(wxCommandEvent&) {
    ChangeParagraph(wxTEXT_ATTR_PARA_SPACING_AFTER, ParagraphSpacingMore);
}
void CEditTextDialog::OnParagraphSpacingLess(wxCommandEvent&) {
    ChangeParagraph(wxTEXT_ATTR_PARA_SPACING_AFTER, ParagraphSpacingLess);
}
void CEditTextDialog::OnIndentMore(wxCommandEvent&) { ChangeParagraph(wxTEXT_ATTR_LEFT_INDENT, ParagraphIndentMore); }
void CEditTextDialog::OnIndentLess(wxCommandEvent&) { ChangeParagraph(wxTEXT_ATTR_LEFT_INDENT, ParagraphIndentLess); }

// Shared by the font, format and paragraph commands, which differ in the pages shown and in how
// the result is applied. The range is fixed before the dialog opens and serves both for reading
// the style and for applying it, so the two always concern the same text. Cancel applies nothing.
void CEditTextDialog::ShowFormattingDialog(long pages, wxString const& title, int applyFlags, bool ownRange) {
    // A selection comes first; without one the command covers the whole text. In the last case the
    // 1 is added because the range ends after its last position: a last position of 9 gives 0 to
    // 10.
    wxRichTextRange range;
    if (m_pEditor->HasSelection())
        range = m_pEditor->GetSelectionRange();
    else if (ownRange)
        range = m_pEditor->GetBuffer().GetOwnRange();
    else
        range = wxRichTextRange(0, m_pEditor->GetLastPosition() + 1);
    CFormattingDialog dialog(pages, this, title, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE);
    dialog.GetStyle(m_pEditor, range);
    if (dialog.ShowModal() == wxID_OK) dialog.ApplyStyle(m_pEditor, range, applyFlags);
}

void CEditTextDialog::OnFont(wxCommandEvent&) {
    ShowFormattingDialog(wxRICHTEXT_FORMAT_FONT, Text("FontDialog", "Font Settings"),
                         wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_OPTIMIZE |
                             wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY,
                         true);
}

// The flag for characters only is left out here and in OnParagraph, because indents, tabs and
// bullets belong to paragraphs and would not be applied with it.
void CEditTextDialog::OnFormat(wxCommandEvent&) {
    ShowFormattingDialog(wxRICHTEXT_FORMAT_FONT | wxRICHTEXT_FORMAT_INDENTS_SPACING | wxRICHTEXT_FORMAT_TABS |
                             wxRICHTEXT_FORMAT_BULLETS,
                         _("Formatting"), wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_OPTIMIZE, false);
}

void CEditTextDialog::OnParagraph(wxCommandEvent&) {
    ShowFormattingDialog(wxRICHTEXT_FORMAT_INDENTS_SPACING | wxRICHTEXT_FORMAT_TABS | wxRICHTEXT_FORMAT_BULLETS,
                         _("Formatting"), wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_OPTIMIZE, false);
}

// Serves both the format and the paragraph command: they need a selection, and the colour combo is
// enabled and disabled along with them.
void CEditTextDialog::OnUpdateFormat(wxUpdateUIEvent& event) {
    bool const enable = m_pEditor->HasSelection();
    event.Enable(enable);
    if (m_pColorCombo != nullptr) m_pColorCombo->Enable(enable);
}

// Uses the regular update event of the font command to show the colour at the start of the
// selection. It does not touch the event, so the font command stays available without a selection,
// where it acts on the whole text.
void CEditTextDialog::OnUpdateFormatFont(wxUpdateUIEvent&) {
    if (!m_pEditor->HasSelection()) return;
    // Setting a colour control may send a change event. The lock makes both change handlers ignore
    // it, so the colour of the first character is not spread over the rest of the selection.
    m_bColorLock = true;
    wxRichTextAttr attr;
    if (m_pEditor->GetStyle(m_pEditor->GetSelectionRange().GetStart(), attr)) {
        if (m_pColorCombo != nullptr) m_pColorCombo->SetColor(attr.GetTextColour());
        if (m_pColorPicker != nullptr) m_pColorPicker->SetColor(attr.GetTextColour());
    }
    m_bColorLock = false;
}

void CEditTextDialog::OnInsertSymbol(wxCommandEvent&) {
    wxRichTextAttr attr;
    attr.SetFlags(wxTEXT_ATTR_FONT);
    wxString normalFont;
    bool const read = m_pEditor->GetStyle(m_pEditor->GetInsertionPoint(), attr);
    // The font at the insertion point is given to the picker as the normal text font; the name
    // stays empty when no style or font could be read.
    if (read && attr.HasFont()) normalFont = attr.GetFontFaceName();

    wxString const caption =
        wxutil::CLocaleManager::getGlobalInstance()->getLocalStringWXStyle(L"Symbols", static_cast<wchar_t const*>(nullptr));
    wxSymbolPickerDialog picker("*", wxEmptyString, normalFont, this, wxID_ANY, caption, wxDefaultPosition,
                                wxSize(400, 300), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    if (picker.ShowModal() != wxID_OK || !picker.HasSelection()) return;
    // The position has to be taken before the symbol is written, because writing moves the
    // insertion point behind it.
    long const point = m_pEditor->GetInsertionPoint();
    m_pEditor->WriteText(picker.GetSymbol());
    // An empty font name means the normal text font, so the symbol keeps the style it was written
    // with. Otherwise only the symbol itself is restyled: written at 7, it takes the range from 7
    // to 8.
    if (!picker.GetFontName().empty()) {
        attr.SetFontFaceName(picker.GetFontName());
        attr.SetFlags(attr.GetFlags() | wxTEXT_ATTR_FONT);
        m_pEditor->SetStyle(point, point + 1, attr);
    }
}

void CEditTextDialog::OnInsertURL(wxCommandEvent&) {
    wxString const url =
        wxGetTextFromUser(Text("Url", "URL:"), Text("InsertUrl", "Insert URL"), wxEmptyString, this, -1, -1, true);
    // Cancel and an empty entry both give an empty text, so neither inserts anything.
    if (url.empty()) return;
    wxRichTextAttr style;
    style.SetTextColour(*wxBLUE);
    style.SetFontUnderlined(true);
    style.SetFlags(wxTEXT_ATTR_TEXT_COLOUR | wxTEXT_ATTR_FONT_UNDERLINE);
    // The style and the link are opened before the text and closed in reverse order after it. If
    // either stayed open, text written next would still be part of the link or stay blue and
    // underlined. The address serves as the visible text and as the target.
    m_pEditor->BeginStyle(style);
    m_pEditor->GetBuffer().BeginURL(url, wxEmptyString);
    m_pEditor->WriteText(url);
    m_pEditor->GetBuffer().EndURL();
    m_pEditor->EndStyle();
}

// SetTextColour also sets the flag for the colour, so no other attribute of the selected
// characters is changed. The change can be undone.
void CEditTextDialog::ApplyTextColour(wxColour const& colour) {
    wxRichTextAttr attr;
    attr.SetTextColour(colour);
    m_pEditor->SetStyleEx(m_pEditor->GetSelectionRange(), attr,
                          wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
}

void CEditTextDialog::OnChangeColorCombo(wxCommandEvent&) {
    if (m_bColorLock || m_pColorCombo == nullptr) return;
    ApplyTextColour(m_pColorCombo->GetColor());
}

// Takes the colour from the event, unlike the combo handler, which asks its control. Both obey the
// same lock.
void CEditTextDialog::OnChangeColorPicker(CColorEvent& event) {
    if (m_bColorLock) return;
    ApplyTextColour(event.GetColor());
}

void CEditTextDialog::OnURL(wxTextUrlEvent&) {}

void CEditTextDialog::OnOk(wxCommandEvent&) {
    // A file holding a text beyond what a page shows would be refused when
    // it is opened again: the user hears it here, and the dialog stays.
    wxString const beyond = m_pEditor != nullptr ? RichTextBeyondPage(m_pEditor->GetBuffer()) : wxString();
    if (!beyond.empty()) {
        wxString text = wxutil::_wx("graphics.CEditTextDialog.BeyondPage", "The text %WHY%. Shorten it to keep it.");
        text.Replace("%WHY%", beyond);
        wxMessageBox(text, wxutil::_wx("graphics.CEditTextDialog.Information", "Information"), wxOK | wxCENTRE, this);
        return;
    }
    EndModal(wxID_OK);
}

void CEditTextDialog::OnCancel(wxCommandEvent& event) {
    // Escape in an open menu closes the menu alone.
    if (LeaveEscapeToMenu(event)) return;
    // Any result other than wxID_OK makes DoModal return false, which leaves the caller's buffer
    // as it was.
    EndModal(wxID_CANCEL);
}

void CEditTextDialog::OnClose(wxCloseEvent& event) {
    // The caret is stopped but kept: the editor's idle handling uses it
    // until the window is gone.
    if (m_pEditor != nullptr) {
        // A wxCaret counts how often it was shown and disappears only after as many calls of Hide,
        // so a single call might leave it visible. Hence the loop.
        if (wxCaret* caret = m_pEditor->GetCaret()) {
            while (caret->IsVisible()) caret->Hide();
        }
    }
    // Takes the focus away from the editor before the window closes.
    if (m_pOkButton != nullptr) m_pOkButton->SetFocus();
    // Skipping passes the event on, so that the normal closing still takes place.
    event.Skip();
}

} // namespace graphics::components
