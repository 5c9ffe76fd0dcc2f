/*
 * Runs a modal dialog in which the user picks, turns and crops one image. The clipboard,
 * recent-image and scan paths and the turn and flip commands all end in SetBitmap, which replaces
 * the current bitmap and rebuilds the preview as a new document holding an image element and a
 * crop frame. DoModal reads the positions of those two elements after the dialog closes and hands
 * back either the current bitmap or a cut from it, together with its picture. Scanning state lives
 * in m_abortSignal alone: it exists from the start of a scan until EndScanning drops it, and the
 * update handlers enable the source buttons from it.
 */
#include "slv/acquire/AcquireImageDialog.h"

#include <algorithm>
#include <cmath>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>
#include <wx/xrc/xmlres.h>

#include "graphics/clipboard/Clipboard.h"
#include "graphics/clipboard/ClipboardWatch.h"
#include "graphics/components/FrameExtents.h"
#include "graphics/components/GuiUtil.h"
#include "graphics/editor/Editor.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicImage.h"
#include "graphics/geometry/Geometry.h"
#include "graphics/render/EffectDC.h"
#include "graphics/render/SkinManager.h"
#include "graphics/render/ViewContext.h"
#include "slv/AppWindowHost.h"
#include "slv/SkinManager.h"
#include "slv/imagesources/RecentImagesList.h"
#include "slv/imagesources/RecentImagesManager.h"
#include "slv/imagesources/ScanManager.h"
#include "slv/wizard/Wizard.h"
#include "wxutil/WXString.h"

namespace slv {

namespace {

// The turn and flip ids equal the editor's own command ids, so a menu event with such an id that
// reaches this dialog runs Transform, whichever control sent it.
enum : int {
    ID_RECENT_IMAGES = 1001,
    ID_ROTATE_LEFT = graphics::components::ID_EDITOR_ROTATE_LEFT,
    ID_ROTATE_RIGHT = graphics::components::ID_EDITOR_ROTATE_RIGHT,
    ID_MIRROR_X = graphics::components::ID_EDITOR_MIRROR_X,
    ID_MIRROR_Y = graphics::components::ID_EDITOR_MIRROR_Y
};

// In pixels, tested against each side separately and only in OnImageReceived. Clipboard and recent
// images are not scaled; they just meet the limit in SetBitmap.
int const MaxScanSide = 3000;

} // namespace

// Toolbar tools report through menu events, hence EVT_MENU for the four turn and flip commands.
// The source buttons get their enabled state back from the update handlers below, except
// SelectSourceButton, which has none and depends on OnScanButton and EndScanning to switch it.
wxBEGIN_EVENT_TABLE(CAcquireImageDialog, graphics::components::CModalFrame)
    EVT_LIST_ITEM_ACTIVATED(ID_RECENT_IMAGES, CAcquireImageDialog::OnRecentImagesListItemActivated)
    EVT_BUTTON(XRCID("ScanButton"), CAcquireImageDialog::OnScanButton)
    EVT_BUTTON(XRCID("FromInternetButton"), CAcquireImageDialog::OnFromInternetButton)
    EVT_BUTTON(XRCID("FromClipboardButton"), CAcquireImageDialog::OnFromClipboardButton)
    EVT_MENU(ID_ROTATE_LEFT, CAcquireImageDialog::OnRotateLeftButton)
    EVT_MENU(ID_ROTATE_RIGHT, CAcquireImageDialog::OnRotateRightButton)
    EVT_MENU(ID_MIRROR_X, CAcquireImageDialog::OnMirrorXButton)
    EVT_MENU(ID_MIRROR_Y, CAcquireImageDialog::OnMirrorYButton)
    EVT_BUTTON(XRCID("FromFileButton"), CAcquireImageDialog::OnFromFileButton)
    EVT_BUTTON(XRCID("SelectSourceButton"), CAcquireImageDialog::OnSelectSourceButton)
    EVT_BUTTON(XRCID("HelpButton"), CAcquireImageDialog::OnHelpButton)
    EVT_BUTTON(XRCID("ReadyButton"), CAcquireImageDialog::OnReadyButton)
    EVT_BUTTON(XRCID("CancelButton"), CAcquireImageDialog::OnCancelButton)
    EVT_UPDATE_UI(XRCID("ReadyButton"), CAcquireImageDialog::OnUpdateCanReady)
    EVT_UPDATE_UI(XRCID("ScanButton"), CAcquireImageDialog::OnUpdateIsNotScanning)
    EVT_UPDATE_UI(XRCID("FromInternetButton"), CAcquireImageDialog::OnUpdateIsNotScanning)
    EVT_UPDATE_UI(XRCID("FromFileButton"), CAcquireImageDialog::OnUpdateIsNotScanning)
    EVT_UPDATE_UI(XRCID("FromClipboardButton"), CAcquireImageDialog::OnUpdateHasClipboardBitmap)
    EVT_UPDATE_UI(ID_ROTATE_LEFT, CAcquireImageDialog::OnUpdateHasBitmap)
    EVT_UPDATE_UI(ID_ROTATE_RIGHT, CAcquireImageDialog::OnUpdateHasBitmap)
    EVT_UPDATE_UI(ID_MIRROR_X, CAcquireImageDialog::OnUpdateHasBitmap)
    EVT_UPDATE_UI(ID_MIRROR_Y, CAcquireImageDialog::OnUpdateHasBitmap)
wxEND_EVENT_TABLE()

void CAcquireImageDialog::CPainter::OnPaint(graphics::components::IView* view, graphics::SViewContext& context) {
    if (m_dialog != nullptr) m_dialog->OnPaintLayer(view, context);
}

CAcquireImageDialog::CAcquireImageDialog(CWizard* wizard, wxWindow* parent)
    : m_fromRecent(false), m_acquiredBitmap(nullptr), m_resultBitmap(nullptr), m_view(nullptr), m_panel(nullptr),
      m_fromClipboardButton(nullptr), m_fromInternetButton(nullptr), m_fromFileButton(nullptr),
      m_scanButton(nullptr), m_selectSourceButton(nullptr), m_wizard(wizard), m_recentImagesList(nullptr) {
    // The window itself has to exist before the panel and the other children can be created inside
    // it.
    Create(parent, -1, wxutil::_wx("slv.CAcquireImageDialog.Title", "Acquire Image"), wxDefaultPosition,
           wxSize(700, 500), wxDEFAULT_DIALOG_STYLE, wxDialogNameStr);

    // LoadPanel fills an object that already exists, so the panel is default-constructed here and
    // becomes a real window, with this dialog as its parent, only in the next call.
    m_panel = new wxPanel();
    wxXmlResource::Get()->LoadPanel(m_panel, this, "slv.AcquireImagePanel");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_panel, 1, wxEXPAND | wxALL, 0);
    SetSizer(sizer);

