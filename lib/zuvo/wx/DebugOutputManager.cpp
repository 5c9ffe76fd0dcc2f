#include "zuvo/wx/DebugOutputManager.h"

#include <wx/msgout.h>
#include <wx/string.h>

namespace zuvo {

ZUVO_DEFINE_GLOBAL_INSTANCE(IDebugOutputManager, createGlobalDebugOutputManager)

namespace wx {

void CDebugOutputManager::outputDebug(String const& text) {
    wxString message;
    if (!text->isNull()) {
        String wide = toWCharZ(text);
        message = wxString(reinterpret_cast<wchar_t const*>(wide->getData()));
    }
    // A fresh output object each time: nothing is kept between calls.
    wxMessageOutputDebug output;
    output.Printf(wxS("%s\n"), message);
}

} // namespace wx
} // namespace zuvo
