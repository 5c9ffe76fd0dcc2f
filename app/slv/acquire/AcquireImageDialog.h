// The image acquisition dialog: an image from the clipboard, a file, a web
// address, the recent images or a scanner, shown in a preview where it can be
// rotated, mirrored and cropped with a frame; on Ready the (cropped) bitmap
// goes to the caller and joins the recent images, with its picture: the
// bytes it came with where it was neither cropped nor turned.
//
// Callers create it with new, call DoModal once, use or copy the bitmap, then
// destroy it. GUI thread only.
#ifndef SLV_ACQUIRE_ACQUIREIMAGEDIALOG_H
#define SLV_ACQUIRE_ACQUIREIMAGEDIALOG_H

#include <string>

#include <wx/image.h>

#include "graphics/components/ModalFrame.h"
#include "graphics/elements/GraphicImage.h"
#include "graphics/view/View.h"
#include "slv/imagesources/ImageScanner.h"
#include "wxutil/PictureInput.h"
#include "zuvo/core/Signal.h"

class wxBitmap;
class wxListEvent;
class wxPanel;
class wxUpdateUIEvent;

namespace graphics {
class CGraphicDummy;
class CGraphicImage;
class TEffectGraphicsContext;
namespace components {
class CEditor;
}
} // namespace graphics

namespace zuvo {
class IInStream;
class IOutStream;
class IMemoryBlock;
class IURI;
} // namespace zuvo

namespace slv {

class CRecentImagesList;
class CStatusFrame;
class CWizard;

class CAcquireImageDialog : public graphics::components::CModalFrame, public IImageScanner::IListener {
public:
    // Dims what the crop frame leaves out.
    class CPainter : public zuvo::CObject, public virtual graphics::components::IPainter {
    public:
        explicit CPainter(CAcquireImageDialog* dialog) : m_dialog(dialog) {}
        void OnPaint(graphics::components::IView* view, graphics::SViewContext& context) override;

    private:
        CAcquireImageDialog* m_dialog;
    };

    // Downloads stop with an error beyond this many bytes.
    static constexpr long long MaxDownloadBytes = 64LL * 1024 * 1024;
    // Pieces of a copy.
    static constexpr int CopyBufferSize = 16384;
    // The pause after a read that found nothing.
    static constexpr int IdleWaitMillis = 10;

    CAcquireImageDialog(CWizard* wizard, wxWindow* parent);
    ~CAcquireImageDialog() override;

    // The chosen bitmap (owned by the dialog, valid until it goes), or null
    // when the user did not confirm.
    wxBitmap* DoModal();
    // The picture of the bitmap DoModal gave (null when it gave none): the
    // picture it came as, kept as its bytes, where it was neither cropped
    // nor turned, else its pixels encoded once (PNG where they came from a
    // lossless file).
    graphics::PictureRef GetResultPicture() const { return m_resultPicture; }
    // A copy becomes the current image, with an uncropped frame; picture is
    // the one it shows, kept as the bytes it came with (null: pixels only),
    // sourceType the type of the file its pixels came from (0: none). A
    // picture above graphics::MaxPicturePixels is refused with a message
    // naming the limit (false); the current image stays.
    bool SetBitmap(wxBitmap const& bitmap, bool fromRecent, graphics::PictureRef const& picture = nullptr,
                   int sourceType = 0);
    // True, after the message, for a picture above the limit.
    static bool RefuseTooLarge(int width, int height);
    // A scanned image; sides beyond 3000 pixels are scaled down to fit.
    virtual void OnImageReceived(wxBitmap const& bitmap);
    bool IsScanning() const { return static_cast<bool>(m_abortSignal); }
    void AbortScanning();
    bool Show(bool show = true) override;

    void OnPaintLayer(graphics::components::IView* view, graphics::SViewContext& context);
    void PaintRect(graphics::TEffectGraphicsContext* gc, int x1, int y1, int x2, int y2);