    // The cast gives null both when the resource has no such control and when it is of another
    // type; the dialog then goes without the tools.
    if (auto* toolBar = dynamic_cast<wxToolBar*>(FindWindow(XRCID("ViewToolbar")))) {
        toolBar->SetToolBitmapSize(wxSize(16, 16));
        graphics::CSkinManager* skin = graphics::CSkinManager::getGlobalInstance().get();
        graphics::AppendToolButton(toolBar, ID_ROTATE_LEFT,
                                   wxutil::_wx("slv.CAcquireImageDialog.RotateLeft", "Rotate Left"),
                                   skin->GetBitmap(BITMAP_16X16_ROTATE_LEFT, true));
        graphics::AppendToolButton(toolBar, ID_ROTATE_RIGHT,
                                   wxutil::_wx("slv.CAcquireImageDialog.RotateRight", "Rotate Right"),
                                   skin->GetBitmap(BITMAP_16X16_ROTATE_RIGHT, true));
        graphics::AppendToolButton(toolBar, ID_MIRROR_X,
                                   wxutil::_wx("slv.CAcquireImageDialog.MirrorX", "Flip vertical"),
                                   skin->GetBitmap(BITMAP_16X16_MIRROR_X, true));
        graphics::AppendToolButton(toolBar, ID_MIRROR_Y,
                                   wxutil::_wx("slv.CAcquireImageDialog.MirrorY", "Flip horizontal"),
                                   skin->GetBitmap(BITMAP_16X16_MIRROR_Y, true));
        // Tools added to a wxToolBar take effect only once Realize has run, so it follows the last
        // one.
        toolBar->Realize();
    }

