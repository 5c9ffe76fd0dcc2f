// The item thumbnails of a template: the item's design over its format's
// preview, clipped to the item's shape, shrunk to 120 x 88 and framed by the
// skin's template background, whose alpha every pixel takes. A thumbnail is
// drawn again only when the design it shows changed.
#include <algorithm>
#include <memory>
#include <string>

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>
#include <zlib.h>

#include "graphics/elements/DocumentBitmap.h"
#include "graphics/elements/DocumentMask.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/pictures/Picture.h"
#include "graphics/richtext/RichTextXml.h"
#include "graphics/storage/ResourceStore.h"
#include "graphics/text/XmlProperty.h"
#include "slv/SkinManager.h"
#include "slv/format/SheetItemFormat.h"
#include "slv/theme/Template.h"

namespace slv {

namespace {

int const pictureWidth = 120;
int const pictureHeight = 88;
// The margin on each side: 120 + 2 * 4 = 128 and 88 + 2 * 4 = 96, the size of the plain background
// below.
int const border = 4;

// The skin's background, or an opaque white 128 x 96 one when the skin has none.
wxImage Background() {
    wxBitmap* bitmap = CSkinManager::Get()->GetBitmap(BITMAP_TEMPLATE_BACKGROUND, true);
    wxImage image;
    if (bitmap != nullptr && bitmap->IsOk()) image = bitmap->ConvertToImage();
    if (!image.IsOk()) {
        image.Create(128, 96, false);
        image.SetRGB(wxRect(0, 0, 128, 96), 255, 255, 255);
    }
    return image;
}

// The picture blended over a copy of the background at (4, 4), every pixel
// then given the background's alpha (opaque when it has none).
wxImage Compose(wxImage const& background, wxImage const& picture) {
    wxImage result = background.Copy();
    // Turns a mask into alpha before any pixel changes. Otherwise a blended colour could match the
    // mask colour and vanish, or a masked pixel could turn visible.
    if (result.HasMask() && !result.HasAlpha()) result.InitAlpha();
    int const width = result.GetWidth();
    int const height = result.GetHeight();
    for (int y = 0; y < picture.GetHeight(); ++y) {
        int const ty = y + border;
        // A skin background smaller than 128 x 96 cuts the picture off at the right or bottom
        // instead of being written past its edge.
        if (ty < 0 || ty >= height) continue;
        for (int x = 0; x < picture.GetWidth(); ++x) {
            int const tx = x + border;
            if (tx < 0 || tx >= width) continue;
            int const a = picture.HasAlpha() ? picture.GetAlpha(x, y) : 255;
            auto blend = [a](unsigned char over, unsigned char under) {
                // Adding 127 rounds to the nearest value instead of down: 200 over 100 with alpha
                // 130 gives 38500, and 38627 / 255 is 151 where plain division would give 150.
                return static_cast<unsigned char>((over * a + under * (255 - a) + 127) / 255);
            };
            result.SetRGB(tx, ty, blend(picture.GetRed(x, y), result.GetRed(tx, ty)),
                          blend(picture.GetGreen(x, y), result.GetGreen(tx, ty)),
                          blend(picture.GetBlue(x, y), result.GetBlue(tx, ty)));
        }
    }
    // The alpha channel stays the background's own (copied above).
    return result;
}

// Writes what the resources of a design are into its XML: texts as their
// XML, pictures by their bytes (size and checksum) or, for pixels, by the
// picture.
class CDigestResources : public zuvo::CObject, public virtual graphics::IResourceOutputStore {
public:
    void AddRichText(wxXmlNode* node, wxString const& name, wxRichTextBuffer* buffer) override {
        if (buffer == nullptr) return;
        wxStringOutputStream text;
        graphics::SaveRichTextXML(*buffer, text);
        Attach(node, name, text.GetString());
    }
    void AddRichTextXml(wxXmlNode* node, wxString const& name, std::string const& document) override {
        Attach(node, name, wxString::FromUTF8(document.data(), document.size()));
    }
    void AddBitmap(wxXmlNode* node, wxString const& name, wxBitmap* bitmap, wxFileName const&) override {
        // Bitmaps are told apart by the address of their shared data, not by their pixels. Copies
        // that share the data count as the same, while an equal but separate bitmap counts as a
        // change and costs a redraw. Such a digest has meaning only within the running process.
        Attach(node, name, wxString::Format("pixels %p", bitmap != nullptr ? bitmap->GetRefData() : nullptr));
    }
    void AddPicture(wxXmlNode* node, wxString const& name, graphics::PictureRef const& picture,
                    wxFileName const&) override {
        if (!picture) return;
        // Zipped and plain bytes are written in the same form, size and then checksum. The zipped
        // kind already carries both, so nothing has to be computed for it.
        if (auto const& zipped = picture->GetZippedBytes()) {
            Attach(node, name, wxString::Format("bytes %llu %lu", zipped->size, static_cast<unsigned long>(zipped->crc)));
        } else if (auto const& plain = picture->GetPlainBytes()) {
            uLong crc = crc32(0L, Z_NULL, 0);
            for (size_t at = 0; at < plain->size();) {
                // zlib takes the length as a uInt, which can be narrower than size_t, so the bytes
                // go in pieces of at most 1 GiB: 2.5 GiB takes three passes, each continuing the
                // checksum of the last. An empty buffer takes none and keeps the starting value.
                uInt const piece = static_cast<uInt>(std::min<size_t>(plain->size() - at, 1u << 30));
                crc = crc32(crc, reinterpret_cast<Bytef const*>(plain->data() + at), piece);
                at += piece;
            }
            Attach(node, name, wxString::Format("bytes %zu %lu", plain->size(), crc));
        } else {
            // With no bytes to compare, the picture's id stands for its content.
            Attach(node, name, wxString::Format("picture %llu", static_cast<unsigned long long>(picture->GetId())));
        }
    }

private:
    void Attach(wxXmlNode* node, wxString const& name, wxString const& what) {
        if (wxXmlNode* child = graphics::AddXmlChild(node, name)) graphics::SetXmlProperty(child, "is", what);
    }
};

} // namespace

// Saves the format and the document into a temporary XML tree, with short descriptions in place of
// texts' and pictures' storage, and hashes the resulting text. The item's own thumbnail is left
// out, so drawing it does not change the digest. The value depends on std::hash and may hold
// addresses, so it is for comparing in memory and not for storing in a file.
uint64_t DesignDigest(CTemplateItem& item) {
    wxXmlDocument document;
    wxXmlNode* root = new wxXmlNode(wxXML_ELEMENT_NODE, "design");
    // The document owns the root from here on and frees the whole tree.
    document.SetRoot(root);
    if (item.GetFormat()) item.GetFormat()->SaveToXml(graphics::AddXmlChild(root, sXml_Format));
    CDigestResources resources;
    item.GetGraphicDocument()->SaveToXML(graphics::AddXmlChild(root, sXml_GraphicDocument), resources);
    wxStringOutputStream text;
    document.Save(text, 0);
    std::string const bytes(text.GetString().utf8_str());
    uLong const crc =
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<Bytef const*>(bytes.data()), static_cast<uInt>(bytes.size()));
    // The text's length goes into the upper 32 bits and its checksum into the lower ones, with the
    // hash mixed over both by XOR. A text of 5000 bytes thus starts with 5000 in the upper half.
    return (static_cast<uint64_t>(bytes.size()) << 32) ^ static_cast<uint64_t>(std::hash<std::string>()(bytes)) ^ crc;
}

