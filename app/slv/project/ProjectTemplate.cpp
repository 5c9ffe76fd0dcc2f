// Saving the project's designs as a template file.
#include <wx/filename.h>
#include <wx/log.h>

#include "graphics/elements/GraphicDocument.h"
#include "slv/document/Document.h"
#include "slv/project/Project.h"
#include "slv/project/TemplateExport.h"
#include "slv/theme/Template.h"

namespace slv {

void FillTemplate(CProject const* project, CTemplate* target) {
    if (project == nullptr || target == nullptr) return;
    // The index is cast to TargetType, so the enum values must run from 0 to TargetCount - 1. A
    // target with no document, or whose document has no design, adds nothing.
    for (int t = 0; t < CProject::TargetCount; ++t) {
        zuvo::P<CDocument> document = project->GetDocument(static_cast<TargetType>(t));
        if (!document || !document->GetDesign()) continue;
        for (int i = 0; i < document->GetItemCount(); ++i) {
            zuvo::P<CItem> item = document->GetItem(i);
            if (!item || !item->GetFormat() || item->GetGraphicDocument()->IsEmpty()) continue;
            // Two project items of equal type and folded flag find the same slot; both are put
            // into it, the later one last.
            zuvo::P<CTemplateItem> templateItem = target->FindItemFormat(item->GetFormat().get());
            if (!templateItem) {
                wxLogWarning("A template has no place for \"%s\"; that design is not saved in it.",
                             item->GetFormat()->GetDisplayName());
                continue;
            }
            templateItem->SetFormat(item->GetFormat().get());
            templateItem->GetGraphicDocument()->CloneFrom(item->GetGraphicDocument().get());
        }
    }
}

void CProject::SaveToTemplate(wxFileName const& file) {
    zuvo::P<CTemplate> target = zuvo::newObj<CTemplate>();
    FillTemplate(this, target.get());
    // The thumbnails can only show the designs once FillTemplate has put them in, and must be
    // ready before the file is written. A failed write leaves here as the wxutil::CWXError of
    // SaveToFile.
    target->UpdateItemThumbNails();
    target->SaveToFile(file);
}

} // namespace slv