    // These lookups work only after LoadPanel has created the controls. A control the resource
    // lacks leaves a null pointer, which is why later uses test for it.
    m_fromClipboardButton = FindWindow(XRCID("FromClipboardButton"));
    m_fromInternetButton = FindWindow(XRCID("FromInternetButton"));
    m_fromFileButton = FindWindow(XRCID("FromFileButton"));
    m_scanButton = FindWindow(XRCID("ScanButton"));
    m_selectSourceButton = FindWindow(XRCID("SelectSourceButton"));

    // The accelerator carries the help button's id, so F1 needs no handler of its own.
    wxAcceleratorEntry help(wxACCEL_NORMAL, WXK_F1, XRCID("HelpButton"));
    wxAcceleratorTable accelerators(1, &help);
    SetAcceleratorTable(accelerators);

    if (wxWindow* recent = FindWindow(XRCID("RecentImagesPanel"))) {
        m_recentImagesList = new CRecentImagesList(recent, ID_RECENT_IMAGES, wxDefaultPosition, wxSize(198, -1));
        // The list is added through GetSizer, so a panel that came without a sizer gets one first.
        if (recent->GetSizer() == nullptr) recent->SetSizer(new wxBoxSizer(wxVERTICAL));
        recent->GetSizer()->Add(m_recentImagesList, 1, wxEXPAND | wxALL, 5);
        recent->Layout();
    }

    m_view = dynamic_cast<graphics::components::CEditor*>(FindWindow(XRCID("View")));
    if (m_view != nullptr) {
        m_view->SetStatusText(wxutil::_wx("slv.CAcquireImageDialog.NoImageAcquired", "No Image acquired"));
        m_view->SetStatusTextPosition(graphics::components::StatusTextCenter);
        // Selecting with the mouse is switched off because SetBitmap selects the crop frame in
        // code, and that frame is what the user works with.
        m_view->RemoveCaps(graphics::components::CAP_TOOLTIPS | graphics::components::CAP_ROTATE_HANDLE |
                           graphics::components::CAP_CONTEXT_MENU | graphics::components::CAP_MOUSE_SELECT);
        m_view->SetShowHint(false);
        // The painter calls back into OnPaintLayer through a plain pointer to this dialog, while
        // m_painter holds a reference to it until the destructor.
        m_painter = zuvo::newObj<CPainter>(this);
        m_view->AddPainterLayer(1, m_painter.get());
        m_view->SetScrollBars(graphics::components::ScrollBarsNone);
    }
}

CAcquireImageDialog::~CAcquireImageDialog() {
    // DoModal returns one of these two bitmaps and never a separate copy, so the pointer a caller
    // got from it ends here.
    delete m_acquiredBitmap;
    m_acquiredBitmap = nullptr;
    delete m_resultBitmap;
    m_resultBitmap = nullptr;
    m_painter = nullptr;
    m_imageElement = nullptr;
    m_cropFrame = nullptr;
    m_abortSignal = nullptr;
}

