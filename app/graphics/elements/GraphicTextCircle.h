// A text element whose text runs around a circle: the circle's diameter is
// the smaller side of the element, and the rotation turns the text's start
// around it instead of turning a box, so the rotated size is the size.
#ifndef GRAPHICS_ELEMENTS_GRAPHICTEXTCIRCLE_H
#define GRAPHICS_ELEMENTS_GRAPHICTEXTCIRCLE_H

#include "graphics/elements/GraphicText.h"

namespace graphics {

class CGraphicTextCircle : public CGraphicText {
public:
    CGraphicTextCircle();

    void SetRotatedSize(SSize size) override { SetSize(size); }
    SSize GetRotatedSize() const override { return GetSize(); }
    // At rotation 0 the text starts at the top and runs clockwise; a long
    // text is not wrapped but goes on around the circle.
    void PaintTo(SViewContext const& context) override;
    // Its text runs about the circle: it may paint anywhere.
    bool GetPaintedArea(SViewContext const& context, SPaintedArea& area) override {
        return CGraphicElement::GetPaintedArea(context, area);
    }
    GraphicElementType GetType() const override { return GraphicTypeTextCircle; }
    wxString GetTypeName() const override { return wxString(); }
};

} // namespace graphics

#endif
