// The target page and the project: reading the six target documents, the
// checks before the page may be left, and writing ticks, formats and
// acquired images back.
#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicImage.h"
#include "slv/App.h"
#include "slv/document/Document.h"
#include "slv/document/Item.h"
#include "slv/format/FormatsManager.h"
#include "slv/format/SheetItemFormat.h"
#include "slv/pages/TargetPanel.h"
#include "slv/project/Project.h"
#include "wxutil/WXString.h"

namespace slv {

namespace {

void Inform(wxString const& text) {
    wxMessageBox(text, wxutil::_wx("slv.CStandAloneWizard.Information", "Information"), wxOK | wxCENTRE, nullptr);
}

} // namespace

// Nothing is written back here. A format proposed for a target stays in m_targets until
// WriteToProject hands it to the document.
void CTargetPanel::ReadFromProject(CProject* project) {
    m_pPrintLightscribe->Show(HasCaps(0x100000));
    m_pPrintLightscribe->GetParent()->Layout();
    bool const acquire = HasCaps(0x4000);
    for (int t = 0; t < TargetCount; ++t) {
        TargetType const target = static_cast<TargetType>(t);
        STarget& entry = m_targets[t];
        zuvo::P<CDocument> document = project->GetDocument(target);
        entry.checkBox->SetValue(document->GetDesign());
        entry.currentFormat = document->GetFormat();
        if (entry.currentFormat.isNull() || entry.currentFormat->IsEmpty()) {
            // Without a default or standard format the target keeps an empty
            // one (the document's own when it has one).
            CDocumentFormat* proposed =
                CFormatsManager::Get()->FindDefaultOrStandardFormat(target, CApp::getGlobalInstance()->GetPaperFormat());
            if (proposed != nullptr)
                entry.currentFormat = proposed;
            else if (entry.currentFormat.isNull())
                entry.currentFormat = zuvo::newObj<CDocumentFormat>();
        }
        MediaType media = AnyMedia;
        // The disc is the one target with media buttons. They are set from its format before
        // GetCurrentMediaType is asked, and the answer goes to FillFormats; the other targets pass
        // AnyMedia.
        if (target == TargetTypeDisc) {
            MediaType const formatMedia =
                entry.currentFormat.isNull() ? AnyMedia : entry.currentFormat->GetMediaType();
            if (formatMedia == MediaTypeLightScribe)
                m_pPrintLightscribe->SetValue(true);
            else if (formatMedia == MediaTypeDisc)
                m_pPrintPrinter->SetValue(true);
            else
                m_pPrintOthers->SetValue(true);
            media = GetCurrentMediaType(target);
        }
        FillFormats(target, entry.formatsCombo, entry.currentFormat.get(), media);
        bool const visible = IsTargetVisible(target);
        entry.formatPanel->Show(visible);
        entry.checkBox->Show(visible);
        entry.text->Show(visible);
        entry.acquireButton->Show(acquire);
    }
    UpdateControls();
    // This comes after UpdateControls, so the visibility of the target has the last word on its
    // image.
    for (int t = 0; t < TargetCount; ++t) m_pImages[t]->Show(IsTargetVisible(static_cast<TargetType>(t)));
    Layout();
}

// Going back or staying is allowed without a check. Going forward needs at least one ticked
// target, and each ticked target needs a format that is not empty and that the formats manager
// knows by its id.
bool CTargetPanel::PageLeaveOk(CProject*, int from, int to) {
    if (to <= from) return true;
    int selected = 0, withFormat = 0, inDatabase = 0;
    CFormatsManager* formats = CFormatsManager::Get();
    for (int t = 0; t < TargetCount; ++t) {
        if (!IsDesigned(static_cast<TargetType>(t))) continue;
        ++selected;
        CDocumentFormat* format = m_targets[t].currentFormat.get();
        if (format == nullptr || format->IsEmpty()) continue;
        ++withFormat;
        // The counts nest: inDatabase <= withFormat <= selected, because a target drops out at its
        // first missing condition. With three ticked targets, two of them with known formats, they
        // end as 3, 2 and 2.
        if (formats->FindFormat(format->GetId()) != nullptr) ++inDatabase;
    }
    if (selected == 0) {
        Inform(wxutil::_wx("slv.CTargetPanel.SelectTarget", "Please select a target to design!"));
        return false;
    }
    // This must be tested before inDatabase: a target without a format is missing from both
    // counts, and the user would be told of the database instead of the format to choose.
    if (withFormat < selected) {
        Inform(wxutil::_wx("slv.CTargetPanel.SelectFormat", "Please select formats for all selected targets!"));
        return false;
    }
    if (inDatabase < selected) {
        Inform(wxutil::_wx("slv.CTargetPanel.FormatNotFound",
                           "Some formats couldn't be found in the database.\nPlease check the selected formats."));
        return false;
    }
    return true;
}

// For each target the order is tick, rescaling, format, acquired image. The pages count as changed
// only when a tick changes or a designed target gets another format object.
void CTargetPanel::WriteToProject(CProject* project) {
    for (int t = 0; t < TargetCount; ++t) {
        TargetType const target = static_cast<TargetType>(t);
        STarget& entry = m_targets[t];
        zuvo::P<CDocument> document = project->GetDocument(target);
        bool const designed = IsDesigned(target);
        if (designed != document->GetDesign()) {
            document->SetDesign(designed);
            project->SetPagesChanged(true);
        }
        zuvo::P<CDocumentFormat> current = entry.currentFormat;
        // With no format on the page the document keeps its own. The comparison below then finds
        // both equal, so current is not null where it is dereferenced.
        if (current.isNull()) current = document->GetFormat();
        // Objects are compared, not contents: an equal format held in another object counts as a
        // change too.
        if (designed && current.get() != document->GetFormat().get()) {
            project->SetPagesChanged(true);
            if (!current->IsEmpty()) {
                for (int i = 0; i < document->GetItemCount(); ++i) {
                    zuvo::P<CItem> item = document->GetItem(i);
                    if (item->GetFormat().isNull()) continue;
                    // Items are matched to the new format by type. An item whose type the new
                    // format lacks keeps its elements as they are.
                    zuvo::P<CSheetItemFormat> itemFormat = current->GetItemByType(item->GetType());
                    if (itemFormat.isNull()) continue;
                    item->GetGraphicDocument()->RescaleItemsWithTag(itemFormat->GetBoundingRect(), "auto-rescale");
                }
            }
        }
        // The format is set for targets that are not designed as well. It comes after the
        // rescaling and before the images are placed.
        document->SetFormat(current.get());
        if (designed) PlaceAcquiredImages(document.get());
    }
}

void CTargetPanel::PlaceAcquiredImages(CDocument* document) {
    for (int i = 0; i < document->GetItemCount(); ++i) {
        zuvo::P<CItem> item = document->GetItem(i);
        if (item->GetFormat().isNull()) continue;
        ItemType const type = item->GetFormat()->GetType();
        if (!HasAcquiredImage(type)) continue;
        graphics::PictureRef const& picture = m_acquired[type];
        wxSize const image = picture->GetSize();
        zuvo::P<graphics::CGraphicDocument> page = item->GetGraphicDocument();
        // The image of an earlier call goes first, so leaving the page repeatedly does not pile up
        // backgrounds.
        page->RemoveAllByTag("acquired-background");
        graphics::SRect const box = page->GetContentBox();
        // The larger ratio makes the image cover the whole box at its own proportions. A 600 x 400
        // image on a 120 x 120 box gives max(0.2, 0.3) = 0.3, so 180 x 120, reaching 30 beyond the
        // box on the left and right.
        double const scale = std::max(box.width / image.x, box.height / image.y);
        graphics::SSize const size(image.x * scale, image.y * scale);
        graphics::SPoint const centre = box.GetCenter();
        zuvo::P<graphics::CGraphicImage> element = zuvo::newObj<graphics::CGraphicImage>();
        element->SetPicture(picture);
        element->SetSize(size);
        element->SetCenter(centre);
        element->SetTag("background");
        // WriteToProject rescales by this tag when the format changes later.
        element->SetTag("auto-rescale");
        element->SetTag("acquired-background");
        element->SetTag("acquired");
        element->SetName(wxutil::_wx("slv.CTargetPanel.Background", "<Background>"));
        page->Add(element.get());
        // The element has to be in the page before it can be moved to index 0, ahead of the
        // elements already there.
        page->SetIndexOfElement(element.get(), 0);
        SetModified(true);
    }
}

} // namespace slv