wxBitmap* CAcquireImageDialog::DoModal() {
    zuvo::P<CScanManager> manager = CScanManager::getGlobalInstance();
    // Asked for here just to learn whether scanning is possible; OnScanButton and
    // OnSelectSourceButton each fetch the scanner again.
    zuvo::P<IImageScanner> scanner = manager->GetImageScanner(this);
    bool const canScan = static_cast<bool>(scanner);
    if (m_scanButton != nullptr) m_scanButton->Show(canScan);
    if (m_selectSourceButton != nullptr) {
        m_selectSourceButton->Show(canScan);
        // The parent is laid out again so that its sizer takes account of the buttons just shown
        // or hidden.
        if (m_selectSourceButton->GetParent() != nullptr) m_selectSourceButton->GetParent()->Layout();
    }
    SetSize(600, 450);
    // The size with the window manager's frame, whatever frame it tells.
    graphics::components::KeepOuterSize(this);
    Centre(wxBOTH);
    Layout();
    if (m_panel != nullptr) m_panel->Layout();

    wxBitmap* result = nullptr;
    // Cleared before the dialog runs, so GetResultPicture gives null after a cancel.
    m_resultPicture = nullptr;
    // The two elements are needed as well as the bitmap, because the crop is kept nowhere but in
    // their geometry.
    if (ShowModal() == wxID_OK && m_acquiredBitmap != nullptr && m_imageElement && m_cropFrame) {
        graphics::SRect const image = m_imageElement->GetBoundingRect();
        graphics::SRect crop = m_cropFrame->GetBoundingRect();
        // SetBitmap gives the image element the size of the bitmap, one unit to a pixel, so taking
        // away the image's origin is enough to get bitmap pixels. With the image at x 10 and the
        // frame at x 35, the cut starts at pixel column 25.
        int x = static_cast<int>(crop.x - image.x);
        int y = static_cast<int>(crop.y - image.y);
        int width = static_cast<int>(crop.width);
        int height = static_cast<int>(crop.height);
        int const bitmapWidth = m_acquiredBitmap->GetWidth();
        int const bitmapHeight = m_acquiredBitmap->GetHeight();
        // A frame as large as the bitmap counts as uncropped. The current bitmap is then returned
        // as it is, and the bytes it came with are kept if there are any; otherwise its pixels are
        // encoded.
        if (width == bitmapWidth && height == bitmapHeight) {
            result = m_acquiredBitmap;
            m_resultPicture = m_acquiredPicture ? m_acquiredPicture
                                                : graphics::CPicture::OfBitmap(*result, m_sourceType);
        } else {
            // The frame stays inside the bitmap, at least one pixel.
            x = std::clamp(x, 0, std::max(0, bitmapWidth - 1));
            y = std::clamp(y, 0, std::max(0, bitmapHeight - 1));
            // Position comes before size because the room left depends on it. In a bitmap 100
            // pixels wide, a frame at x 95 with width 20 keeps x 95 and gets width 5, and a width
            // of 0 becomes 1. As x is at most one less than the bitmap's width, the upper bound
            // never falls below 1, which std::clamp needs.
            width = std::clamp(width, 1, bitmapWidth - x);
            height = std::clamp(height, 1, bitmapHeight - y);
            wxImage cut = m_acquiredBitmap->ConvertToImage().GetSubImage(wxRect(x, y, width, height));
            // The cut goes into a bitmap of its own and leaves m_acquiredBitmap whole; a cut from
            // an earlier call is released first.
            delete m_resultBitmap;
            m_resultBitmap = new wxBitmap(cut);
            result = m_resultBitmap;
            // Made here: encoded once, lossless where it came from a lossless file.
            m_resultPicture = graphics::CPicture::OfMadeImage(cut, m_sourceType);
            if (!m_resultPicture) m_resultPicture = graphics::CPicture::OfBitmap(*result, m_sourceType);
        }
        // A recent image is not added a second time, even when it was turned or cropped here,
        // since Transform passes m_fromRecent on.
        if (!m_fromRecent) CRecentImagesManager::getGlobalInstance()->AddPicture(m_resultPicture, *result);
    }
    // Reached however the modal loop ended, so a scan still marked as running gets its signal set
    // on every return.
    if (m_abortSignal) m_abortSignal->set();
    return result;
}

bool CAcquireImageDialog::RefuseTooLarge(int width, int height) {
    if (!graphics::IsPictureTooLarge(width, height)) return false;
    wxMessageBox(graphics::PictureTooLargeText(width, height), wxutil::_wx("slv.CAcquireImageDialog.Error", "Error"),
                 wxOK | wxCENTRE);
    return true;
}

