#include "graphics/dialogs/RichTextCtrl.h"

#include <cstring>
#include <exception>
#include <vector>

#include <wx/clipbrd.h>
#include <wx/cmdproc.h>
#include <wx/msgdlg.h>
#include <wx/mstream.h>

#include "graphics/clipboard/Clipboard.h"
#include "graphics/clipboard/ClipboardWatch.h"
#include "graphics/dialogs/TextCaret.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicImage.h"
#include "graphics/render/EffectDC.h"
#include "graphics/richtext/RichTextPicture.h"
#include "graphics/richtext/RichTextXml.h"
#include "wxutil/WXString.h"

namespace graphics::components {

wxBEGIN_EVENT_TABLE(CRichTextCtrl, wxRichTextCtrl)
    EVT_PAINT(CRichTextCtrl::OnPaint)
wxEND_EVENT_TABLE()

CRichTextCtrl::CRichTextCtrl() {}

CRichTextCtrl::CRichTextCtrl(wxWindow* parent, int id, wxString const& value, wxPoint const& pos, wxSize const& size,
                             long style, wxValidator const& validator, wxString const& name)
    : wxRichTextCtrl(parent, id, value, pos, size, style, validator, name) {
    UseOwnCaret();
}

CRichTextCtrl::~CRichTextCtrl() {}

bool CRichTextCtrl::Create(wxWindow* parent, int id, wxString const& value, wxPoint const& pos, wxSize const& size,
                           long style, wxValidator const& validator, wxString const& name) {
    if (!wxRichTextCtrl::Create(parent, id, value, pos, size, style, validator, name)) return false;
    UseOwnCaret();
    return true;
}

void CRichTextCtrl::UseOwnCaret() {
    // wxWidgets' caret here is drawn by its paint alone, which this control
    // replaces; shown and hidden around a paint it asked for the next one.
    wxCaret* const old = GetCaret();
    wxSize const size = old != nullptr ? old->GetSize() : wxSize(wxRICHTEXT_DEFAULT_CARET_WIDTH, 16);
    bool const shown = old != nullptr && old->IsVisible();
    auto* caret = new CTextCaret(this, size.x, size.y);
    SetCaret(caret);
    if (shown) caret->Show();
    PositionCaret();
}

bool CRichTextCtrl::IsCaretBlinking() const {
    auto const* caret = dynamic_cast<CTextCaret const*>(GetCaret());
    return caret != nullptr && caret->IsBlinking();
}

bool CRichTextCtrl::LoadBuffer(wxRichTextBuffer& buffer) {
    wxRichTextBuffer& own = GetBuffer();
    own.Clear();
    delete own.GetCommandProcessor();
    own.Init();
    own.Copy(buffer);
    own.Invalidate(wxRICHTEXT_ALL);
    DiscardEdits();
    SetInsertionPoint(0);
    LayoutContent(false);
    PositionCaret();
    SetupScrollbars(true);
    Refresh(false);
    return true;
}

void CRichTextCtrl::SaveBuffer(wxRichTextBuffer& buffer) {
    wxMemoryOutputStream out;
    SaveRichTextXML(GetBuffer(), out);
    wxMemoryInputStream in(out);
    LoadRichTextXML(buffer, in);
    if (buffer.GetCommandProcessor() != nullptr) buffer.GetCommandProcessor()->ClearCommands();
}

namespace {

// Whether the clipboard's picture is pasted: it holds neither a rich text
// nor text, which wxWidgets pastes, but a picture of a type other programs
// offer.
bool PastesPicture() {
    CClipboard* clipboard = CClipboard::Get();
    return !clipboard->DataAvailable(wxDataFormat(wxRichTextBufferDataObject::GetRichTextBufferFormatId())) &&
           !clipboard->TextDataAvailable() && !clipboard->DataAvailable(wxDataFormat(wxDF_UNICODETEXT)) &&
           clipboard->BitmapDataAvailable();
}

// The picture the clipboard offers as a picture: of the program's own
// document of one image, that image's as stored; else another program's
// picture, as it came where it is a PNG, a JPEG or a BMP, else (a GIF, a
// TIFF) as the PNG of its pixels, as a saved text keeps it. Null when there
// is none that decodes.
PictureRef ClipboardPicture(wxSize* tooLarge) {
    CClipboard* clipboard = CClipboard::Get();
    if (clipboard->GraphicDocumentDataAvailable()) {
        zuvo::P<CGraphicDocument> document;
        try {
            document = clipboard->GetGraphicDocumentData();
        } catch (std::exception const&) {
            document = nullptr;
        }
        if (document != nullptr && document->GetItemCount() == 1) {
            zuvo::P<CGraphicElement> element = document->GetItem(0);
            auto* image = dynamic_cast<CGraphicImage*>(element.get());
            if (image != nullptr && !image->IsEmpty() && image->GetPicture()->HasBytes()) {
                int const type = image->GetPicture()->GetType();
                if (type == wxBITMAP_TYPE_PNG || type == wxBITMAP_TYPE_JPEG) return image->GetPicture();
            }
        }
    }
    PictureRef const offered = clipboard->GetPictureData(tooLarge);
    if (!offered) return nullptr;
    int const type = offered->GetType();
    if (type == wxBITMAP_TYPE_PNG || type == wxBITMAP_TYPE_JPEG || type == wxBITMAP_TYPE_BMP) return offered;
    return CPicture::OfMadeImage(offered->GetWhole(), type);
}

} // namespace

bool CRichTextCtrl::CanPaste() const {
    return wxRichTextCtrl::CanPaste() || (IsEditable() && CClipboard::Get()->BitmapDataAvailable());
}

void CRichTextCtrl::Paste() {
    if (!CanPaste()) return;
    if (!PastesPicture()) {
        wxRichTextCtrl::Paste();
        return;
    }
    // The picture's own bytes go into the text, as its type: not decoded
    // and encoded again.
    wxSize tooLarge;
    PictureRef const picture = ClipboardPicture(&tooLarge);
    std::vector<char> bytes;
    if (!picture || !picture->ReadBytes(bytes) || bytes.empty()) {
        // Paste was on: the user hears why nothing came.
        wxString const why = tooLarge != wxSize() ? PictureTooLargeText(tooLarge.x, tooLarge.y)
                                                  : ClipboardPictureNotDecodedText();
        wxMessageDialog box(wxGetTopLevelParent(this), why, wxutil::_wx("graphics.CEditor.Information", "Information"),
                            wxOK | wxICON_INFORMATION | wxCENTRE);
        box.ShowModal();
        return;
    }
    auto* image = new CRichTextPicture();
    wxRichTextImageBlock& block = image->GetImageBlock();
    auto* data = new unsigned char[bytes.size()];
    std::memcpy(data, bytes.data(), bytes.size());
    block.SetData(data);
    block.SetDataSize(bytes.size());
    block.SetImageType(static_cast<wxBitmapType>(picture->GetType()));
    image->SetPicture(picture);
    image->SetAttributes(GetDefaultStyleEx());
    BeginBatchUndo(_("Paste"));
    long position = GetCaretPosition();
    DeleteSelectedContent(&position);
    GetFocusObject()->InsertObjectWithUndo(&GetBuffer(), position + 1, image, this, 0);
    EndBatchUndo();
}

bool CRichTextCtrl::ProcessEvent(wxEvent& event) {
    // wxRichTextCtrl takes every key it is offered, the function keys too;
    // left unhandled, they go on to the window as in any other control.
    wxEventType const type = event.GetEventType();
    if (type == wxEVT_KEY_DOWN || type == wxEVT_CHAR) {
        int const key = static_cast<wxKeyEvent&>(event).GetKeyCode();
        if (key >= WXK_F1 && key <= WXK_F24) return false;
    }
    // Paste's state from the clipboard as last seen. wxWidgets asks the
    // clipboard's owner at every idle time and waits for the answer in a
    // loop of its own, where the program draws nothing: a busy or hung
    // owner froze the dialog.
    if (type == wxEVT_UPDATE_UI && event.GetId() == wxID_PASTE) {
        CClipboardWatch const* watch = CClipboardWatch::Get();
        static_cast<wxUpdateUIEvent&>(event).Enable(IsEditable() && (watch->HasText() || watch->HasBitmap()));
        return true;
    }
    return wxRichTextCtrl::ProcessEvent(event);
}

void CRichTextCtrl::OnPaint(wxPaintEvent&) {
    auto* caret = dynamic_cast<CTextCaret*>(GetCaret());
    if (caret != nullptr) caret->BeginPaint();
    {
        TEffectDCBase<wxPaintDC, wxWindow*> dc(this);
        dc.m_bContrastOutline = true;
        dc.m_contrastColour = GetBackgroundColour();
        PrepareDC(dc);
        dc.SetFont(GetFont());
        PaintBackground(dc);

        wxRect drawingArea(GetUpdateRegion().GetBox());
        drawingArea.SetPosition(GetLogicalPoint(drawingArea.GetPosition()));
        wxRect availableSpace(wxPoint(0, 0), GetClientSize());
        wxRichTextDrawingContext context(&GetBuffer());
        if (GetBuffer().IsDirty()) {
            GetBuffer().Layout(dc, context, availableSpace, availableSpace,
                               wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_VARIABLE_HEIGHT);
            GetBuffer().Invalidate(wxRICHTEXT_NONE);
            SetupScrollbars(false, true);
        }
        GetBuffer().Draw(dc, context, GetBuffer().GetOwnRange(), GetSelection(), drawingArea, 0, 0);
        PositionCaret();
        // Black on the white field, white on a dark one.
        if (caret != nullptr) caret->Draw(dc, GetBackgroundColour().GetLuminance() > 0.5 ? *wxBLACK : *wxWHITE);
    }
    if (caret != nullptr) caret->EndPaint();
}

} // namespace graphics::components
