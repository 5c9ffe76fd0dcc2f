// The pens and fills shared by the item formats' drawings.
#ifndef SLV_FORMAT_FORMATPENS_H
#define SLV_FORMAT_FORMATPENS_H

#include <wx/brush.h>
#include <wx/pen.h>

namespace slv::formatpens {

// (128, 128, 128), dotted: folds, overlap guides, disc cut circles.
wxPen GuidePen();
// (128, 128, 128), solid: straight cut marks.
wxPen CutMarkPen();
// Solid (170, 170, 170).
wxBrush DarkFill();
// Solid (200, 200, 200).
wxBrush LightFill();
// Solid grey of that level.
wxBrush Solid(unsigned char grey);

} // namespace slv::formatpens

#endif
