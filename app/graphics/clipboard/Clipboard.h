// The system clipboard as the page editor uses it: documents in the
// program's own format, a zip archive of the document XML with its images
// and rich texts, offered beside a bitmap or a text for a single image or
// text element; the pictures (in the types such programs offer) and texts of
// other programs are read as well.
//
// Every operation opens the clipboard and closes it again before it returns;
// when it cannot be opened the operation does nothing and answers empty.
// GUI thread only.
#ifndef GRAPHICS_CLIPBOARD_CLIPBOARD_H
#define GRAPHICS_CLIPBOARD_CLIPBOARD_H

#include <vector>

#include <wx/bitmap.h>
#include <wx/dataobj.h>
#include <wx/string.h>

#include "graphics/pictures/Picture.h"
#include "zuvo/core/Object.h"

namespace graphics {

class CGraphicDocument;

// The name of the program's own clipboard format.
extern wxString const GraphicDocumentFormatName;

// A document in the own format. Its data is a zip archive: "image%d.png"
// and "text%d.xml" entries written as the elements name them, and last
// "graphic-document.xml", the document XML under a root "project".
class CDataObjectGraphicDocument : public wxCustomDataObject {
public:
    CDataObjectGraphicDocument();

    // Replaces the data by the archive of the document (WriteXmlZip).
    void SetGraphicDocument(CGraphicDocument* document);
    // Reads the data into the document; false when the archive has no
    // readable "graphic-document.xml" or it is no well-formed XML or beyond
    // what its XML entries unpack to (XmlBudgetOfFile). Errors of the
    // document's reading pass through, also the catalogue's when the rich
    // texts go beyond the budget or what a page shows, or the pictures
    // beyond theirs.
    bool GetGraphicDocument(CGraphicDocument* document);
};

// The formats other programs offer a picture in, in the order they are
// taken: "image/png" (wxDF_BITMAP), "image/jpeg", "image/gif", "image/bmp"
// (and its older names) and "image/tiff".
std::vector<wxDataFormat> const& PictureFormats();

class CClipboard : public zuvo::CObject {
public:
    // The one clipboard object of the process.
    static CClipboard* Get();

    bool DataAvailable(wxDataFormat const& format);
    // A picture in one of PictureFormats().
    bool BitmapDataAvailable();
    // The plain text format.
    bool TextDataAvailable();
    bool GraphicDocumentDataAvailable();

    // The bitmap stays on the clipboard after the program ends where a
    // clipboard manager keeps it.
    void CopyBitmap(wxBitmap const& bitmap);
    // The own format, preceded by the bitmap of a single non-empty image or
    // the text of a single non-empty text element. The own format names its
    // pictures' entries as a save does, their bytes as kept (a JPEG as that
    // JPEG), nothing decoded; the bitmap is the picture's PNG, its bytes
    // where they are a PNG, else encoded only when a program asks for it,
    // once, quickly, of at most 2^24 pixels (a larger picture's level).
    void CopyGraphicDocument(CGraphicDocument* document);

    // The picture of the first of PictureFormats() offered whose bytes are a
    // picture the program reads (known by those bytes, whatever the format's
    // name), read as wxutil::DecodePicture reads it; the null bitmap when
    // there is none or it is refused.
    wxBitmap GetBitmapData();
    // The same kept as its bytes (a graphics::CPicture of their type, shared
    // with every picture of the same bytes), decoded to a level a view shows,
    // not whole; null when there is none, it is refused or does not decode,
    // and then, for one whose header declares more than MaxPicturePixels,
    // its size in tooLarge.
    PictureRef GetPictureData(wxSize* tooLarge = nullptr);
    // The Unicode text; empty when there is none.
    wxString GetTextData();
    // A new document of the own format's data (empty when the data holds no
    // document); null when the clipboard has no such data.
    zuvo::P<CGraphicDocument> GetGraphicDocumentData();
};

// What is said when the clipboard offers a picture that does not decode.
wxString ClipboardPictureNotDecodedText();

// Frees the data object the clipboard holds, which is then offered no more;
// for whoever sets or clears the clipboard: wxGTK frees it on clearing only
// while this program owns the clipboard or once it has handled another
// program's taking of it, and otherwise drops it unfreed. Also run before
// wxWidgets ends, when the clipboard was used.
void FreeHeldClipboardData();

// Made by the first Get() and kept for the rest of the run.
extern zuvo::P<CClipboard> Clipboard_Instance;

} // namespace graphics

#endif
