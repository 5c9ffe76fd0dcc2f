// Fixtures of the wxWidgets drawing tests: surfaces that record their hooks, an
// icon of no back-end, pixels read back from images and device contexts.
#ifndef ZUVO_TESTS_GUI_WX_DRAWING_SUPPORT_H
#define ZUVO_TESTS_GUI_WX_DRAWING_SUPPORT_H

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "zuvo/core/String.h"
#include "zuvo/gui/drawing/Color.h"
#include "zuvo/gui/imaging/Icon.h"
#include "zuvo/gui/imaging/Image.h"
#include "zuvo/gui/wx/DIBDraw.h"

namespace wxdrawtest {

using namespace zuvo;
using namespace zuvo::gui;
using namespace zuvo::gui::wx;

using Log = std::vector<std::string>;

inline std::string textOf(String const& text) {
    if (text->isNull()) return "<null>";
    String z = toUTF8Z(text);
    return std::string(reinterpret_cast<char const*>(z->getData()), z->getDataBytes());
}

inline std::string rectText(CRect const& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height);
}

struct SPixel {
    int r, g, b, a;
    bool operator==(SPixel const& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(SPixel const& o) const { return !(*this == o); }
};

inline std::ostream& operator<<(std::ostream& out, SPixel const& p) {
    return out << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}

SPixel const White = {255, 255, 255, 255};
SPixel const Black = {0, 0, 0, 255};

// A pixel of an RGBA image in the exchange format (bytes blue, green, red, alpha).
inline SPixel pixelOf(IRGBAImage const& image, int x, int y) {
    unsigned char const* p =
        image.getFirstLineRGBAData() + static_cast<std::ptrdiff_t>(y) * image.getLineDistance() + 4 * x;
    return SPixel{p[2], p[1], p[0], p[3]};
}

inline SPixel pixelOf(wxImage const& image, int x, int y) {
    return SPixel{image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y),
                  image.HasAlpha() ? image.GetAlpha(x, y) : 255};
}

// What a memory context shows, copied out through a second context (GTK3 keeps
// what it once read of a bitmap that is still being drawn into).
inline wxImage pixelsOf(wxDC& dc) {
    wxSize const size = dc.GetSize();
    wxBitmap copy(size.x, size.y, 32);
    {
        wxMemoryDC target(copy);
        target.Blit(0, 0, size.x, size.y, &dc, dc.DeviceToLogicalX(0), dc.DeviceToLogicalY(0), wxCOPY);
    }
    return copy.ConvertToImage();
}

// The pixels of a surface, row by row.
inline std::vector<SPixel> pixelsOf(CDIBDraw const& draw) {
    PC<IRGBAImage> image = draw.getRGBAImage();
    std::vector<SPixel> pixels;
    CSize const size = image->getSize();
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) pixels.push_back(pixelOf(*image, x, y));
    }
    return pixels;
}

// The positions of the pixels that differ from the colour, as "x,y".
inline std::vector<std::string> pixelsOtherThan(CDIBDraw const& draw, SPixel const& colour) {
    PC<IRGBAImage> image = draw.getRGBAImage();
    std::vector<std::string> found;
    CSize const size = image->getSize();
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            if (pixelOf(*image, x, y) != colour) found.push_back(std::to_string(x) + "," + std::to_string(y));
        }
    }
    return found;
}

// An icon of no back-end: any look at it fails.
class CForeignIcon : public CObject, public virtual IIcon {};

// An off-screen surface that records its hooks and can decline the opaque
// path, measure text as told and fail drawing text.
class CProbeDraw : public CDIBDraw {
public:
    explicit CProbeDraw(CSize const& size) : CDIBDraw(size) {}

    using CDCDrawBase::getAbsoluteOpacity;
    using CDCDrawBase::getAlphaValue;
    using CDCDrawBase::getBaseClipRect;
    using CDCDrawBase::getBaseOpacity;
    using CDCDrawBase::getOrigin;

    // Paints the whole surface in a colour, then forgets the calls.
    void paintAll(CColor const& colour) {
        setColor(colour);
        fillRect(CRect(0, 0, 1000, 1000));
        log.clear();
    }

    // The saved clip stack, as texts.
    std::vector<std::string> clipStack() {
        P<IDrawState> state = saveState();
        P<IDCDrawBaseState> saved = cast<IDCDrawBaseState>(state.get());
        std::vector<std::string> result;
        TSimpleArray<CRect> const& rects = saved->getClipRects();
        for (int i = 0; i < rects.count; ++i) result.push_back(rectText(rects[i]));
        return result;
    }

    CSize getTextSize(String const& text) override {
        if (textSize.width >= 0) return textSize;
        return CDIBDraw::getTextSize(text);
    }
    void drawText(CPoint const& point, String const& text) override {
        if (recordText) log.push_back("text " + std::to_string(point.x) + "," + std::to_string(point.y));
        if (failText) throw std::runtime_error("text failed");
        CDIBDraw::drawText(point, text);
    }

    Log log;
    bool opaque = true;
    bool recordText = false;
    bool failText = false;
    CSize textSize = CSize(-1, -1);

protected:
    bool beginOpaqueDCDraw(CRect const& bounds) override {
        log.push_back("begin " + rectText(bounds));
        return opaque && CDIBDraw::beginOpaqueDCDraw(bounds);
    }
    void endOpaqueDCDraw(CRect const& bounds) override {
        log.push_back("end " + rectText(bounds));
        CDIBDraw::endOpaqueDCDraw(bounds);
    }
    void setClipRect(CRect const& rect) override {
        log.push_back("clip " + rectText(rect));
        CDIBDraw::setClipRect(rect);
    }
};

} // namespace wxdrawtest

#endif