bool CAcquireImageDialog::SetBitmap(wxBitmap const& bitmap, bool fromRecent, graphics::PictureRef const& picture,
                                    int sourceType) {
    // The size is tested before anything changes, which is what keeps the current image when this
    // one is refused.
    if (bitmap.IsOk() && RefuseTooLarge(bitmap.GetWidth(), bitmap.GetHeight())) return false;
    // The old bitmap is deleted before the argument is copied, so bitmap must not be a reference
    // to the current m_acquiredBitmap. Transform meets this by passing a newly made one.
    delete m_acquiredBitmap;
    m_fromRecent = fromRecent;
    // Bytes of another size than the bitmap's are not its picture.
    m_acquiredPicture =
        picture && picture->Decodes() && picture->GetSize() == bitmap.GetSize() ? picture : nullptr;
    // The type is taken from the picture even when its bytes were dropped above. A picture of 800
    // by 600 given with a bitmap of 400 by 300 is not kept, but its type still guides a later
    // encoding.
    m_sourceType = picture ? picture->GetType() : sourceType;
    m_acquiredBitmap = new wxBitmap(bitmap);
    // Without a view the image still counts as taken, but no image element or crop frame is made
    // for it.
    if (m_view == nullptr) return true;
    m_view->SetStatusText(wxString());

    // Each image gets a new document and new elements, so no crop carries over from the one
    // before.
    zuvo::P<graphics::CGraphicDocument> document = zuvo::newObj<graphics::CGraphicDocument>();
    m_imageElement = zuvo::newObj<graphics::CGraphicImage>();
    m_imageElement->SetSize(graphics::SSize(bitmap.GetWidth(), bitmap.GetHeight()));
    m_imageElement->SetBitmap(bitmap);
    document->SetContentBox(m_imageElement->GetBoundingRect());
    document->Add(m_imageElement.get());

    m_cropFrame = zuvo::newObj<graphics::CGraphicDummy>();
    // The frame starts out covering the image exactly, which DoModal treats as uncropped until the
    // user changes its size.
    m_cropFrame->SetCenter(m_imageElement->GetCenter());
    m_cropFrame->SetSize(m_imageElement->GetSize());
    document->Add(m_cropFrame.get());

    m_view->SetGraphicDocument(document.get());
    m_view->AddSelection(m_cropFrame.get(), true);
    // Dragging is bounded by the image; DoModal clamps the frame again when it makes the cut.
    m_view->SetDragRange(m_imageElement->GetBoundingRect());
    m_view->Refresh(false);
    return true;
}

void CAcquireImageDialog::OnImageReceived(wxBitmap const& bitmap) {
    if (bitmap.GetWidth() > MaxScanSide || bitmap.GetHeight() > MaxScanSide) {
        graphics::SSize const fitted =
            graphics::GetFittingSize(graphics::SSize(MaxScanSide, MaxScanSide),
                                     graphics::SSize(bitmap.GetWidth(), bitmap.GetHeight()));
        // The cast drops fractions, so a fitted side of 0.5 would become 0 for a very long, thin
        // scan, while wxImage::Scale needs at least one pixel each way.
        int const width = std::max(1, static_cast<int>(fitted.width));
        int const height = std::max(1, static_cast<int>(fitted.height));
        wxImage scaled = bitmap.ConvertToImage().Scale(width, height, wxIMAGE_QUALITY_HIGH);
        // No picture is passed on either branch, so a scan is held as pixels only, with source
        // type 0.
        SetBitmap(wxBitmap(scaled), false);
    } else {
        SetBitmap(bitmap, false);
    }
}

void CAcquireImageDialog::OnImageScanned(wxBitmap const& image) {
    OnImageReceived(image);
}

void CAcquireImageDialog::OnScanFinished() {
    EndScanning();
}

void CAcquireImageDialog::AbortScanning() {
    // This only sets the signal. IsScanning stays true until EndScanning lets the signal go.
    if (m_abortSignal) m_abortSignal->set();
}

bool CAcquireImageDialog::Show(bool show) {
    // Hiding the window sets the signal too, so closing does not depend on the Ready or Cancel
    // handler having run.
    if (!show) AbortScanning();
    return CModalFrame::Show(show);
}

// ---------------------------------------------------------------- tools

void CAcquireImageDialog::Transform(int command) {
    // Each command makes a new image and sends it through SetBitmap without a picture, because the
    // old bytes show the image unturned. Four left turns therefore restore the pixels but not the
    // original bytes, and every turn or flip resets the crop frame to the whole image.
    if (m_acquiredBitmap == nullptr || !m_acquiredBitmap->IsOk()) return;
    wxImage image = m_acquiredBitmap->ConvertToImage();
    switch (command) {
    case ID_ROTATE_LEFT:
        // The argument of Rotate90 means clockwise, so false turns left.
        image = image.Rotate90(false);
        break;
    case ID_ROTATE_RIGHT:
        image = image.Rotate90(true);
        break;
    case ID_MIRROR_X:
        // Mirror(false) swaps top and bottom, matching the tool's "Flip vertical" label;
        // Mirror(true) below swaps left and right.
        image = image.Mirror(false);
        break;
    // Takes ID_MIRROR_Y, the one command left among those the handlers send.
    default:
        image = image.Mirror(true);
        break;
    }
    // Pixels made here, of the same kind of file.
    SetBitmap(wxBitmap(image), m_fromRecent, nullptr, m_sourceType);
}

