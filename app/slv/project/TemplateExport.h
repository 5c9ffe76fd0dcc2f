// Saving a project's designs as a template.
#ifndef SLV_PROJECT_TEMPLATEEXPORT_H
#define SLV_PROJECT_TEMPLATEEXPORT_H

namespace slv {

class CProject;
class CTemplate;

// Gives each designed, non-empty project item's format object and clones of
// its elements to the template's item of the same type and folded flag; an
// item the template has no place for is skipped (logged). The project is not
// changed.
void FillTemplate(CProject const* project, CTemplate* target);

} // namespace slv

#endif
