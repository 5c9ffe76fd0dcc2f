// Resource handler of the class "CView". The application adds one instance
// to the global resource object after the standard handlers.
#ifndef GRAPHICS_VIEW_VIEWXMLHANDLER_H
#define GRAPHICS_VIEW_VIEWXMLHANDLER_H

#include <wx/xrc/xmlreshandler.h>

namespace graphics::components {

// The view is always created with full repaint on resize alone: the style
// and the name of the resource are not read.
class CViewXmlHandler : public wxXmlResourceHandler {
public:
    CViewXmlHandler();
    wxObject* DoCreateResource() override;
    bool CanHandle(wxXmlNode* node) override;

private:
    wxDECLARE_DYNAMIC_CLASS(CViewXmlHandler);
};

} // namespace graphics::components

#endif
