// The item thumbnails of a template: the item's design over its format's
// preview, clipped to the item's shape, shrunk to 120 x 88 and framed by the
// skin's template background, whose alpha every pixel takes.
#include <algorithm>
#include <memory>

#include <wx/bitmap.h>
#include <wx/image.h>

#include "graphics/model/DocumentMask.h"
#include "graphics/model/GraphicDocument.h"
#include "graphics/render/DocumentBitmap.h"
#include "slv/SkinManager.h"
#include "slv/format/SheetItemFormat.h"
#include "slv/theme/Template.h"

namespace slv {

namespace {

int const pictureWidth = 120;
int const pictureHeight = 88;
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
    if (result.HasMask() && !result.HasAlpha()) result.InitAlpha();
    int const width = result.GetWidth();
    int const height = result.GetHeight();
    for (int y = 0; y < picture.GetHeight(); ++y) {
        int const ty = y + border;
        if (ty < 0 || ty >= height) continue;
        for (int x = 0; x < picture.GetWidth(); ++x) {
            int const tx = x + border;
            if (tx < 0 || tx >= width) continue;
            int const a = picture.HasAlpha() ? picture.GetAlpha(x, y) : 255;
            auto blend = [a](unsigned char over, unsigned char under) {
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

} // namespace

void CTemplate::UpdateItemThumbNails() {
    wxImage const background = Background();
    SSheetItemPreviewSettings settings;
    settings.mode = 1;
    for (auto const& item : m_items) {
        item->ClearThumbnail();
        if (item->IsEmpty() || !item->GetFormat()) continue;
        zuvo::P<CSheetItemFormat> format = item->GetFormat();
        zuvo::P<graphics::CGraphicDocument> documents[2] = {zuvo::newObj<graphics::CGraphicDocument>(),
                                                            item->GetGraphicDocument()};
        zuvo::P<graphics::CGraphicDocumentMask> masks[2] = {zuvo::P<graphics::CGraphicDocumentMask>(),
                                                            zuvo::newObj<graphics::CGraphicDocumentMask>()};
        format->GetPreview(documents[0].get(), settings);
        format->GetPreviewMask(masks[1].get(), settings);
        std::unique_ptr<wxBitmap> rendering(graphics::CreateBitmapFromGraphicDocuments(
            graphics::SSize(256, 192), documents[1]->GetContentBox(), 2, documents, masks, true,
            graphics::SPoint(0, 0)));
        wxImage picture;
        if (rendering && rendering->IsOk()) picture = rendering->ConvertToImage();
        if (!picture.IsOk()) {
            picture.Create(pictureWidth, pictureHeight, true);
            picture.InitAlpha();
            std::fill(picture.GetAlpha(), picture.GetAlpha() + pictureWidth * pictureHeight, 0);
        }
        picture.Rescale(pictureWidth, pictureHeight, wxIMAGE_QUALITY_HIGH);
        item->SetThumbnail(wxBitmap(Compose(background, picture)));
    }
}

} // namespace slv
