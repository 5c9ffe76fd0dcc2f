// The read-only page editor of the print page: its paint context always
// carries the print-preview target, and it paints its own background.
#ifndef GRAPHICS_EDITOR_PRINTPREVIEW_H
#define GRAPHICS_EDITOR_PRINTPREVIEW_H

#include "graphics/editor/Editor.h"

namespace graphics::components {

class CPrintPreview : public CEditor {
public:
    // Editable until Create succeeds.
    CPrintPreview() {}
    CPrintPreview(wxWindow* parent, int id, wxPoint const& pos, wxSize const& size);

    // The editor's Create, then read-only.
    bool Create(wxWindow* parent, int id, wxPoint const& pos = wxDefaultPosition,
                wxSize const& size = wxDefaultSize);

    // The view's context with the print-preview target, whatever the editor's target is.
    void UpdateViewContext(SViewContext* context) override;
    // A button-face band above the top margin, then the upward gradient and a frame.
    void PaintBackground(SViewContext& context, int width, int height) override;

private:
    void TakeNoKeys();
};

class CPrintPreviewXmlHandler : public wxXmlResourceHandler {
public:
    CPrintPreviewXmlHandler();
    wxObject* DoCreateResource() override;
    bool CanHandle(wxXmlNode* node) override;

private:
    wxDECLARE_DYNAMIC_CLASS(CPrintPreviewXmlHandler);
};

} // namespace graphics::components

#endif