void CAcquireImageDialog::OnRotateLeftButton(wxCommandEvent&) {
    Transform(ID_ROTATE_LEFT);
}

void CAcquireImageDialog::OnRotateRightButton(wxCommandEvent&) {
    Transform(ID_ROTATE_RIGHT);
}

void CAcquireImageDialog::OnMirrorXButton(wxCommandEvent&) {
    Transform(ID_MIRROR_X);
}

void CAcquireImageDialog::OnMirrorYButton(wxCommandEvent&) {
    Transform(ID_MIRROR_Y);
}

// ---------------------------------------------------------------- sources

void CAcquireImageDialog::OnFromClipboardButton(wxCommandEvent&) {
    graphics::CClipboard* clipboard = graphics::CClipboard::Get();
    // The button's state comes from the clipboard watch, so the clipboard itself is asked again at
    // the click.
    if (clipboard == nullptr || !clipboard->BitmapDataAvailable()) return;
    // Kept as the PNG it came as.
    graphics::PictureRef const picture = clipboard->GetPictureData();
    if (!picture) return;
    wxBitmap const bitmap = picture->GetBitmap();
    // A picture that does not decode leaves the current image in place.
    if (bitmap.IsOk()) SetBitmap(bitmap, false, picture);
}

void CAcquireImageDialog::OnRecentImagesListItemActivated(wxListEvent& event) {
    if (m_recentImagesList == nullptr) return;
    zuvo::P<CRecentImagesManager> manager = CRecentImagesManager::getGlobalInstance();
    // The row in the list is translated to the manager's index, and the range test below turns
    // away a row that has no match there.
    int const index = m_recentImagesList->GetItemIndex(static_cast<int>(event.GetIndex()));
    if (index < 0 || index >= manager->GetBitmapCount()) return;
    // The flag true marks the image as recent, which keeps DoModal from adding it again.
    SetBitmap(manager->GetBitmap(index), true, manager->GetPicture(index));
}

void CAcquireImageDialog::OnSelectSourceButton(wxCommandEvent&) {
    zuvo::P<IImageScanner> scanner = CScanManager::getGlobalInstance()->GetImageScanner(this);
    if (scanner) scanner->SelectSource(this);
}

void CAcquireImageDialog::OnScanButton(wxCommandEvent&) {
    if (IsScanning()) return;
    if (m_view != nullptr) {
        m_view->SetHint(wxutil::_wx("slv.CAcquireImageDialog.WaitForFinishedScan", "Wait for scan to be finished"));
        m_view->SetShowHint(true);
    }
    for (wxWindow* button :
         {m_fromClipboardButton, m_fromInternetButton, m_fromFileButton, m_scanButton, m_selectSourceButton})
        if (button != nullptr) button->Enable(false);
    GetAppWindowHost().ProcessMessages();
    // The signal marks the scan as running and must exist before Acquire. EndScanning returns at
    // once without it, so a start that fails, or an end reported from inside Acquire, would
    // otherwise leave the hint showing and the select button disabled.
    m_abortSignal = zuvo::ISignalFactory::getGlobalInstance()->createSignal();
    zuvo::P<IImageScanner> scanner = CScanManager::getGlobalInstance()->GetImageScanner(this);
    // The scanner reports the end through OnScanFinished.
    if (!scanner || !scanner->Acquire(this, this)) EndScanning();
}

void CAcquireImageDialog::EndScanning() {
    // Makes a second call harmless, for instance when OnScanFinished has already run and Acquire
    // then returns false.
    if (!m_abortSignal) return;
    if (m_view != nullptr) m_view->SetShowHint(false);
    m_abortSignal = nullptr;
    // No update handler covers this button, so it is enabled by hand.
    if (m_selectSourceButton != nullptr) m_selectSourceButton->Enable(true);
    // Sends the update events now rather than at the next idle time. The signal has to be gone by
    // this point, or OnUpdateIsNotScanning would keep the buttons disabled.
    UpdateWindowUI(wxUPDATE_UI_RECURSE);
}

// ---------------------------------------------------------------- end

void CAcquireImageDialog::OnHelpButton(wxCommandEvent&) {
    if (m_wizard != nullptr) m_wizard->ShowHelpTopic(sTopic_AcquireImage);
}

