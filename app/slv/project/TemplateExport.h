// Saving a project's designs as a template: the least a template must offer
// for that, so the export does not depend on how templates are stored.
#ifndef SLV_PROJECT_TEMPLATEEXPORT_H
#define SLV_PROJECT_TEMPLATEEXPORT_H

#include "zuvo/Object.h"

class wxFileName;

namespace slv {

class CItemBase;
class CProject;
class CSheetItemFormat;

class ITemplateExportTarget {
public:
    virtual ~ITemplateExportTarget() = default;
    // The template's item of the format's type and stored folded flag; null
    // when the template has none.
    virtual zuvo::P<CItemBase> FindItemFormat(CSheetItemFormat* format) = 0;
    // Renders the thumbnails and writes the template file; errors pass on.
    virtual void Write(wxFileName const& file) = 0;
};

// Gives each designed, non-empty project item's format object and clones of
// its elements to the template's item for it (items without one are skipped,
// logged), then writes the template. The project is not changed.
void ExportToTemplate(CProject const* project, ITemplateExportTarget& target, wxFileName const& file);

} // namespace slv

#endif
