// Starting a design from a cover file: a zip of JPEG pictures named after the
// printed parts ("disc.jpg", "booklet,folded.jpg", ...).
#include <algorithm>
#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicImage.h"
#include "graphics/storage/ZipResources.h"
#include "slv/document/Document.h"
#include "slv/format/FormatsManager.h"
#include "slv/project/Project.h"
#include "wxutil/FileInput.h"

namespace slv {

namespace {

ItemType const ItemTypes[] = {ItemTypeDVDCase,        ItemTypeBooklet, ItemTypeSlimCase,  ItemTypeJewelCaseFront,
                              ItemTypeJewelCaseBack, ItemTypeDisc,    ItemTypeBluRayCase};

struct SCoverPicture {
    ItemType type;
    bool folded;
    graphics::PictureRef picture;
};

// The pictures of the cover file per target, in item type order, unfolded
// before folded. A file that cannot be read has none.
void ReadCoverPictures(wxString const& path, std::vector<SCoverPicture> (&pictures)[CProject::TargetCount]) {
    wxLogNull quiet;
    std::unique_ptr<wxFileInputStream> in = wxutil::OpenRegularFileStream(path);
    if (!in || !in->IsOk()) return;
    wxZipInputStream zip(*in, wxConvLocal);
    graphics::CZipCatalogue catalogue(&zip);
    for (int target = 0; target < CProject::TargetCount; ++target)
        for (ItemType type : ItemTypes) {
            if (!ItemTypeFitToTarget(type, static_cast<TargetType>(target))) continue;
            for (bool folded : {false, true}) {
                wxString const entry = ItemTypeToXml(type) + (folded ? ",folded.jpg" : ".jpg");
                if (catalogue.FindEntry(entry) == nullptr) continue;
                // The JPEG file is kept: a save writes it as it came. Its
                // smallest level tells that it decodes (libjpeg scales it
                // as it decodes it).
                graphics::PictureRef picture;
                try {
                    picture = catalogue.PictureOfEntry(entry, wxBITMAP_TYPE_JPEG);
                } catch (...) {
                    continue;
                }
                if (!picture || !picture->Decodes() || !picture->GetLevel(picture->GetLevelCount() - 1).IsOk())
                    continue;
                pictures[target].push_back(SCoverPicture{type, folded, picture});
            }
        }
}

// The picture covering the page's content box, centred on it.
zuvo::P<graphics::CGraphicImage> CoverImage(SCoverPicture const& picture, graphics::SRect const& box,
                                            wxString const& name) {
    double const width = picture.picture->GetSize().x;
    double const height = picture.picture->GetSize().y;
    double const scale = std::max(box.width / width, box.height / height);
    zuvo::P<graphics::CGraphicImage> image = zuvo::newObj<graphics::CGraphicImage>();
    image->SetPicture(picture.picture);
    image->SetSize(graphics::SSize(width * scale, height * scale));
    image->SetCenter(graphics::SPoint(box.x + box.width / 2, box.y + box.height / 2));
    image->SetTag("background");
    image->SetTag("from-covers");
    image->SetTag("auto-rescale");
    image->SetName(name);
    return image;
}

} // namespace

void CProject::ImportFromVirazFile(wxFileName const& file) {
    std::vector<SCoverPicture> pictures[TargetCount];
    ReadCoverPictures(file.GetFullPath(), pictures);
    wxString const name = file.GetName();
    for (auto const& document : m_documents) document->SetDesign(false);

    for (int target = 0; target < TargetCount; ++target) {
        std::vector<SCoverPicture> const& list = pictures[target];
        if (list.empty()) continue;
        std::vector<ItemType> types;
        std::vector<bool> folded;
        for (auto const& picture : list) {
            types.push_back(picture.type);
            folded.push_back(picture.folded);
        }
        zuvo::P<CDocument> document = m_documents[target];
        zuvo::P<CDocumentFormat> format = document->GetFormat();
        if (!format || format->IsEmpty() || format->IsTemporary() || !format->IsSuitable(types, folded))
            format = zuvo::P<CDocumentFormat>(CFormatsManager::Get()->FindSuitableFormat(types, folded));
        if (!format) {
            wxLogWarning("No paper format has room for the cover pictures of \"%s\"; they are skipped.",
                         TargetTypeToXml(static_cast<TargetType>(target)));
            continue;
        }
        document->SetDesign(true);
        document->SetFormat(format.get());
        for (auto const& picture : list) {
            zuvo::P<CItem> item = document->FindItemForType(picture.type, picture.folded);
            if (!item) {
                wxLogWarning("The design has no place for the cover picture \"%s\"; it is skipped.",
                             ItemTypeToXml(picture.type) + (picture.folded ? ",folded.jpg" : ".jpg"));
                continue;
            }
            zuvo::P<graphics::CGraphicDocument> page = item->GetGraphicDocument();
            page->DeleteAllItems();
            graphics::SRect const box = page->GetContentBox();
            page->Add(CoverImage(picture, box, name).get());
        }
    }
}

} // namespace slv