void CAcquireImageDialog::OnReadyButton(wxCommandEvent&) {
    AbortScanning();
    EndModal(wxID_OK);
}

void CAcquireImageDialog::OnCancelButton(wxCommandEvent&) {
    AbortScanning();
    EndModal(wxID_CANCEL);
}

void CAcquireImageDialog::OnUpdateCanReady(wxUpdateUIEvent& event) {
    // A running scan does not block Ready once there is an image, because OnReadyButton sets the
    // abort signal itself.
    event.Enable(m_acquiredBitmap != nullptr);
}

void CAcquireImageDialog::OnUpdateIsNotScanning(wxUpdateUIEvent& event) {
    event.Enable(!IsScanning());
}

void CAcquireImageDialog::OnUpdateHasClipboardBitmap(wxUpdateUIEvent& event) {
    // What the clipboard offers as the watch keeps it: asking the X server
    // here would wait for its answer at every idle time, running the events
    // that come meanwhile (a key that opens the file chooser among them,
    // which then never draws).
    event.Enable(!IsScanning() && graphics::components::CClipboardWatch::Get()->HasBitmap());
}

void CAcquireImageDialog::OnUpdateHasBitmap(wxUpdateUIEvent& event) {
    event.Enable(m_acquiredBitmap != nullptr);
}

// ---------------------------------------------------------------- shading

void CAcquireImageDialog::OnPaintLayer(graphics::components::IView*, graphics::SViewContext& context) {
    // There is nothing to shade until SetBitmap has built the elements.
    if (!m_imageElement || !m_cropFrame) return;
    // The effect wrapper below needs a memory DC; painting to any other kind goes without the
    // shade.
    auto* memory = dynamic_cast<wxMemoryDC*>(context.dc);
    if (memory == nullptr) return;
    graphics::TEffectDC<wxDC, wxMemoryDC&> effects(*memory);
    effects.SetGdiPlusMode(true);
    zuvo::P<graphics::TEffectGraphicsContext> gc = zuvo::newObj<graphics::TEffectGraphicsContext>(&effects);
    wxGraphicsContext* graphics = gc->GetGraphicsContext();
    if (graphics == nullptr) return;
    // An alpha of 100 out of 255 lets the cropped-away part show through at roughly 60 percent.
    graphics->SetBrush(wxBrush(wxColour(128, 128, 128, 100)));
    // An outline would draw visible lines where the shaded strips meet.
    graphics->SetPen(*wxTRANSPARENT_PEN);

    graphics::SRect const image = context.matrix * m_imageElement->GetBoundingRect();
    graphics::SRect const frame = context.matrix * m_cropFrame->GetBoundingRect();
    // Edges are cut to whole pixels once and then shared by neighbouring strips, so the strips
    // meet without a gap or an overlap, which would show darker under a translucent brush.
    int const il = static_cast<int>(image.x), it = static_cast<int>(image.y);
    int const ir = static_cast<int>(image.x + image.width), ib = static_cast<int>(image.y + image.height);
    int const fl = static_cast<int>(frame.x), ft = static_cast<int>(frame.y);
    int const fr = static_cast<int>(frame.x + frame.width), fb = static_cast<int>(frame.y + frame.height);
    // The area around the frame is split into four strips: top and bottom are as wide as the
    // frame, left and right as high as the image. For an image from 0,0 to 100,80 and a frame from
    // 20,10 to 70,60 they cover 500, 1000, 1600 and 2400 pixels, together the 5500 outside the
    // frame.
    PaintRect(gc.get(), fl, it, fr, ft);
    PaintRect(gc.get(), fl, fb, fr, ib);
    PaintRect(gc.get(), il, it, fl, ib);
    PaintRect(gc.get(), fr, it, ir, ib);
}

void CAcquireImageDialog::PaintRect(graphics::TEffectGraphicsContext* gc, int x1, int y1, int x2, int y2) {
    double const width = x2 - x1;
    double const height = y2 - y1;
    // Where the frame touches an edge of the image the strip there is empty and is skipped; with
    // an uncropped frame that holds for all four.
    if (std::fabs(width) < 0.0001 || std::fabs(height) < 0.0001) return;
    if (wxGraphicsContext* graphics = gc->GetGraphicsContext()) graphics->DrawRectangle(x1, y1, width, height);
}

} // namespace slv