// Goes through the items and brings each thumbnail in line with its design: cleared for an empty
// item, left alone when its digest still matches, otherwise drawn anew and marked with that
// digest.
void CTemplate::UpdateItemThumbNails() {
    // Fetched once for all items. The digest does not look at this image, so a thumbnail that
    // still matches keeps the background it was drawn with.
    wxImage const background = Background();
    SSheetItemPreviewSettings settings;
    settings.mode = 1;
    for (auto const& item : m_items) {
        if (item->IsEmpty() || !item->GetFormat()) {
            item->ClearThumbnail();
            continue;
        }
        // What it shows stays as it was drawn.
        uint64_t const design = DesignDigest(*item);
        // A thumbnail just read from a file never matches, as loading resets its mark, so the
        // first update after a load draws it again.
        if (item->ThumbnailShows(design)) continue;
        item->ClearThumbnail();
        zuvo::P<CSheetItemFormat> format = item->GetFormat();
        // Documents and masks are parallel arrays with one entry per layer. Layer 0 is the
        // format's preview and has no mask; layer 1 is the design, clipped by the mask of the
        // item's shape.
        zuvo::P<graphics::CGraphicDocument> documents[2] = {zuvo::newObj<graphics::CGraphicDocument>(),
                                                            item->GetGraphicDocument()};
        zuvo::P<graphics::CGraphicDocumentMask> masks[2] = {zuvo::P<graphics::CGraphicDocumentMask>(),
                                                            zuvo::newObj<graphics::CGraphicDocumentMask>()};
        // The preview and the mask start out as new objects and must be filled before the
        // rendering below uses them.
        format->GetPreview(documents[0].get(), settings);
        format->GetPreviewMask(masks[1].get(), settings);
        // Asks for 256 x 192, more than twice the final size each way, so that shrinking has
        // detail to smooth.
        std::unique_ptr<wxBitmap> rendering(graphics::CreateBitmapFromGraphicDocuments(
            graphics::SSize(256, 192), documents[1]->GetContentBox(), 2, documents, masks, true,
            graphics::SPoint(0, 0)));
        wxImage picture;
        if (rendering && rendering->IsOk()) picture = rendering->ConvertToImage();
        // A failed rendering becomes a fully transparent picture, which leaves the bare background
        // as the thumbnail. It is marked like any other, so it is not tried again until the design
        // changes or the thumbnail is replaced or cleared.
        if (!picture.IsOk()) {
            picture.Create(pictureWidth, pictureHeight, true);
            picture.InitAlpha();
            // InitAlpha makes every pixel opaque, so the alpha has to be set to 0 afterwards.
            std::fill(picture.GetAlpha(), picture.GetAlpha() + pictureWidth * pictureHeight, 0);
        }
        picture.Rescale(pictureWidth, pictureHeight, wxIMAGE_QUALITY_HIGH);
        item->SetThumbnail(wxBitmap(Compose(background, picture)));
        // Must follow SetThumbnail, which resets the mark; the other way round, each update would
        // draw the item again.
        item->SetThumbnailShows(design);
    }
}

} // namespace slv
