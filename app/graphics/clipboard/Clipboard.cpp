#include "graphics/clipboard/Clipboard.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <wx/clipbrd.h>
#include <wx/datetime.h>
#include <wx/log.h>
#include <wx/module.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicImage.h"
#include "graphics/elements/GraphicText.h"
#include "graphics/storage/ZipResources.h"
#include "wxutil/MemoryOutput.h"
#include "wxutil/PictureInput.h"
#include "wxutil/WXString.h"
#include "wxutil/XmlInput.h"

namespace graphics {

wxString const GraphicDocumentFormatName = "quillory.graphics.graphic-document";

zuvo::P<CClipboard> Clipboard_Instance;

namespace {

wxString const documentEntry = "graphic-document.xml";

// Set once the clipboard was used; it is not made at the end only to be freed.
bool g_clipboardUsed = false;

// Frees the held data before wxWidgets ends its clipboard.
class CClipboardDataModule : public wxModule {
public:
    CClipboardDataModule() { AddDependency("wxClipboardModule"); }
    bool OnInit() override { return true; }
    void OnExit() override {
        if (g_clipboardUsed) FreeHeldClipboardData();
    }

private:
    wxDECLARE_DYNAMIC_CLASS(CClipboardDataModule);
};

// The clipboard open for one operation; closed again however it ends.
class COpenClipboard {
public:
    COpenClipboard() : m_open(wxTheClipboard->Open()) { g_clipboardUsed = true; }
    ~COpenClipboard() {
        if (m_open) wxTheClipboard->Close();
    }
    COpenClipboard(COpenClipboard const&) = delete;
    COpenClipboard& operator=(COpenClipboard const&) = delete;
    explicit operator bool() const { return m_open; }

private:
    bool m_open;
};

// The most pixels of the PNG made for other programs: a larger picture is
// given as its level within them, so that making it stays a short step.
long long const MaxOfferedPixels = 1LL << 24;
// libpng's filter of the difference to the pixel on the left (PNG_FILTER_SUB):
// one filter tried instead of all five.
int const PngFilterSub = 0x10;

// A picture offered as PNG to other programs: its own bytes where they are
// a PNG, else encoded when a program first asks for them (GTK asks for the
// size, then the bytes), from the finest level within MaxOfferedPixels and
// at the fastest compression, and kept while the clipboard holds it.
class CPictureDataObject : public wxDataObjectSimple {
public:
    explicit CPictureDataObject(PictureRef const& picture)
        : wxDataObjectSimple(wxDataFormat(wxDF_BITMAP)), m_picture(picture), m_made(false) {}

    size_t GetDataSize() const override { return Png().size(); }
    bool GetDataHere(void* buffer) const override {
        std::vector<char> const& png = Png();
        if (png.empty()) return false;
        std::memcpy(buffer, png.data(), png.size());
        return true;
    }
    bool SetData(size_t, void const*) override { return false; }

private:
    std::vector<char> const& Png() const {
        if (m_made) return m_png;
        m_made = true;
        if (!m_picture || !m_picture->Decodes()) return m_png;
        if (m_picture->GetType() == wxBITMAP_TYPE_PNG && m_picture->ReadBytes(m_png)) return m_png;
        m_png.clear();
        int level = 0;
        while (level + 1 < m_picture->GetLevelCount() &&
               static_cast<long long>(m_picture->GetLevelSize(level).x) * m_picture->GetLevelSize(level).y >
                   MaxOfferedPixels)
            ++level;
        wxImage offered = level == 0 ? m_picture->GetWhole() : m_picture->GetLevel(level);
        if (!offered.IsOk()) return m_png;
        offered.SetOption(wxIMAGE_OPTION_PNG_COMPRESSION_LEVEL, 1);
        offered.SetOption(wxIMAGE_OPTION_PNG_FILTER, PngFilterSub);
        wxMemoryOutputStream stream;
        {
            wxLogNull quiet;
            if (!offered.SaveFile(stream, wxBITMAP_TYPE_PNG)) return m_png;
        }
        m_png.resize(static_cast<size_t>(stream.GetLength()));
        if (!m_png.empty()) stream.CopyTo(m_png.data(), m_png.size());
        return m_png;
    }

