/*
 * Draws shapes, text, images and icons on a wxDC. init binds the context and has to run before
 * anything that uses it. Colour, font, origin and clip are pushed straight into the context, while
 * the members keep the two opacities, the origin and the clip stack from which the context's
 * settings are worked out again. Shapes and text pass an alpha test and then the beginOpaqueDCDraw
 * hook before they reach the context; images and icons pass the alpha test alone. saveState and
 * restoreState carry these settings as one snapshot.
 */
#include "zuvo/gui/wx/DCDrawBase.h"

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/graphics.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/pen.h>

#include "zuvo/core/Errors.h"
#include "zuvo/services/RectTests.h"
#include "zuvo/gui/imaging/Image.h"
#include "zuvo/gui/wx/Bitmap.h"
#include "zuvo/gui/wx/Conversions.h"
#include "zuvo/gui/wx/Font.h"
#include "zuvo/gui/wx/Icon.h"

namespace zuvo {
namespace gui {
namespace wx {

namespace {

// NaN counts as 0.
double holdToUnit(double value) {
    // A comparison with NaN is false, so the negated test catches it here; value < 0.0 would let
    // it through both tests.
    if (!(value >= 0.0)) return 0.0;
    if (value > 1.0) return 1.0;
    return value;
}

// Sets a pen or brush for one call and puts the previous one back afterwards.
class CPenSwap {
public:
    // The initializer list reads the old pen before the body sets the new one. The context is held
    // by reference and has to outlive the swap.
    CPenSwap(wxDC& dc, wxPen const& pen) : m_dc(dc), m_saved(dc.GetPen()) { dc.SetPen(pen); }
    ~CPenSwap() { m_dc.SetPen(m_saved); }
    wxPen const& getSaved() const { return m_saved; }

private:
    wxDC& m_dc;
    wxPen m_saved;
};

// Works as CPenSwap does, for the brush. When both are used in one block, they are undone in
// reverse order of their making.
class CBrushSwap {
public:
    CBrushSwap(wxDC& dc, wxBrush const& brush) : m_dc(dc), m_saved(dc.GetBrush()) { dc.SetBrush(brush); }
    ~CBrushSwap() { m_dc.SetBrush(m_saved); }

private:
    wxDC& m_dc;
    wxBrush m_saved;
};

} // namespace

// ---------------------------------------------------------------- saved state

CDCDrawBase::CDCDrawBaseState::CDCDrawBaseState(CColor const& color, double baseOpacity, double opacity, IFont* font,
                                                CPoint const& origin, TSimpleArray<CRect> const& clipRects)
    : m_color(color),
      m_baseOpacity(baseOpacity),
      m_opacity(opacity),
      m_font(font),
      m_origin(origin),
      m_clipRects(clipRects) {}

CDCDrawBase::CDCDrawBaseState::~CDCDrawBaseState() {}

CColor const& CDCDrawBase::CDCDrawBaseState::getColor() const {
    return m_color;
}

double CDCDrawBase::CDCDrawBaseState::getBaseOpacity() const {
    return m_baseOpacity;
}

// The opacity as last set, without the base opacity multiplied in; restoreState needs the two
// factors apart.
double CDCDrawBase::CDCDrawBaseState::getOpacity() const {
    return m_opacity;
}

PT<IFont> CDCDrawBase::CDCDrawBaseState::getFont() const {
    return m_font;
}

CPoint const& CDCDrawBase::CDCDrawBaseState::getOrigin() const {
    return m_origin;
}

TSimpleArray<CRect> const& CDCDrawBase::CDCDrawBaseState::getClipRects() const {
    return m_clipRects;
}

// ---------------------------------------------------------------- binding

CDCDrawBase::CDCDrawBase()
    : m_dc(nullptr),
      m_gc(nullptr),
      m_window(nullptr),
      m_ownsDC(false),
      m_baseOpacity(1.0),
      m_opacity(1.0),
      m_absoluteOpacity(1.0),
      m_alpha(255),
      m_clipStack(10) {}

CDCDrawBase::~CDCDrawBase() {
    // A context that is not owned is left to whoever passed it to init.
    if (m_ownsDC) delete m_dc;
    m_dc = nullptr;
    m_font = nullptr;
}

void CDCDrawBase::init(wxDC* dc, wxWindow* window, bool ownsDC) {
    // Checked before any member changes, so a failed call leaves the surface unbound.
    if (!dc) throw CInvalidArgError(String("dc"), String("init"), this, nullptr);
    m_dc = dc;
    // May be null, as not each kind of wxDC draws through a graphics context; hence the tests of
    // m_gc before its uses.
    m_gc = dc->GetGraphicsContext();
    m_window = window;
    m_ownsDC = ownsDC;
    // Integer pixels: the shapes of the toolkit land on whole device pixels.
    if (m_gc) m_gc->SetAntialiasMode(wxANTIALIAS_NONE);
    wxCoord x = 0, y = 0, width = 0, height = 0;
    dc->GetClippingBox(&x, &y, &width, &height);
    CRect base(x, y, width, height);
    if (isEmptyRect(base)) {
        // A context that answers no box clips nothing: its whole area.
        wxSize const size = dc->GetSize();
        if (size.x > 0 && size.y > 0) {
            base = CRect(0, 0, size.x, size.y);
            // getClipRect reads the box back from the context, so the region has to be set there
            // too. If the box stayed empty, the first pushClipRect would intersect with nothing
            // and clip away all drawing.
            dc->SetClippingRegion(0, 0, size.x, size.y);
        }
    }
    int const at = m_clipStack.count;
    m_clipStack.setCount(at + 1);
    // Stored without toDevice: no origin move can come before the binding, so user and device
    // coordinates still agree.
    m_clipStack[at] = base;
    m_font = newObj<CFont>(*wxNORMAL_FONT, dc);
    m_baseOpacity = 1.0;
    m_opacity = 1.0;
    m_absoluteOpacity = 1.0;
    m_alpha = 255;
}

wxDC* CDCDrawBase::getWxDC() {
    return m_dc;
}

// ---------------------------------------------------------------- colour and opacity

void CDCDrawBase::setColor(CColor const& color) {
    wxColour const colour = wxColorFromColor(color, m_alpha);
    m_dc->SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
    m_dc->SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
    m_dc->SetTextForeground(colour);
    m_dc->SetTextBackground(colour);
}

CColor CDCDrawBase::getColor() const {
    // The colour has no member of its own; the brush is the one record of it. Code that swaps the
    // brush must put it back before anyone asks.
    return colorFromWxColor(m_dc->GetBrush().GetColour());
}

void CDCDrawBase::setOpacity(double opacity) {
    // The held value is what getOpacity answers: after setOpacity(3.0) it is 1.0.
    m_opacity = holdToUnit(opacity);
    setAbsoluteOpacity(m_opacity * m_baseOpacity);
}

double CDCDrawBase::getOpacity() const {
    return m_opacity;
}

void CDCDrawBase::changeBaseOpacity(double factor) {
    // Factors pile up: 0.5 twice gives 0.25. After a factor of 0 no further factor brings the base
    // back, but restoring a saved state does.
    m_baseOpacity = holdToUnit(m_baseOpacity * factor);
    setAbsoluteOpacity(m_baseOpacity * m_opacity);
}

void CDCDrawBase::setAbsoluteOpacity(double absolute) {
    m_absoluteOpacity = absolute;
    double const alpha = 255.0 * absolute;
    // Truncates: opacity 0.5 on base 0.5 gives 255 x 0.25 = 63.75, so 63. An absolute opacity
    // below 1/255 becomes alpha 0, which turns drawing off. NaN fails the first test and also
    // gives 0.
    m_alpha = alpha >= 0.0 ? (alpha < 255.0 ? static_cast<int>(alpha) : 255) : 0;
}

// ---------------------------------------------------------------- font

void CDCDrawBase::setFont(IFont* font) {
    if (!font) {
        // The font measures on the context and leaves itself set there.
        m_font = newObj<CFont>(*wxNORMAL_FONT, m_dc);
        return;
    }
    IWXFont* native = cast<IWXFont>(font);
    m_dc->SetFont(native->getWxFont());
    m_font = font;
}

P<IFont> CDCDrawBase::getFont() const {
    return m_font;
}

// ---------------------------------------------------------------- origin and clipping

void CDCDrawBase::moveOrigin(CPoint const& delta) {
    m_origin.x += delta.x;
    m_origin.y += delta.y;
    // The device origin is absolute, so the accumulated sum is passed and not the step: moves by
    // 10 and then 5 set 15.
    m_dc->SetDeviceOrigin(m_origin.x, m_origin.y);
}

CRect CDCDrawBase::toUser(CRect const& device) const {
    // An empty rectangle is not shifted, so it stays recognisable as empty at any origin.
    if (isEmptyRect(device)) return CRect();
    return CRect(device.x - m_origin.x, device.y - m_origin.y, device.width, device.height);
}

CRect CDCDrawBase::toDevice(CRect const& user) const {
    if (isEmptyRect(user)) return CRect();
    return CRect(user.x + m_origin.x, user.y + m_origin.y, user.width, user.height);
}

CRect CDCDrawBase::getBaseClipRect() const {
    return m_clipStack.count > 0 ? m_clipStack[0] : CRect();
}

CRect CDCDrawBase::getClipRect() const {
    wxCoord x = 0, y = 0, width = 0, height = 0;
    m_dc->GetClippingBox(&x, &y, &width, &height);
    return CRect(x, y, width, height);
}

// Can only narrow the clip, since the new rectangle is cut to the present one. With user clip (0,
// 0, 100, 100) and origin (10, 10), pushing (50, 50, 100, 100) applies (50, 50, 50, 50) and stores
// (60, 60, 50, 50). An empty result is stored as well, so each push still has its own entry to
// pop.
void CDCDrawBase::pushClipRect(CRect const& rect) {
    CRect const top = getClipRect().calcIntersection(rect);
    setClipRect(top);
    int const at = m_clipStack.count;
    m_clipStack.setCount(at + 1);
    m_clipStack[at] = toDevice(top);
}

void CDCDrawBase::popClipRect() {
    if (m_clipStack.count <= 1) return;
    m_clipStack.setCount(m_clipStack.count - 1);
    // Converted at the present origin, which may differ from the one at the push: an entry stored
    // at device x 60 is x 50 at origin 10 and x 30 at origin 30, the same pixels both times.
    setClipRect(toUser(m_clipStack[m_clipStack.count - 1]));
}

void CDCDrawBase::replaceTopClipRect(CRect const& rect) {
    if (m_clipStack.count <= 1) {
        // Only the base entry is left, and it must survive, so the rectangle goes on top of it as
        // a new entry.
        pushClipRect(rect);
        return;
    }
    // Cut to the entry below the top, not to the old top, so the clip can grow. Over (0, 0, 100,
    // 100), a top of (0, 0, 20, 20) replaced by (10, 10, 50, 50) becomes (10, 10, 50, 50), where a
    // push would leave (10, 10, 10, 10).
    CRect const top = toUser(m_clipStack[m_clipStack.count - 2]).calcIntersection(rect);
    m_clipStack[m_clipStack.count - 1] = toDevice(top);
    setClipRect(top);
}

void CDCDrawBase::setClipRect(CRect const& rect) {
    // wxWidgets narrows the present region, so it goes first.
    m_dc->DestroyClippingRegion();
    if (isEmptyRect(rect)) {
        // A region without area keeps everything out. With the old region merely destroyed, the
        // context would draw without any clip.
        m_dc->SetClippingRegion(0, 0, 0, 0);
    } else {
        m_dc->SetClippingRegion(rect.x, rect.y, rect.width, rect.height);
    }
}

// ---------------------------------------------------------------- states

PT<IDrawState> CDCDrawBase::saveState() {
    return newObj<CDCDrawBaseState>(getColor(), m_baseOpacity, getOpacity(), getFont().get(), m_origin, m_clipStack);
}

void CDCDrawBase::restoreState(IDrawState& state) {
    P<IDCDrawBaseState> saved = cast<IDCDrawBaseState>(static_cast<IBase*>(&state));
    setColor(saved->getColor());
    // Set before setOpacity, which multiplies by it to get the absolute opacity and the alpha.
    m_baseOpacity = saved->getBaseOpacity();
    setOpacity(saved->getOpacity());
    P<IFont> font = saved->getFont();
    setFont(font.get());
    // The origin comes before the clip, because toUser below subtracts it from the stored device
    // rectangles.
    m_origin = saved->getOrigin();
    m_dc->SetDeviceOrigin(m_origin.x, m_origin.y);
    m_clipStack = saved->getClipRects();
    if (m_clipStack.count > 0) setClipRect(toUser(m_clipStack[m_clipStack.count - 1]));
}

// ---------------------------------------------------------------- text

CSize CDCDrawBase::getTextSize(String const& text) {
    wxCoord width = 0, height = 0;
    m_dc->GetTextExtent(wxStringFromString(text), &width, &height);
    return CSize(width, height);
}

int CDCDrawBase::getTextWidth(String const& text) {
    return getTextSize(text).width;
}

void CDCDrawBase::drawTextIntoRect(CRect const& rect, String const& text, double horzAlign, double vertAlign,
                                   bool clip) {
    CSize const size = getTextSize(text);
    // With a rectangle 100 wide, text 40 wide and factor 0.5, the text starts 30 pixels in. Text
    // wider than the rectangle gives a negative offset: 100 in 40 starts 30 pixels to the left,
    // and clipping then cuts both sides.
    int const x = rect.x + static_cast<int>((rect.width - size.width) * horzAlign);
    int const y = rect.y + static_cast<int>((rect.height - size.height) * vertAlign);
    if (!clip) {
        drawText(CPoint(x, y), text);
        return;
    }
    pushClipRect(rect);
    try {
        drawText(CPoint(x, y), text);
    } catch (...) {
        popClipRect();
        throw;
    }
    popClipRect();
}

// ---------------------------------------------------------------- primitives

bool CDCDrawBase::beginOpaqueDCDraw(CRect const&) {
    return true;
}

// The counterpart of a beginOpaqueDCDraw that answered true. The base's begin changes nothing, so
// there is nothing to undo.
void CDCDrawBase::endOpaqueDCDraw(CRect const&) {}

void CDCDrawBase::drawPoint(CPoint const& point) {
    if (m_alpha == 0) return;
    CRect const bounds(point.x, point.y, 1, 1);
    if (!beginOpaqueDCDraw(bounds)) {
        drawPointAlpha(point);
        return;
    }
    m_dc->DrawPoint(point.x, point.y);
    endOpaqueDCDraw(bounds);
}

void CDCDrawBase::drawLine(CPoint const& from, CPoint const& to) {
    if (m_alpha == 0) return;
    int const left = from.x < to.x ? from.x : to.x;
    int const top = from.y < to.y ? from.y : to.y;
    int const right = from.x < to.x ? to.x : from.x;
    int const bottom = from.y < to.y ? to.y : from.y;
    // The 1 is added because both end points are covered: from (5, 2) to (1, 2) gives (1, 2, 5,
    // 1), and a single point gives a size of 1 x 1.
    CRect const bounds(left, top, right - left + 1, bottom - top + 1);
    if (!beginOpaqueDCDraw(bounds)) {
        drawLineAlpha(from, to);
        return;
    }
    // The context's line (round caps) covers both end points, each once; an
    // extra point would blend the last one twice.
    m_dc->DrawLine(from.x, from.y, to.x, to.y);
    endOpaqueDCDraw(bounds);
}

void CDCDrawBase::drawRect(CRect const& rect) {
    if (m_alpha == 0) return;
    if (!beginOpaqueDCDraw(rect)) {
        drawRectAlpha(rect);
        return;
    }
    // An empty rectangle skips the filling but still reaches endOpaqueDCDraw, so the begin above
    // is matched.
    if (!isEmptyRect(rect)) {
        // Four edges filled in the pen's colour: a stroked outline would fill
        // the inside of rectangles of 3 pixels and less, and an edge shared
        // by two strokes would blend twice.
        CPenSwap pen(*m_dc, *wxTRANSPARENT_PEN);
        // The colour comes from the saved pen, as the context's own pen is transparent by now.
        CBrushSwap edges(*m_dc, wxBrush(pen.getSaved().GetColour(), wxBRUSHSTYLE_SOLID));
        fillOnDC(CRect(rect.x, rect.y, rect.width, 1));
        if (rect.height > 1) fillOnDC(CRect(rect.x, rect.y + rect.height - 1, rect.width, 1));
        // The sides leave out the rows of the top and bottom edges. A 4 x 3 rectangle gets 4 + 4 +
        // 1 + 1 = 10 pixels, each filled once; at height 2 the two rows are all of it, and at
        // width 1 the left side is enough.
        if (rect.height > 2) {
            fillOnDC(CRect(rect.x, rect.y + 1, 1, rect.height - 2));
            if (rect.width > 1) fillOnDC(CRect(rect.x + rect.width - 1, rect.y + 1, 1, rect.height - 2));
        }
    }
    endOpaqueDCDraw(rect);
}

void CDCDrawBase::fillRect(CRect const& rect) {
    if (m_alpha == 0) return;
    if (!beginOpaqueDCDraw(rect)) {
        fillRectAlpha(rect);
        return;
    }
    if (!isEmptyRect(rect)) {
        // The brush alone covers exactly the rectangle's pixels; a pen in the
        // brush's colour would blend the border twice.
        CPenSwap pen(*m_dc, *wxTRANSPARENT_PEN);
        fillOnDC(rect);
    }
    endOpaqueDCDraw(rect);
}

// Fills with the present brush and strokes with the present pen, so callers make the pen
// transparent first.
void CDCDrawBase::fillOnDC(CRect const& rect) {
    m_dc->DrawRectangle(rect.x, rect.y, rect.width, rect.height);
}

void CDCDrawBase::drawOvalOnDC(CRect const& rect, bool filled) {
    if (isEmptyRect(rect)) return;
    // Ovals are smoothed; the outline's pen runs half a pixel inside the
    // rectangle's edge, so nothing lands outside it.
    if (m_gc) m_gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
    if (filled) {
        CPenSwap pen(*m_dc, *wxTRANSPARENT_PEN);
        m_dc->DrawEllipse(rect.x, rect.y, rect.width, rect.height);
    } else {
        CBrushSwap hollow(*m_dc, *wxTRANSPARENT_BRUSH);
        m_dc->DrawEllipse(rect.x, rect.y, rect.width - 1, rect.height - 1);
    }
    // Back to the mode set by init, on which the whole-pixel shapes rely.
    if (m_gc) m_gc->SetAntialiasMode(wxANTIALIAS_NONE);
}

void CDCDrawBase::drawOval(CRect const& rect, int) {
    if (m_alpha == 0) return;
    if (!beginOpaqueDCDraw(rect)) {
        drawOvalAlpha(rect);
        return;
    }
    drawOvalOnDC(rect, false);
    endOpaqueDCDraw(rect);
}

void CDCDrawBase::fillOval(CRect const& rect) {
    if (m_alpha == 0) return;
    if (!beginOpaqueDCDraw(rect)) {
        fillOvalAlpha(rect);
        return;
    }
    drawOvalOnDC(rect, true);
    endOpaqueDCDraw(rect);
}

void CDCDrawBase::drawText(CPoint const& point, String const& text) {
    if (m_alpha == 0) return;
    // Measured only to give the hooks a bounding rectangle; the text itself is placed by its
    // top-left corner.
    CSize const size = getTextSize(text);
    CRect const bounds(point.x, point.y, size.width, size.height);
    if (!beginOpaqueDCDraw(bounds)) {
        drawTextAlpha(point, text);
        return;
    }
    m_dc->DrawText(wxStringFromString(text), point.x, point.y);
    endOpaqueDCDraw(bounds);
}

// A derived surface whose beginOpaqueDCDraw can answer false has to override these variants for
// the primitives it draws; otherwise the exception reaches the caller of the primitive.
void CDCDrawBase::drawPointAlpha(CPoint const&) {
    throw CMethodNotImplementedError(String(), nullptr, nullptr);
}

void CDCDrawBase::drawLineAlpha(CPoint const&, CPoint const&) {
    throw CMethodNotImplementedError(String(), nullptr, nullptr);
}

void CDCDrawBase::drawRectAlpha(CRect const&) {
    throw CMethodNotImplementedError(String(), nullptr, nullptr);
}

void CDCDrawBase::fillRectAlpha(CRect const&) {
    throw CMethodNotImplementedError(String(), nullptr, nullptr);
}

void CDCDrawBase::drawOvalAlpha(CRect const&) {
    throw CMethodNotImplementedError(String(), nullptr, nullptr);
}

void CDCDrawBase::fillOvalAlpha(CRect const&) {
    throw CMethodNotImplementedError(String(), nullptr, nullptr);
}

void CDCDrawBase::drawTextAlpha(CPoint const&, String const&) {
    throw CMethodNotImplementedError(String(), nullptr, nullptr);
}

// ---------------------------------------------------------------- images and icons

void CDCDrawBase::drawImage(CPoint const& point, IImage const& image, TConstOptArg<CRect> source) {
    CSize const size = image.getSize();
    drawImageInt(CRect(point.x, point.y, size.width, size.height), image, false, source);
}

void CDCDrawBase::drawImageScaled(CRect const& dest, IImage const& image, TConstOptArg<CRect> source) {
    drawImageInt(dest, image, true, source);
}

void CDCDrawBase::drawImageInt(CRect const& rect, IImage const& image, bool scaled, TConstOptArg<CRect> part) {
    if (m_alpha == 0) return;
    CSize const imageSize = image.getSize();
    CRect source = part ? *part : CRect(0, 0, imageSize.width, imageSize.height);
    // Converted once: the bitmap stays with the image as its native image.
    P<IImage> native = image.getNativeImage();
    // A native image of another kind fails this cast; the image is then converted, and the new
    // bitmap takes the place of the old native image.
    P<CWXBitmap> bitmap = tryCast<CWXBitmap>(native.get());
    if (!bitmap) {
        bitmap = newObj<CWXBitmap>(image, 0);
        image.setNativeImage(bitmap.get());
    }
    wxBitmap const& whole = bitmap->getWxBitmap();
    CRect dest = rect;
    wxBitmap cut;
    if (source.width == whole.GetWidth() && source.height == whole.GetHeight()) {
        cut = whole;
    } else {
        CRect const inside = source.calcIntersection(CRect(0, 0, whole.GetWidth(), whole.GetHeight()));
        if (isEmptyRect(inside)) return;
        if (!scaled) {
            // Keeps the remaining pixels where the uncut source would have put them: source (-3,
            // 0, 10, 10) on a 20 x 20 image is cut to (0, 0, 7, 10), and the destination moves 3
            // to the right.
            dest.x += inside.x - source.x;
            dest.y += inside.y - source.y;
        }
        source = inside;
        // GetSubBitmap demands a rectangle inside the bitmap, which the intersection ensures.
        cut = whole.GetSubBitmap(wxRect(source.x, source.y, source.width, source.height));
    }
    if (!scaled) {
        if (m_gc) {
            m_gc->DrawBitmap(cut, dest.x, dest.y, source.width, source.height);
        } else {
            m_dc->DrawBitmap(cut, dest.x, dest.y, true);
        }
        return;
    }
    // Rescale needs a width and height above 0.
    if (isEmptyRect(dest)) return;
    // ConvertToImage yields separate pixels, so rescaling leaves the bitmap kept with the image at
    // its own size.
    wxImage pixels = cut.ConvertToImage();
    pixels.Rescale(dest.width, dest.height, wxIMAGE_QUALITY_NORMAL);
    wxBitmap const stretched(pixels, -1);
    if (m_gc) {
        m_gc->DrawBitmap(stretched, dest.x, dest.y, dest.width, dest.height);
    } else {
        m_dc->DrawBitmap(stretched, dest.x, dest.y, true);
    }
}

void CDCDrawBase::drawIcon(CPoint const& point, IIcon const& icon) {
    // Returns before the cast, so at alpha 0 an icon of the wrong kind does not throw.
    if (m_alpha == 0) return;
    IWXIcon const* native = cast<IWXIcon>(static_cast<IBase const*>(&icon));
    m_dc->DrawIcon(native->getWxIcon(), point.x, point.y);
}

// This class queues no drawing of its own; the method is a hook for surfaces that do.
void CDCDrawBase::flush() {}

} // namespace wx
} // namespace gui
} // namespace zuvo
