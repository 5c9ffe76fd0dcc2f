#include "graphics/render/DrawLabels.h"

#include <cmath>

#include <wx/bitmap.h>
#include <wx/dc.h>

#include "graphics/geometry/Geometry.h"
#include "graphics/render/DrawUtil.h"
#include "graphics/render/SkinManager.h"

namespace graphics {

void DCDrawClickMe(wxDC& dc, wxString const& text, SRect const& rect, bool highlighted, wxBitmap* icon) {
    SPoint const c = rect.GetCenter();
    wxBitmap* label =
        CSkinManager::getGlobalInstance()->GetStyledText(text, highlighted ? 2 : 1, ToDeviceCoord(rect.width));
    int const iconWidth = icon != nullptr ? icon->GetWidth() : 0;
    int const iconHeight = icon != nullptr ? icon->GetHeight() : 0;
    int const textWidth = label->GetWidth();
    int const textHeight = label->GetHeight();
    bool const showIcon = icon != nullptr && rect.height > iconHeight + textHeight;
    bool const showText = rect.height > textHeight && rect.width > textWidth;
    int const height = (showIcon ? iconHeight : 0) + (showText ? textHeight : 0);
    int top = ToDeviceCoord(std::floor(c.y - height / 2.0));
    if (showIcon) {
        dc.DrawBitmap(*icon, ToDeviceCoord(c.x - iconWidth / 2.0), top, true);
        top += iconHeight;
    }
    if (showText) dc.DrawBitmap(*label, ToDeviceCoord(c.x - textWidth / 2), top, true);
}

void DCDrawContentId(wxDC& dc, wxString const& contentId, bool modified, int x, int y) {
    wxString const text = modified ? contentId + "*" : contentId;
    dc.SetFont(wxFont(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, modified ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_LIGHT,
                      false, "Arial", wxFONTENCODING_DEFAULT));
    dc.SetTextForeground(modified ? *wxRED : wxColour(128, 128, 128, 255));
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(text, &w, &h);
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(wxColour(255, 255, 255, 255), wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(x, y, w + 4, h + 1);
    dc.DrawText(text, x + 2, y + 1);
}

void DCDrawTextIfEnoughSpace(wxDC& dc, wxString const& text, SRect const& rect, int alignment, bool) {
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(text, &w, &h);
    int const y = ToDeviceCoord(rect.y + (rect.height - h) / 2);
    double x = rect.x;
    if (alignment == wxALIGN_RIGHT) x = rect.x + rect.width - w;
    else if (alignment == wxALIGN_CENTRE) x = rect.x + (rect.width - w) / 2;
    if (rect.width > w && rect.height > h) dc.DrawText(text, ToDeviceCoord(x), y);
}

} // namespace graphics