    PictureRef m_picture;
    mutable std::vector<char> m_png;
    mutable bool m_made;
};

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(CClipboardDataModule, wxModule);

wxString ClipboardPictureNotDecodedText() {
    return wxutil::_wx("graphics.CEditor.ClipboardPictureDamaged",
                       "The picture on the clipboard cannot be decoded: it is damaged or of a form the program does "
                       "not read (PNG, JPEG, GIF, BMP or TIFF).");
}

void FreeHeldClipboardData() {
#ifdef __WXGTK__
    wxTheClipboard->GTKClearData(wxTheClipboard->IsUsingPrimarySelection() ? wxClipboard::Primary
                                                                          : wxClipboard::Clipboard);
#endif
}

// ------------------------------------------------------------------ data object

CDataObjectGraphicDocument::CDataObjectGraphicDocument() : wxCustomDataObject(wxDataFormat(GraphicDocumentFormatName)) {}

void CDataObjectGraphicDocument::SetGraphicDocument(CGraphicDocument* document) {
    std::unique_ptr<wxutil::CGrowingOutputStream> memory = WriteXmlZip([document](wxZipOutputStream& zip) {
        zuvo::P<CZipResources> store = zuvo::newObj<CZipResources>(&zip);
        store->SetNoCompression(true);
        wxXmlDocument xml;
        wxXmlNode* root = new wxXmlNode(wxXML_ELEMENT_NODE, "project");
        xml.SetRoot(root);
        if (document != nullptr) document->SaveToXML(root, *store);
        return zip.PutNextEntry(documentEntry, wxDateTime::Now()) && xml.Save(zip, 1);
    });
    if (!memory) {
        TakeData(0, Alloc(0));
        return;
    }
    size_t const size = static_cast<size_t>(memory->GetLength());
    void* block = Alloc(size);
    std::memset(block, 0, size);
    char* at = static_cast<char*>(block);
    memory->ForEachPiece([&at](char const* data, size_t count) {
        std::memcpy(at, data, count);
        at += count;
        return true;
    });
    TakeData(size, block);
}

bool CDataObjectGraphicDocument::GetGraphicDocument(CGraphicDocument* document) {
    if (document == nullptr) return false;
    wxMemoryInputStream memory(GetData(), GetSize());
    wxZipInputStream zip(memory);
    zuvo::P<CZipCatalogue> catalogue = zuvo::newObj<CZipCatalogue>(&zip);
    catalogue->SetXmlBudgetOfFile();
    wxXmlDocument xml;
    {
        wxLogNull quiet;
        if (catalogue->LoadXmlEntry(documentEntry, xml) != wxutil::XmlLoad::Loaded || xml.GetRoot() == nullptr)
            return false;
    }
    CUpdateBracket bracket(*document);
    document->LoadFromXML(xml.GetRoot(), *catalogue);
    return true;
}

// ------------------------------------------------------------------ clipboard

CClipboard* CClipboard::Get() {
    if (Clipboard_Instance.isNull()) Clipboard_Instance = zuvo::newObj<CClipboard>();
    return Clipboard_Instance.get();
}

bool CClipboard::DataAvailable(wxDataFormat const& format) {
    COpenClipboard open;
    return open && wxTheClipboard->IsSupported(format);
}

std::vector<wxDataFormat> const& PictureFormats() {
    // As other programs name them: a browser or an image viewer offers a
    // picture as its PNG, its JPEG or its other types.
    static std::vector<wxDataFormat> const formats = {
        wxDataFormat(wxDF_BITMAP),          wxDataFormat("image/jpeg"), wxDataFormat("image/gif"),
        wxDataFormat("image/bmp"),          wxDataFormat("image/x-bmp"), wxDataFormat("image/x-MS-bmp"),
        wxDataFormat("image/tiff"),
    };
    return formats;
}

bool CClipboard::BitmapDataAvailable() {
    COpenClipboard open;
    if (!open) return false;
    for (wxDataFormat const& format : PictureFormats())
        if (wxTheClipboard->IsSupported(format)) return true;
    return false;
}

bool CClipboard::TextDataAvailable() {
    return DataAvailable(wxDataFormat(wxDF_TEXT));
}

bool CClipboard::GraphicDocumentDataAvailable() {
    return DataAvailable(wxDataFormat(GraphicDocumentFormatName));
}

void CClipboard::CopyBitmap(wxBitmap const& bitmap) {
    COpenClipboard open;
    if (!open) return;
    FreeHeldClipboardData();
    wxTheClipboard->SetData(new wxBitmapDataObject(bitmap));
    wxTheClipboard->Flush();
}

void CClipboard::CopyGraphicDocument(CGraphicDocument* document) {
    COpenClipboard open;
    if (!open || document == nullptr) return;
    // Made first: a document its reader would refuse leaves the clipboard as
    // it was.
    std::unique_ptr<CDataObjectGraphicDocument> own(new CDataObjectGraphicDocument());
    own->SetGraphicDocument(document);
    FreeHeldClipboardData();
    wxTheClipboard->Clear();
    std::unique_ptr<wxDataObjectComposite> composite(new wxDataObjectComposite());
    if (document->GetItemCount() == 1) {
        zuvo::P<CGraphicElement> element = document->GetItem(0);
        if (element->GetType() == GraphicTypeImage && !element->IsEmpty()) {
            CGraphicImage* image = zuvo::cast<CGraphicImage>(static_cast<zuvo::IBase*>(element.get()));
            // Other programs take the picture as a PNG, made when asked for.
            composite->Add(new CPictureDataObject(image->GetPicture()));
        }
        if (element->GetType() == GraphicTypeText && !element->IsEmpty()) {
            CGraphicText* text = zuvo::cast<CGraphicText>(static_cast<zuvo::IBase*>(element.get()));
            composite->Add(new wxTextDataObject(text->GetRichTextBuffer()->GetText()));
        }
    }
    composite->Add(own.release());
    wxTheClipboard->SetData(composite.release());
    wxTheClipboard->Flush();
}

namespace {

// The bytes of the first picture format offered whose bytes are a picture
// the program reads, and their type; empty when there is none.
std::shared_ptr<std::vector<char>> OfferedPictureBytes(wxBitmapType& type) {
    type = wxBITMAP_TYPE_INVALID;
    for (wxDataFormat const& format : PictureFormats()) {
        if (!wxTheClipboard->IsSupported(format)) continue;
        wxCustomDataObject data{format};
        if (!wxTheClipboard->GetData(data) || data.GetSize() == 0) continue;
        // Known by their first bytes, not by the name they came under.
        wxBitmapType const shown = wxutil::PictureTypeOf(data.GetData(), data.GetSize());
        if (shown == wxBITMAP_TYPE_INVALID) continue;
        char const* held = static_cast<char const*>(data.GetData());
        type = shown;
        return std::make_shared<std::vector<char>>(held, held + data.GetSize());
    }
    return nullptr;
}

} // namespace

wxBitmap CClipboard::GetBitmapData() {
    COpenClipboard open;
    if (!open) return wxNullBitmap;
    // Another program's picture goes through the reader of pictures from
    // outside, not to wxWidgets' handler as it came (wxBitmapDataObject).
    wxBitmapType type = wxBITMAP_TYPE_INVALID;
    std::shared_ptr<std::vector<char>> const bytes = OfferedPictureBytes(type);
    if (!bytes) return wxNullBitmap;
    wxutil::SPicture const picture = wxutil::DecodePicture(bytes->data(), bytes->size(), type);
    return picture.image.IsOk() ? wxBitmap(picture.image) : wxNullBitmap;
}

PictureRef CClipboard::GetPictureData(wxSize* tooLarge) {
    if (tooLarge != nullptr) *tooLarge = wxSize();
    COpenClipboard open;
    if (!open) return nullptr;
    wxBitmapType type = wxBITMAP_TYPE_INVALID;
    std::shared_ptr<std::vector<char>> const bytes = OfferedPictureBytes(type);
    if (!bytes) return nullptr;
    PictureRef const picture = CPicture::OfBytes(bytes, type);
    if (picture && picture->Decodes()) {
        // Decoded once to a level a view shows, which the cache keeps: bytes
        // that do not decode give none.
        wxSize const size = picture->GetSize();
        int const shown = 1024;
        if (picture->GetLevel(picture->LevelCovering(std::min(shown, size.x), std::min(shown, size.y))).IsOk())
            return picture;
        return nullptr;
    }
    if (tooLarge != nullptr) {
        wxSize const declared = wxutil::DeclaredPictureSize(bytes->data(), bytes->size(), type);
        if (static_cast<long long>(declared.x) * declared.y > wxutil::MaxPicturePixels) *tooLarge = declared;
    }
    return nullptr;
}

wxString CClipboard::GetTextData() {
    COpenClipboard open;
    if (!open) return wxString();
    wxTextDataObject data;
    if (!wxTheClipboard->GetData(data)) return wxString();
    return data.GetText();
}

zuvo::P<CGraphicDocument> CClipboard::GetGraphicDocumentData() {
    COpenClipboard open;
    if (!open) return nullptr;
    CDataObjectGraphicDocument data;
    if (!wxTheClipboard->GetData(data)) return nullptr;
    zuvo::P<CGraphicDocument> document = zuvo::newObj<CGraphicDocument>();
    data.GetGraphicDocument(document);
    return document;
}

void CGraphicDocument::CopyToClipboard() {
    CClipboard::Get()->CopyGraphicDocument(this);
}

} // namespace graphics
