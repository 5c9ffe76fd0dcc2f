#include "slv/pages/PageControls.h"

namespace slv {

void ThrowMissingControl(wxString const& resource, wxString const& name, wxString const& type) {
    throw wxutil::CWXError("The resource \"" + resource + "\" has no control \"" + name + "\" of type " + type +
                           ".");
}

} // namespace slv
