// Editing elements in their dialogs, new pictures for images and the page's
// background. The routines build unperformed operations; the commands
// perform them as one undo step each.
#include <unistd.h>

#include <memory>
#include <string>
#include <utility>

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/richtext/richtextbuffer.h>

#include "graphics/components/GuiUtil.h"
#include "graphics/dialogs/EditShapeDialog.h"
#include "graphics/dialogs/EditTableDialog.h"
#include "graphics/dialogs/EditTextDialog.h"
#include "graphics/editor/Editor.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicImage.h"
#include "graphics/elements/GraphicTable.h"
#include "graphics/elements/GraphicText.h"
#include "graphics/elements/Tags.h"
#include "graphics/render/SkinManager.h"
#include "graphics/text/FormatString.h"
#include "graphics/undo/ElementOperations.h"
#include "graphics/undo/ImageTextOperations.h"
#include "graphics/undo/Operation.h"
#include "wxutil/FileInput.h"
#include "wxutil/PictureInput.h"
#include "wxutil/WXString.h"

namespace graphics::components {

namespace {

// Pictures wider or higher than this are scaled down when loaded.
int const maxPictureSide = 3000;

// The prompt for files used unless another is set in Prompts. The path is written only when the
// user confirms; on cancel the caller's string keeps its value and the result is false.
bool OpenFileDialog(wxWindow* parent, wxString const& title, wxString const& filter, wxString const& folder,
                    wxString& path) {
    // wxFD_FILE_MUST_EXIST is not among the flags, so callers have to cope with a path that names
    // no file. NotLoadedReason has a text of its own for that case.
    wxFileDialog dialog(parent, title, wxEmptyString, wxEmptyString, filter, wxFD_OPEN | wxFD_PREVIEW);
    dialog.Centre(wxBOTH);
    dialog.SetDirectory(DialogFolder({folder}));
    if (dialog.ShowModal() != wxID_OK) return false;
    path = dialog.GetPath();
    return true;
}

// The matching prompt for messages. It is modal, so the caller goes on only after the user has
// closed it.
void MessageBox(wxString const& text, wxString const& caption) {
    wxMessageBox(text, caption, wxOK | wxCENTRE);
}

// GTK's patterns are case-sensitive: each letter matches both cases.
wxString AnyCasePattern(wxString const& extension) {
    // "png" becomes "*.[pP][nN][gG]", which matches "a.png", "A.PNG" and "a.Png" alike.
    wxString pattern = "*.";
    for (wxUniChar c : extension) {
        wxString const letter(c);
        pattern << "[" << letter.Lower() << letter.Upper() << "]";
    }
    return pattern;
}

// Handles the events that are already queued, such as the repaint of the area a closed file dialog
// has covered, before the caller starts slow work. Their handlers run inside this call. Without an
// application object there is no queue to empty.
void DispatchPending() {
    if (wxTheApp == nullptr) return;
    while (wxTheApp->Pending()) wxTheApp->Dispatch();
}

// The folder of a chosen file, as the editor keeps its default folders.
wxFileName FolderOf(wxString const& path) {
    // DirName makes a file name with a folder and no name part. "/pictures/a.png" gives the folder
    // "/pictures/"; built from the bare path, "pictures" would be taken for the name of a file.
    return wxFileName::DirName(wxFileName(path).GetPath(wxPATH_GET_VOLUME));
}

// Size and centre of a background of w x h pixels covering the rectangle.
void FitBackground(CGraphicImage* image, SRect const& area, int w, int h) {
    // Both factors divide by the picture's size, so w and h must not be zero. The callers make
    // sure of it with HasPicture.
    double const sx = area.width / w;
    double const sy = area.height / h;
    // The larger factor covers the area, the smaller would leave a strip free. For an area of 200
    // x 100 and a picture of 100 x 100 the factors are 2 and 1; with 2 the image becomes 200 x 200
    // and, being centred, reaches 50 beyond the area above and below.
    double const s = sy > sx ? sy : sx;
    image->SetSize(SSize(w * s, h * s));
    image->SetCenter(area.GetCenter());
}

// A missing bitmap, an invalid one and one without pixels all count as no picture, so callers need
// a single test before they divide by its size.
bool HasPicture(wxBitmap const* bitmap) {
    return bitmap != nullptr && bitmap->IsOk() && bitmap->GetWidth() > 0 && bitmap->GetHeight() > 0;
}

// The same rule where only the size is known, so that no bitmap has to be made just to ask.
bool HasPicture(wxSize const& size) {
    return size.x > 0 && size.y > 0;
}

// Why the file gave no picture, naming it: it cannot be read, it is larger
// than a picture file may be, its first bytes show no kind of picture that
// is read, or its picture did not decode.
wxString NotLoadedReason(wxString const& path) {
    // The file is opened again, since the failed loading leaves no reason behind. Only its length
    // and its first bytes are needed to choose the text, so the picture is not read a second time.
    unsigned long long length = 0;
    int const fd = wxutil::OpenRegularFile(path, length);
    std::string head;
    bool const read = fd >= 0 && wxutil::ReadBytes(fd, head, 8);
    // Closed before the text is chosen, so no branch below has to take care of it.
    if (fd >= 0) ::close(fd);
    wxString text;
    // When nothing was read the head is empty and this type tells nothing. The tests for a missing
    // and an unreadable file therefore have to come before those that look at it.
    wxBitmapType const type = wxutil::PictureTypeOf(head.data(), head.size());
    // A failed open has several causes. Only a path without a file is reported as missing; one
    // that exists but could not be opened falls through to the next branch and is called
    // unreadable.
    if (fd < 0 && !wxFileName::Exists(path)) {
        text = wxutil::_wx("graphics.CEditor.PictureMissing", "\"%FILE%\" does not exist.");
    } else if (!read) {
        text = wxutil::_wx("graphics.CEditor.PictureUnreadable", "\"%FILE%\" cannot be read.");
    } else if (length > wxutil::MaxPictureFileBytes) {
        // Shifting by 20 bits divides by 1,048,576 and drops the rest: a limit of 5,242,880 bytes
        // would be shown as 5 MB. %FILE% stays in the text until the end of the function.
        text = CFormatString(wxutil::_wx("graphics.CEditor.PictureFileTooLarge",
                                         "\"%FILE%\" is larger than %LIMIT% MB, more than a picture file may be."),
                             "LIMIT", wxString::Format("%zu", wxutil::MaxPictureFileBytes >> 20));
    } else if (type == wxBITMAP_TYPE_INVALID) {
        text = wxutil::_wx("graphics.CEditor.NoPicture",
                           "\"%FILE%\" is no picture the program can read (PNG, JPEG, GIF, BMP or TIFF).");
    } else {
        // TIFF is the remaining case and has no test of its own. A further picture type needs a
        // line here, or it would be reported as TIFF.
        wxString const kind = type == wxBITMAP_TYPE_PNG    ? "PNG"
                              : type == wxBITMAP_TYPE_JPEG ? "JPEG"
                              : type == wxBITMAP_TYPE_GIF  ? "GIF"
                              : type == wxBITMAP_TYPE_BMP  ? "BMP"
                                                           : "TIFF";
        text = CFormatString(wxutil::_wx("graphics.CEditor.PictureDamaged",
                                         "\"%FILE%\" is a %KIND% picture that cannot be decoded: it is damaged or "
                                         "of a form the program does not read."),
                             "KIND", kind);
    }
    // The path goes in last. Put in earlier, a file with "%KIND%" or "%LIMIT%" in its name could
    // have that part of its name replaced.
    return CFormatString(text, "FILE", path);
}

// What is said of a picture file that gave no picture.
wxString NotLoadedText(wxString const& path, wxSize const& tooLarge) {
    // A default wxSize is 0 x 0 and means that the picture was not refused for its size. Any other
    // value is the size it was refused for, and that alone is told, without examining the file
    // again.
    if (tooLarge != wxSize()) return PictureTooLargeText(tooLarge.x, tooLarge.y);
    return wxutil::_wx("graphics.CEditor.BitmapInvalid", "The image could'nt be loaded.") + "\n\n" +
           NotLoadedReason(path);
}

} // namespace

// ------------------------------------------------------------------ prompts and files

CEditor::SPrompts CEditor::DefaultPrompts() {
    // Made anew at each call, so the standard prompts can be put back after others have been set.
    return SPrompts{&OpenFileDialog, &MessageBox};
}

// One set shared by all editors, created at the first call. The reference lets a caller replace a
// prompt, for example to answer without showing a dialog; the change then holds for every editor
// until it is set back.
CEditor::SPrompts& CEditor::Prompts() {
    static SPrompts prompts = DefaultPrompts();
    return prompts;
}

// Builds the two choices of the file dialog in the form wxWidgets expects, description and pattern
// in turn, separated by bars. The key lets each caller have its own translation of the first
// description, while the patterns stay the same.
wxString CEditor::ImageFileFilter(char const* key) {
    wxString pattern;
    // The list has two spellings each for JPEG and TIFF. The description below names only the
    // short ones, but files with either spelling are shown.
    for (char const* extension : {"png", "jpg", "jpeg", "bmp", "gif", "tif", "tiff"}) {
        if (!pattern.empty()) pattern << ";";
        pattern << AnyCasePattern(extension);
    }
    // The bar inside the value ends the description and begins the pattern. The user reads "All
    // valid formats (*.png,*.jpg,*.bmp,*.gif,*.tif)", while the dialog filters by the patterns
    // that match both cases.
    CFormatString const valid(wxutil::_wx(key, "All valid formats %FORMATS%"),
                              "FORMATS", "(*.png,*.jpg,*.bmp,*.gif,*.tif)|" + pattern);
    CFormatString const all(wxutil::_wx("graphics.CGraphicImage.AllFiles", "All files %FORMATS%"), "FORMATS",
                            "(*.*)|*.*");
    // The first choice is the one a dialog starts with, so the pictures come before all files.
    return valid + "|" + all;
}

namespace {

// Called before each loading, so it must bear repetition: a handler is added only for a type that
// has none yet. wxImage takes over the handlers and deletes them itself, which is why they are
// created with new and not kept here.
void AddPictureHandlers() {
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    if (wxImage::FindHandler(wxBITMAP_TYPE_JPEG) == nullptr) wxImage::AddHandler(new wxJPEGHandler);
    if (wxImage::FindHandler(wxBITMAP_TYPE_BMP) == nullptr) wxImage::AddHandler(new wxBMPHandler);
    if (wxImage::FindHandler(wxBITMAP_TYPE_GIF) == nullptr) wxImage::AddHandler(new wxGIFHandler);
    if (wxImage::FindHandler(wxBITMAP_TYPE_TIFF) == nullptr) wxImage::AddHandler(new wxTIFFHandler);
}

} // namespace

// Loads the file into a bitmap in one go, where LoadPictureFile makes a picture that can keep the
// file's bytes. Every failure gives wxNullBitmap, so the caller tests IsOk. The size in tooLarge
// is set on success as well as on failure and may be left out with null.
wxBitmap CEditor::LoadImageFile(wxString const& path, wxSize* tooLarge) {
    AddPictureHandlers();
    wxutil::SPicture picture = wxutil::LoadPictureFile(path);
    if (tooLarge != nullptr) *tooLarge = picture.tooLarge;
    if (!picture.image.IsOk() || picture.image.GetWidth() <= 0 || picture.image.GetHeight() <= 0) return wxNullBitmap;
    // The image is moved out to spare a copy of its pixels, so picture.image must not be used
    // after this.
    return wxutil::BitmapOfPicture(std::move(picture.image));
}

// Gives a picture that keeps the file's own bytes, or a newly made smaller one when a side exceeds
// maxSide. A maxSide of 0 means no limit, as for backgrounds. Null stands for every failure, and
// tooLarge tells a refusal for size from the others.
PictureRef CEditor::LoadPictureFile(wxString const& path, int maxSide, wxSize* tooLarge) {
    // Reset before the first return, so that after any failure the caller can hand the value
    // straight to NotLoadedText and a size left from an earlier file cannot be reported.
    if (tooLarge != nullptr) *tooLarge = wxSize();
    AddPictureHandlers();
    std::string read;
    std::string why;
    if (!wxutil::ReadPictureFile(path, read, why)) return nullptr;
    auto bytes = std::make_shared<std::vector<char>>(read.begin(), read.end());
    // Swapping with an empty string releases the memory at once, where clear may keep it reserved.
    // Otherwise the file's content would be held twice during the decoding below.
    std::string().swap(read);
    PictureRef const picture = CPicture::OfBytes(bytes);
    if (!picture || !picture->Decodes()) {
        // Refused by its header: nothing is decoded, the size is told.
        if (tooLarge != nullptr) *tooLarge = wxutil::DecodePicture(bytes->data(), bytes->size()).tooLarge;
        return nullptr;
    }
    wxSize const size = picture->GetSize();
    // One side over the limit is enough: 4000 x 500 is scaled down for a limit of 3000, while 3000
    // x 3000 passes unchanged.
    if (maxSide > 0 && (size.x > maxSide || size.y > maxSide)) {
        SSize const fitted = GetFittingSize(SSize(maxSide, maxSide), SSize(size.x, size.y));
        // The conversion cuts off the fraction, so the short side of a very long picture could
        // become 0, for example from 0.4. An image needs at least one pixel each way, hence the
        // lower bound of 1.
        int const w = std::max(1, static_cast<int>(fitted.width));
        int const h = std::max(1, static_cast<int>(fitted.height));
        // A level that covers the wanted size is enough to scale down from, so a huge picture need
        // not be worked on at its full size.
        wxImage level = picture->GetLevel(picture->LevelCovering(w, h));
        if (!level.IsOk()) return nullptr;
        // Levels come in sizes of their own, so the exact one is made here. The costly scaling is
        // left out when the level already fits.
        if (level.GetWidth() != w || level.GetHeight() != h) level.Rescale(w, h, wxIMAGE_QUALITY_HIGH);
        return CPicture::OfMadeImage(level, picture->GetType());
    }
    // Decoded once, coarsely, to learn that the bytes decode (bytes that do
    // not give no picture): a view decodes the level it shows when it draws
    // it. A level a large view shows, kept for every photo inserted, held
    // the cache's memory of a whole cover.
    int const tried = 256;
    // The wanted size is held to the picture's own: 5000 x 3000 asks for a level covering 256 x
    // 256, and 100 x 80 asks for 100 x 80.
    if (!picture->GetLevel(picture->LevelCovering(std::min(tried, size.x), std::min(tried, size.y))).IsOk())
        return nullptr;
    return picture;
}

// Returns an empty string when no difference is found, "invalid" when either bitmap is missing or
// not valid, and otherwise a text for the first pixel that differs. It walks row by row over the
// first picture and compares red, green and blue, not transparency. "3,0 1:255,0,0 2:0,0,0" means
// that the pixel at x 3, y 0 is red in the first and black in the second.
wxString CompareImages(wxBitmap* first, wxBitmap* second) {
    if (first == nullptr || second == nullptr || !first->IsOk() || !second->IsOk()) return "invalid";
    // The colours of single pixels can be read from a wxImage but not from a wxBitmap. Converting
    // once before the loops keeps that cost out of them.
    wxImage const a = first->ConvertToImage();
    wxImage const b = second->ConvertToImage();
    for (int y = 0; y < a.GetHeight(); ++y) {
        for (int x = 0; x < a.GetWidth(); ++x) {
            wxString const one =
                wxString::Format("%d,%d 1:%d,%d,%d", x, y, a.GetRed(x, y), a.GetGreen(x, y), a.GetBlue(x, y));
            // The second picture ends before this pixel, which counts as a difference and is
            // written as a dash. The test must come before the comparison, which would otherwise
            // read outside the second picture.
            if (x >= b.GetWidth() || y >= b.GetHeight()) return one + " 2:-";
            if (a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
                a.GetBlue(x, y) != b.GetBlue(x, y))
                return one + wxString::Format(" 2:%d,%d,%d", b.GetRed(x, y), b.GetGreen(x, y), b.GetBlue(x, y));
        }
    }
    return wxString();
}

// ------------------------------------------------------------------ element editing

zuvo::P<COperationElement> CEditor::EditElement(CGraphicElement* element) {
    // Returns the operation that would carry out the edit, or null when there is nothing to
    // perform, be it that the user cancelled, the loading failed or the kind of element has no
    // editor.
    if (element == nullptr) return nullptr;
    zuvo::P<IEditorListener> listener = m_pEditorListener;
    if (listener != nullptr) {
        bool handled = false;
        zuvo::P<COperation> answer = listener->OnEditElement(element, handled);
        // Once the listener reports the element as handled, its answer is final. A null answer, or
        // an operation of another class, gives null, and the editor's own dialog does not open on
        // top of the listener's.
        if (handled) return zuvo::P<COperationElement>(zuvo::tryCast<COperationElement>(answer.get()));
    }
    zuvo::IBase* base = static_cast<zuvo::IBase*>(element);
    // Circular text is edited as text, in the same dialog. Kinds not listed here end like a
    // cancelled dialog, so the caller needs no special case for them.
    switch (element->GetType()) {
        case GraphicTypeImage:
            return EditGraphicImage(zuvo::cast<CGraphicImage>(base));
        case GraphicTypeText:
        case GraphicTypeTextCircle:
            return EditGraphicText(zuvo::cast<CGraphicText>(base));
        case GraphicTypeTable:
            return EditGraphicTable(zuvo::cast<CGraphicTable>(base));
        case GraphicTypeShape:
            return EditGraphicShape(zuvo::cast<CGraphicShape>(base));
        default:
            return nullptr;
    }
}

// The dialog works on a buffer of its own made from the element's text, so cancelling needs no
// restoring. The element changes only when the caller performs the returned compound.
zuvo::P<COperationElement> CEditor::EditGraphicText(CGraphicText* text) {
    CEditTextDialog* dialog = new CEditTextDialog(FindTopLevelWindow(this), wxDEFAULT_FRAME_STYLE, true, true);
    std::unique_ptr<wxRichTextBuffer> buffer(
        CSkinManager::getGlobalInstance()->CreateRichTextBuffer(text->GetRichTextBuffer()));
    dialog->SetContentId(text->GetContentId());
    bool const accepted = dialog->DoModal(GetEditorMode(), buffer.get());
    // wxWidgets windows are given up with Destroy and not with delete, as events for them may
    // still be waiting. It stands before the test so that a cancelled dialog goes as well; from
    // here on only the buffer is used.
    dialog->Destroy();
    if (!accepted) return nullptr;
    zuvo::P<COperationStackElement> compound =
        zuvo::newObj<COperationStackElement>(nullptr, wxutil::_wx("graphics.CGraphicText.ChangeText", "Change Text"));
    zuvo::P<COperationSetModified> modified = zuvo::newObj<COperationSetModified>(nullptr, wxString(), true);
    modified->AddElement(text);
    compound->Push(modified.get(), false);
    // The inner steps have empty names. The compound's name is the one the undo command shows,
    // here "Change Text".
    zuvo::P<COperationSetRichTextBuffer> change = zuvo::newObj<COperationSetRichTextBuffer>(nullptr, wxString());
    change->SetRichTextBuffer(*buffer);
    change->AddElement(text);
    compound->Push(change.get(), false);
    return compound;
}

// The dialog edits a copy, and the operation later assigns that copy to the table. The background
// and the mask are given to the dialog before it is shown.
zuvo::P<COperationElement> CEditor::EditGraphicTable(CGraphicTable* table) {
    CEditTableDialog* dialog = new CEditTableDialog(FindTopLevelWindow(this));
    dialog->SetBackgroundGraphicDocument(GetBackgroundGraphic().get(), table);
    dialog->SetBackgroundMask(GetGraphicMask().get());
    dialog->SetShowContentIds(GetShowEditorInfos());
    zuvo::P<CGraphicTable> copy = zuvo::newObj<CGraphicTable>();
    copy->Assign(table);
    bool const accepted = dialog->DoModal(GetEditorMode(), copy.get());
    dialog->Destroy();
    if (!accepted) return nullptr;
    zuvo::P<COperationStackElement> compound = zuvo::newObj<COperationStackElement>(
        nullptr, wxutil::_wx("graphics.CGraphicTable.ChangeTable", "Change Table"));
    // The copy is the source of the assignment and the element added below is its target. Swapping
    // the two would discard what the user has edited.
    zuvo::P<COperationAssignElement> assign = zuvo::newObj<COperationAssignElement>(nullptr, wxString(), copy.get());
    assign->AddElement(table);
    compound->Push(assign.get(), false);
    zuvo::P<COperationSetModified> modified = zuvo::newObj<COperationSetModified>(nullptr, wxString(), true);
    modified->AddElement(table);
    compound->Push(modified.get(), false);
    return compound;
}

// Works on a copy like the table's editing, but the dialog also gets the documents around the
// shape, so that it can be judged in its place on the page.
zuvo::P<COperationElement> CEditor::EditGraphicShape(CGraphicShape* shape) {
    CEditShapeDialog* dialog = new CEditShapeDialog(shape, FindTopLevelWindow(this));
    dialog->GetView()->SetBackgroundGradient(GetBackgroundGradient());
    zuvo::P<CGraphicShape> copy = zuvo::newObj<CGraphicShape>();
    copy->Assign(shape);
    // The documents are added from back to front: first the layers with a negative z, then the
    // page, then those with a positive z. With layers at -1 and 1 the order is -1, page, 1, and
    // merging the two loops would lose the page's place between them. A layer with z 0 is in
    // neither loop.
    for (int i = 0; i < GetLayerCount(); ++i) {
        SViewLayer const layer = GetLayer(i);
        if (layer.z < 0 && layer.document != nullptr) dialog->AddGraphicDocument(layer.document.get());
    }
    if (m_pDocument != nullptr) dialog->AddGraphicDocument(m_pDocument.get());
    for (int i = 0; i < GetLayerCount(); ++i) {
        SViewLayer const layer = GetLayer(i);
        if (layer.z > 0 && layer.document != nullptr) dialog->AddGraphicDocument(layer.document.get());
    }
    bool const accepted = dialog->DoModal(copy.get());
    dialog->Destroy();
    if (!accepted) return nullptr;
    zuvo::P<COperationStackElement> compound = zuvo::newObj<COperationStackElement>(
        nullptr, wxutil::_wx("graphics.CGraphicText.ChangeShape", "Change shape"));
    zuvo::P<COperationAssignElement> assign = zuvo::newObj<COperationAssignElement>(nullptr, wxString(), copy.get());
    assign->AddElement(shape);
    compound->Push(assign.get(), false);
    zuvo::P<COperationSetModified> modified = zuvo::newObj<COperationSetModified>(nullptr, wxString(), true);
    modified->AddElement(shape);
    compound->Push(modified.get(), false);
    return compound;
}

// An image has no dialog of its own: editing it means choosing another file. The returned compound
// exchanges the picture, fits the image's size to it and marks the image as modified, all in one
// undo step.
zuvo::P<COperationElement> CEditor::EditGraphicImage(CGraphicImage* image) {
    CFormatString const title(wxutil::_wx("graphics.CGraphicImage.OpenDialog", "Open image %IMAGENAME%"),
                              "IMAGENAME", image->GetName());
    wxString path;
    if (!Prompts().openFile(FindTopLevelWindow(this), title, ImageFileFilter("graphics.CGraphicImage.Files"),
                            GetDefaultPath(PathTypeLoadImages).GetFullPath(), path))
        return nullptr;
    DispatchPending();
    wxFileName const folder = FolderOf(path);
    // The folder is remembered before the file is loaded, so the next dialog opens there even if
    // this file turns out to be no picture. The listener is told as well and can keep the folder
    // beyond this editor.
    m_defaultPaths[PathTypeLoadImages] = folder;
    zuvo::P<IEditorListener> listener = m_pEditorListener;
    if (listener != nullptr) listener->OnChangeDefaultPath(PathTypeLoadImages, folder);

    wxSize tooLarge;
    // Pictures placed on the page are limited in size here, unlike backgrounds, which are loaded
    // with a limit of 0.
    PictureRef const loaded = LoadPictureFile(path, maxPictureSide, &tooLarge);
    if (!loaded) {
        Prompts().message(NotLoadedText(path, tooLarge), wxutil::_wx("graphics.CEditor.Information", "Information"));
        return nullptr;
    }
    zuvo::P<COperationStackElement> compound = zuvo::newObj<COperationStackElement>(
        nullptr, wxutil::_wx("graphics.CGraphicImage.ChangeImage", "Change Image"));
    zuvo::P<COperationImageChangeBitmap> change = zuvo::newObj<COperationImageChangeBitmap>(nullptr, wxString());
    // The operation gets the old picture, name and file as well as the new ones. They have to be
    // read from the image now, because performing the operation replaces them.
    change->SetOldPicture(image->GetPicture());
    change->SetOldName(image->GetName());
    change->SetOldFilename(image->GetFilename());
    change->SetNewPicture(loaded);
    // The name with its extension but without the folder: "/pictures/a.png" gives "a.png".
    change->SetNewName(wxFileName(path).GetFullName());
    change->SetNewFilename(wxFileName(path));
    change->AddElement(image);

    SSize const current = image->GetSize();
    SSize const target = GetFittingSize(current, SSize(loaded->GetSize().x, loaded->GetSize().y));
    zuvo::P<COperationResize> resize = zuvo::newObj<COperationResize>(nullptr, wxString(), ResizeModeSize);
    // The operation takes the difference and not the new size. An image of 100 x 80 that is to
    // become 100 x 50 gets a delta of 0 and -30.
    resize->SetDelta(target - current);
    resize->AddElement(image);

    zuvo::P<COperationSetModified> modified = zuvo::newObj<COperationSetModified>(nullptr, wxString(), true);
    modified->AddElement(image);

    // The picture comes first and the size that was computed for it second.
    compound->Push(change.get(), false);
    compound->Push(resize.get(), false);
    compound->Push(modified.get(), false);
    return compound;
}

// The common way for editing the selected element: EditElement builds the operation, and this
// method performs it. When the dialog is cancelled or the operation fails, it returns before
// anything is reported as edited.
void CEditor::EditSelectedElement() {
    if (m_selection.size() != 1) return;
    zuvo::P<CGraphicElement> element = m_selection.front();
    zuvo::P<COperationElement> op = EditElement(element.get());
    if (op == nullptr) return;
    AddSelectionToOperation(op.get());
    if (!PerformOperation(op.get())) return;
    ElementsEdited();
    // Editing can change an element's size, as a new picture does, so the handles have to be
    // placed again.
    UpdateHandles();
}

void CEditor::OnSelectionEdit(wxCommandEvent&) {
    EditSelectedElement();
}

// Looks at the first selected element only and does nothing unless that is an image with a
// picture. The new size is computed as in EditGraphicImage, but from the picture the image already
// has.
void CEditor::OnImageFitToBitmap(wxCommandEvent&) {
    if (m_selection.empty()) return;
    CGraphicImage* image = zuvo::tryCast<CGraphicImage>(static_cast<zuvo::IBase*>(m_selection.front().get()));
    if (image == nullptr || !HasPicture(image->GetPictureSize())) return;
    SSize const size = image->GetSize();
    SSize const target = GetFittingSize(size, SSize(image->GetPictureSize().x, image->GetPictureSize().y));
    zuvo::P<COperationResize> op = zuvo::newObj<COperationResize>(
        m_pDocument.get(), wxutil::_wx("graphics.CEdit.PlaceholderFitToImage", "Fit placeholder to image"),
        ResizeModeSize);
    op->AddElement(image);
    op->SetDelta(target - size);
    // The operation was given the document and its target above, so it can be performed directly,
    // without a compound. If it fails, the view and the modified state stay as they are.
    if (!PerformOperation(op.get())) return;
    Refresh(false, nullptr);
    Modified();
    UpdateHandles();
}

// ------------------------------------------------------------------ background

bool CEditor::HasBackgroundElements() {
    // Looks at the page only, so a background in one of the layers does not count.
    return m_pDocument != nullptr && m_pDocument->HasItemWithTag(sTag_Background);
}

// Puts together a new document at each call, with the layers behind the page first and the page's
// elements after them, so that the page comes out on top. Layers in front of the page are left
// out.
zuvo::P<CGraphicDocument> CEditor::GetBackgroundGraphic() {
    zuvo::P<CGraphicDocument> result = zuvo::newObj<CGraphicDocument>();
    for (int i = 0; i < GetLayerCount(); ++i) {
        SViewLayer const layer = GetLayer(i);
        if (layer.z < 0 && layer.document != nullptr) result->AddFrom(layer.document.get());
    }
    zuvo::P<CGraphicDocument> page = m_pDocument;
    if (page != nullptr) {
        // The layers' own boxes are not taken over: the page alone sets the content box, and
        // without a page the new document keeps the one it was created with.
        result->SetContentBox(page->GetContentBox());
        result->AddFrom(page.get());
    }
    return result;
}

// Finds the images that fill the named areas and have to give way to a background: those whose tag
// equals the name of an area. Without areas or without a page the list is empty, and a new
// background then removes nothing through it.
std::vector<zuvo::P<CGraphicElement>> CEditor::CollectReplacedImages() {
    std::vector<zuvo::P<CGraphicElement>> images;
    zuvo::P<CGraphicControls> areas = m_pGraphicAreas;
    zuvo::P<CGraphicDocument> page = m_pDocument;
    if (areas == nullptr || page == nullptr) return images;
    for (int a = 0; a < areas->GetItemCount(); ++a) {
        wxString const name = areas->GetItem(a)->GetName();
        // An area without a name cannot be matched with a tag, so it is passed over.
        if (name.empty()) continue;
        for (int i = 0; i < page->GetItemCount(); ++i) {
            zuvo::P<CGraphicElement> element = page->GetItem(i);
            if (element->GetType() != GraphicTypeImage || !element->HasTag(name)) continue;
            bool known = false;
            // An image tagged for two areas is met twice but listed once. Otherwise the removal
            // operation would receive the same element twice. Comparing with each earlier image is
            // fast enough for the few images of a page.
            for (auto const& image : images) known = known || image.get() == element.get();
            if (!known) images.push_back(element);
        }
    }
    return images;
}

// Joins removal, insertion and ordering into one operation, so that a single undo brings the
// replaced images back and takes the background away. The removal may be empty, in which case only
// the other two steps have an effect.
void CEditor::PerformBackground(COperationElement* removal, CGraphicImage* image) {
    zuvo::P<COperationStackElement> compound = zuvo::newObj<COperationStackElement>(
        nullptr, wxutil::_wx("graphics.CGraphicImage.ChangeBackground", "Change Background"));
    zuvo::P<COperationNewElement> insertion = zuvo::newObj<COperationNewElement>(m_pDocument.get(), wxString());
    insertion->AddElement(image);
    // The false asks for the back instead of the front. This step has to follow the insertion,
    // since an element must be on the page before it can be put behind the others.
    zuvo::P<COperationFrontBack> back = zuvo::newObj<COperationFrontBack>(m_pDocument.get(), wxString(), false);
    back->AddElement(image);
    compound->Push(removal, false);
    compound->Push(insertion.get(), false);
    compound->Push(back.get(), false);
    if (!PerformOperation(compound.get())) return;
    // Only after success, because the old selection may contain images that have just been
    // removed. It is cleared before the new background is selected, which leaves that as the only
    // selected element.
    ClearSelections(false);
    AddSelection(image, true);
    DocumentChanged();
}

// With null the user is asked for a file; otherwise the given bitmap is used and no dialog opens.
// Both ways end in EditBackgroundPicture. A bitmap without pixels leaves the picture empty there,
// which gives no background and no message.
zuvo::P<CGraphicImage> CEditor::EditBackgroundElement(wxBitmap* bitmap) {
    zuvo::P<CGraphicDocument> page = m_pDocument;
    if (page == nullptr) return nullptr;
    PictureRef picture;
    if (bitmap == nullptr) {
        wxString path;
        if (!Prompts().openFile(FindTopLevelWindow(this),
                                wxutil::_wx("graphics.CEditor.OpenDialog", "Open Background Image"),
                                ImageFileFilter("graphics.CEditor.Files"),
                                GetDefaultPath(PathTypeLoadBackground).GetFullPath(), path))
            return nullptr;
        wxSize tooLarge;
        // The 0 keeps the picture at its full size, as a background may cover the whole page. That
        // is why the size has to be tested separately below.
        picture = LoadPictureFile(path, 0, &tooLarge);
        if (!picture) {
            Prompts().message(NotLoadedText(path, tooLarge),
                              wxutil::_wx("graphics.CEditor.Information", "Information"));
            return nullptr;
        }
        if (IsPictureTooLarge(picture->GetSize().x, picture->GetSize().y)) {
            Prompts().message(PictureTooLargeText(picture->GetSize().x, picture->GetSize().y),
                              wxutil::_wx("graphics.CEditor.Information", "Information"));
            return nullptr;
        }
        DispatchPending();
        wxFileName const folder = FolderOf(path);
        // Here the folder is remembered only once the picture has loaded and been accepted. A
        // refused file leaves the default folder as it was, unlike in EditGraphicImage.
        m_defaultPaths[PathTypeLoadBackground] = folder;
        zuvo::P<IEditorListener> listener = m_pEditorListener;
        if (listener != nullptr) listener->OnChangeDefaultPath(PathTypeLoadBackground, folder);
    } else if (HasPicture(bitmap)) {
        picture = CPicture::OfBitmap(*bitmap);
    }
    return EditBackgroundPicture(picture);
}

zuvo::P<CGraphicImage> CEditor::EditBackgroundPicture(PictureRef const& picture) {
    zuvo::P<CGraphicDocument> page = m_pDocument;
    if (page == nullptr) return nullptr;
    // A picture without pixels gives no background.
    if (!picture || !HasPicture(picture->GetSize())) return nullptr;
    // Only collects the elements: the page stays unchanged until PerformBackground performs
    // everything together.
    zuvo::P<COperationDeleteElement> removal = zuvo::newObj<COperationDeleteElement>(page.get(), wxString());
    for (auto const& element : CollectReplacedImages()) removal->AddElement(element.get());
    zuvo::P<CGraphicImage> image = zuvo::newObj<CGraphicImage>();
    // Where areas are defined, the background covers their common box, which may differ from the
    // page's content box. Only without areas does the page decide.
    SRect const area = m_pGraphicAreas != nullptr ? m_pGraphicAreas->GetContentBox() : page->GetContentBox();
    // Divides by the picture's width and height, which the test at the top of the method has shown
    // to be above zero.
    FitBackground(image.get(), area, picture->GetSize().x, picture->GetSize().y);
    image->SetPicture(picture);
    image->SetTag(sTag_Background);
    image->SetName(wxutil::_wx("graphics.CEditor.Background", "<Background>"));
    PerformBackground(removal.get(), image.get());
    return image;
}

// Turns an image of the page into its background by removing it and inserting a changed copy in
// the same step. The source itself is not altered, so undo can bring it back with its own size,
// tag and name.
void CEditor::UseElementAsBackground(CGraphicImage* source) {
    zuvo::P<CGraphicDocument> page = m_pDocument;
    if (page == nullptr || source == nullptr || !HasPicture(source->GetPictureSize())) return;
    zuvo::P<CGraphicImage> keep(source);
    zuvo::P<COperationDeleteElement> removal = zuvo::newObj<COperationDeleteElement>(page.get(), wxString());
    bool sourceListed = false;
    for (auto const& element : CollectReplacedImages()) {
        removal->AddElement(element.get());
        sourceListed = sourceListed || element.get() == source;
    }
    // The source may fill an area and so be in the list already. It is added only if it was not,
    // so that it is removed exactly once.
    if (!sourceListed) removal->AddElement(source);
    zuvo::P<CGraphicImage> image = zuvo::newObj<CGraphicImage>();
    // Has to come before the calls that follow. Assigning later would overwrite the background's
    // size, centre, tag and name with those of the source.
    image->Assign(source);
    SRect const area = m_pGraphicAreas != nullptr ? m_pGraphicAreas->GetContentBox() : page->GetContentBox();
    FitBackground(image.get(), area, source->GetPictureSize().x, source->GetPictureSize().y);
    image->SetTag(sTag_Background);
    image->SetName(wxutil::_wx("graphics.CEditor.Background", "<Background>"));
    PerformBackground(removal.get(), image.get());
}

// Removes the images with the background tag in one undoable operation of its own, which is why
// this one carries a name and needs no compound.
void CEditor::ClearBackgroundElements() {
    zuvo::P<CGraphicDocument> page = m_pDocument;
    if (page == nullptr) return;
    zuvo::P<COperationDeleteElement> removal = zuvo::newObj<COperationDeleteElement>(
        page.get(), wxutil::_wx("graphics.CEditor.ClearBackgroundOperation", "Clear Background"));
    // The loop only gathers the elements and deletes nothing, so the indices stay valid while it
    // runs.
    for (int i = 0; i < page->GetItemCount(); ++i) {
        zuvo::P<CGraphicElement> element = page->GetItem(i);
        if (element->GetType() == GraphicTypeImage && element->HasTag(sTag_Background))
            removal->AddElement(element.get());
    }
    if (!PerformOperation(removal.get())) return;
    // The selection could still contain a removed background, so it is emptied before the change
    // is announced.
    ClearSelections(true);
    DocumentChanged();
}

void CEditor::OnEditBackground(wxCommandEvent&) {
    // Null stands for no given bitmap and makes the method ask for a file.
    EditBackgroundElement(nullptr);
}

void CEditor::OnClearBackground(wxCommandEvent&) {
    ClearBackgroundElements();
}

// Uses the first selected element and ignores the rest. An image that already carries the
// background tag is left alone, since replacing it with its own copy would only add an undo step.
void CEditor::OnUseAsBackground(wxCommandEvent&) {
    if (m_selection.empty()) return;
    CGraphicImage* image = zuvo::tryCast<CGraphicImage>(static_cast<zuvo::IBase*>(m_selection.front().get()));
    if (image == nullptr || image->HasTag(sTag_Background)) return;
    UseElementAsBackground(image);
}

} // namespace graphics::components
