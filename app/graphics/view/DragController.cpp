/*
 * Gives drags their common start: the press in document units, an optional range and neutral
 * defaults for the hooks a controller need not override. The free functions serve controllers that
 * snap, hint or mark matches.
 */
#include "graphics/view/DragController.h"

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/pen.h>

#include "graphics/elements/Tags.h"
#include "graphics/geometry/Matrix.h"
#include "graphics/render/SkinManager.h"
#include "graphics/render/ViewContext.h"
#include "graphics/text/FormatString.h"
#include "graphics/undo/Operation.h"
#include "wxutil/WXString.h"

namespace graphics::components {

CDragController::CDragController(CGraphicControl* control, CDragInfos* infos, int x, int y, CMatrix const& matrix)
    : m_control(control), m_mousePosition(0, 0), m_infos(infos), m_hasRange(false) {
    // Kept in document units, so a drag still measures correctly when a later step comes with
    // another matrix.
    m_startPoint = Inverse(matrix) * SPoint(static_cast<double>(x), static_cast<double>(y));
}

CDragController::~CDragController() = default;

bool CDragController::UpdateHandles() {
    return true;
}

void CDragController::PaintTo(SViewContext const&) {}

int CDragController::GetCursor() const {
    return -1;
}

wxString CDragController::GetHint() {
    return wxString();
}

void CDragController::SetRange(SRect const& range) {
    m_range = range;
    m_hasRange = true;
}

double SnapThreshold(CMatrix const& matrix) {
    // With both scales at 2 this gives 2 * (4 / 4) = 2 units, which are 4 pixels again.
    return 2.0 * (4.0 / (GetScaleX(matrix) + GetScaleY(matrix)));
}

// The variable is named without the percent signs that enclose it in the text.
wxString KeyHint(char const* key, char const* defaultText, char const* variable, wxString const& keyBitmap) {
    wxString token = CSkinManager::getGlobalInstance()->GetBitmapEffectText(keyBitmap);
    return CFormatString(wxutil::_wx(key, defaultText), variable, token);
}

void PaintMatchFrame(SViewContext const& context, CGraphicElement* element) {
    // Matches with the content box or a graphic area carry no element and end here.
    if (context.dc == nullptr || element == nullptr || element->HasTag(sTag_Background)) return;
    SRect r = (context.matrix * element->GetBoundingRect()).RoundScreen();
    context.dc->SetPen(wxPen(wxColour(255, 0, 0, 255), 3, wxPENSTYLE_SOLID));
    context.dc->SetBrush(*wxTRANSPARENT_BRUSH);
    context.dc->DrawRectangle(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                              static_cast<int>(r.height));
}

} // namespace graphics::components
