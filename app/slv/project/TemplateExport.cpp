/*
 * Copies the filled designs of a project into an export target and then has that target write
 * itself to a file. The target is asked for a place for each design by its format, so it decides
 * what it can take, and a design it has no place for is only logged.
 */
#include "slv/project/TemplateExport.h"

#include <wx/filename.h>
#include <wx/log.h>

#include "graphics/model/GraphicDocument.h"
#include "slv/document/Document.h"
#include "slv/project/Project.h"

namespace slv {

void ExportToTemplate(CProject const* project, ITemplateExportTarget& target, wxFileName const& file) {
    if (project == nullptr) return;
    for (int t = 0; t < CProject::TargetCount; ++t) {
        zuvo::P<CDocument> document = project->GetDocument(static_cast<TargetType>(t));
        if (!document || !document->GetDesign()) continue;
        for (int i = 0; i < document->GetItemCount(); ++i) {
            zuvo::P<CItem> item = document->GetItem(i);
            if (!item || !item->GetFormat() || item->GetGraphicDocument()->IsEmpty()) continue;
            zuvo::P<CItemBase> templateItem = target.FindItemFormat(item->GetFormat().get());
            if (!templateItem) {
                wxLogWarning("A template has no place for \"%s\"; that design is not saved in it.",
                             item->GetFormat()->GetDisplayName());
                continue;
            }
            templateItem->SetFormat(item->GetFormat().get());
            templateItem->GetGraphicDocument()->CloneFrom(item->GetGraphicDocument().get());
        }
    }
    // Runs once, after the last copy, and also when no design found a place; only a null project
    // ends without a write.
    target.Write(file);
}

} // namespace slv