    // The web-address source's parts.
    zuvo::PT<zuvo::IInStream> CreateInStream(zuvo::IURI const& uri);
    // All bytes of the URI; null when cancelled or failed (a failure shows
    // "Image could not be loaded from the given location.").
    zuvo::PT<zuvo::IMemoryBlock> DownloadFile(zuvo::IURI const& uri, CStatusFrame* status);
    // False when the status window's abort was pressed. Throws past the
    // download limit.
    bool CopyData(zuvo::IInStream& in, zuvo::IOutStream& out, CStatusFrame* status);
    // The picture of downloaded bytes, read as wxutil::DecodePicture reads
    // them.
    static wxutil::SPicture DecodeDownloaded(zuvo::IMemoryBlock const& block);
    // The file source's load: false, with the message and the current image
    // kept, for a file that is no picture.
    bool LoadImageFile(wxString const& path);
    // The picture of either source becomes the current one, kept as the
    // bytes it was decoded from (where given); false, with the message, for
    // no picture ("Image could not be loaded from the given location.") and
    // for one above the limit.
    bool TakePicture(wxutil::SPicture const& picture, std::string const& bytes = std::string());
    // The wildcard of the file source.
    static wxString GetFileWildcard();

    wxBitmap* GetAcquiredBitmap() const { return m_acquiredBitmap; }
    bool IsFromRecent() const { return m_fromRecent; }
    graphics::components::CEditor* GetView() const { return m_view; }
    zuvo::P<graphics::CGraphicDummy> GetCropFrame() const { return m_cropFrame; }
    zuvo::P<graphics::CGraphicImage> GetImageElement() const { return m_imageElement; }
    CRecentImagesList* GetRecentImagesList() const { return m_recentImagesList; }
    wxPanel* GetPanel() const { return m_panel; }

    // Handlers, reachable for the owner's tests as for the event table.
    void OnRecentImagesListItemActivated(wxListEvent& event);
    void OnScanButton(wxCommandEvent& event);
    void OnFromInternetButton(wxCommandEvent& event);
    void OnFromClipboardButton(wxCommandEvent& event);
    void OnFromFileButton(wxCommandEvent& event);
    void OnRotateLeftButton(wxCommandEvent& event);
    void OnRotateRightButton(wxCommandEvent& event);
    void OnMirrorXButton(wxCommandEvent& event);
    void OnMirrorYButton(wxCommandEvent& event);
    void OnSelectSourceButton(wxCommandEvent& event);
    void OnHelpButton(wxCommandEvent& event);
    void OnReadyButton(wxCommandEvent& event);
    void OnCancelButton(wxCommandEvent& event);
    void OnUpdateCanReady(wxUpdateUIEvent& event);
    void OnUpdateIsNotScanning(wxUpdateUIEvent& event);
    void OnUpdateHasClipboardBitmap(wxUpdateUIEvent& event);
    void OnUpdateHasBitmap(wxUpdateUIEvent& event);

private:
    void OnImageScanned(wxBitmap const& image) override;
    void OnScanFinished() override;
    // The current image through one wxImage operation, fromRecent kept.
    void Transform(int command);
    void EndScanning();

    zuvo::P<zuvo::ISignal> m_abortSignal;
    bool m_fromRecent;
    wxBitmap* m_acquiredBitmap;
    wxBitmap* m_resultBitmap;
    // The picture the current bitmap shows as bytes (null: pixels only), the
    // type of the file its pixels came from, and the picture of the result.
    graphics::PictureRef m_acquiredPicture;
    int m_sourceType = 0;
    graphics::PictureRef m_resultPicture;
    graphics::components::CEditor* m_view;
    wxPanel* m_panel;
    wxWindow* m_fromClipboardButton;
    wxWindow* m_fromInternetButton;
    wxWindow* m_fromFileButton;
    wxWindow* m_scanButton;
    wxWindow* m_selectSourceButton;
    CWizard* m_wizard;
    zuvo::P<graphics::CGraphicDummy> m_cropFrame;
    zuvo::P<graphics::CGraphicImage> m_imageElement;
    zuvo::P<CPainter> m_painter;
    CRecentImagesList* m_recentImagesList;

    wxDECLARE_EVENT_TABLE();
};

} // namespace slv

#endif
