#include "graphics/elements/GraphicText.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>

#include "graphics/elements/PaintAdapter.h"
#include "graphics/geometry/Matrix.h"
#include "graphics/render/DrawLabels.h"
#include "graphics/render/DrawUtil.h"
#include "graphics/render/EffectDC.h"
#include "graphics/render/PaintKeep.h"
#include "graphics/render/SkinManager.h"
#include "graphics/render/TextMeasureCache.h"
#include "graphics/render/ViewContext.h"
#include "graphics/richtext/RichTextPicture.h"
#include "graphics/richtext/TextRows.h"
#include "graphics/storage/ResourceStore.h"
#include "wxutil/WXString.h"

namespace graphics {

namespace {

// Texts from which the editor keeps what it shows: a shorter one draws
// within a frame's time.
long const KeptFromCharacters = 2048;
size_t const KeptFromParagraphs = 64;
// Texts of more paragraphs are laid out only as far as the element shows.
size_t const LaidOutAtOnce = 128;

// The six numbers of a transform.
std::array<double, 6> NumbersOf(wxGraphicsMatrix const& matrix) {
    std::array<double, 6> numbers{};
    matrix.Get(&numbers[0], &numbers[1], &numbers[2], &numbers[3], &numbers[4], &numbers[5]);
    return numbers;
}

// The layout rows that the area of the device shows under the transform,
// a margin of the tallest line about them (ink may stand out of its line);
// whole rows of the box.
wxRect RowsShown(wxGraphicsMatrix transform, wxRect const& area, wxRect const& box, int margin) {
    transform.Invert();
    double top = 0;
    double bottom = 0;
    bool first = true;
    for (wxPoint2DDouble corner : {wxPoint2DDouble(area.x, area.y), wxPoint2DDouble(area.GetRight() + 1.0, area.y),
                                   wxPoint2DDouble(area.x, area.GetBottom() + 1.0),
                                   wxPoint2DDouble(area.GetRight() + 1.0, area.GetBottom() + 1.0)}) {
        transform.TransformPoint(&corner.m_x, &corner.m_y);
        top = first ? corner.m_y : std::min(top, corner.m_y);
        bottom = first ? corner.m_y : std::max(bottom, corner.m_y);
        first = false;
    }
    int const from = std::max(box.y, static_cast<int>(std::floor(top)) - margin);
    int const to = std::min(box.GetBottom(), static_cast<int>(std::ceil(bottom)) + margin);
    return wxRect(box.x, from, box.width, std::max(0, to - from + 1));
}

uint64_t NextSerial() {
    static uint64_t next = 0;
    return ++next;
}

// Calls f for every picture of the object and of the objects within it.
template <class F>
void ForEachPicture(wxRichTextObject* object, F const& f) {
    if (auto* picture = dynamic_cast<CRichTextPicture*>(object)) {
        f(*picture);
        return;
    }
    if (auto* composite = dynamic_cast<wxRichTextCompositeObject*>(object))
        for (wxRichTextObject* child : composite->GetChildren()) ForEachPicture(child, f);
}

// Whether every picture is still being decoded aside.
bool AllDecodingAside(std::vector<PictureRef> const& pictures) {
    return std::all_of(pictures.begin(), pictures.end(),
                       [](PictureRef const& picture) { return picture->IsDecodingAside(); });
}

// The smallest part of the ARGB32 surface holding every pixel that is not
// fully transparent; empty when none is.
wxRect InkOf(cairo_surface_t* surface) {
    int const width = cairo_image_surface_get_width(surface);
    int const height = cairo_image_surface_get_height(surface);
    int const stride = cairo_image_surface_get_stride(surface);
    unsigned char const* const data = cairo_image_surface_get_data(surface);
    if (data == nullptr) return wxRect(0, 0, width, height);
    int left = width, right = -1, top = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        auto const* const row = reinterpret_cast<uint32_t const*>(data + static_cast<size_t>(y) * stride);
        int first = 0;
        while (first < width && row[first] == 0) ++first;
        if (first == width) continue;
        int last = width - 1;
        while (row[last] == 0) --last;
        if (top < 0) top = y;
        bottom = y;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    if (top < 0) return wxRect();
    return wxRect(left, top, right - left + 1, bottom - top + 1);
}

// A new surface of that part of the ARGB32 surface; null on failure.
cairo_surface_t* SurfacePart(cairo_surface_t* surface, wxRect const& part) {
    cairo_surface_t* const made = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, part.width, part.height);
    if (cairo_surface_status(made) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(made);
        return nullptr;
    }
    cairo_surface_flush(made);
    int const from = cairo_image_surface_get_stride(surface);
    int const to = cairo_image_surface_get_stride(made);
    unsigned char const* const source = cairo_image_surface_get_data(surface);
    unsigned char* const target = cairo_image_surface_get_data(made);
    for (int y = 0; y < part.height; ++y)
        std::memcpy(target + static_cast<size_t>(y) * to,
                    source + static_cast<size_t>(part.y + y) * from + static_cast<size_t>(part.x) * 4,
                    static_cast<size_t>(part.width) * 4);
    cairo_surface_mark_dirty(made);
    return made;
}

// Sets up the effects the text is drawn with.
void TextEffects(TEffectDC<wxDC, wxMemoryDC&>& effects, bool coloured) {
    effects.SetGdiPlusMode(true);
    if (!coloured) effects.SetGreyscaleMode(true);
}

} // namespace

// What the editor showed of the text: the device area, the transform and the
// layout it was drawn with, and the picture drawn of the part of the area
// the text drew on (transparent where there is no text; nothing when it drew
// nothing). Kept in the one cache of what painting keeps.
struct CGraphicText::SPicture : SKeptPaint {
    unsigned layout = 0;
    bool coloured = true;
    wxRect area;
    std::array<double, 6> transform{};
    // The part of the area the picture holds, on the device.
    wxRect ink;
    wxGraphicsBitmap picture;
    // Its pictures being decoded aside as it was drawn, drawn as nothing.
    std::vector<PictureRef> aside;
};

CGraphicText::CGraphicText()
    : m_richText(nullptr), m_overflow(false), m_serial(NextSerial()), m_layouts(0), m_tallestLine(0),
      m_laidPartly(false), m_laidParagraphs(0), m_laidBottom(0) {
    SetEnabled(true);
    SetEditable(true);
}

CGraphicText::~CGraphicText() {
    CPaintKeep::Get().DropHolder(this);
    delete m_richText;
}

void CGraphicText::DropPicture() {
    CPaintKeep::Get().Drop(CPaintKeep::Key(this, nullptr, KeptTextPicture));
}

void CGraphicText::ReplaceBuffer(wxRichTextBuffer* buffer) {
    DropPicture();
    m_laidPartly = false;
    if (buffer == m_richText) return;
    delete m_richText;
    m_richText = buffer;
}

wxString CGraphicText::GetName() const {
    return m_richText != nullptr ? GetRawText() : CGraphicElement::GetName();
}

void CGraphicText::SetSize(SSize size) {
    CGraphicElement::SetSize(size);
    if (m_richText != nullptr) m_richText->Invalidate(wxRICHTEXT_ALL);
}

bool CGraphicText::IsEmpty() const {
    return m_richText == nullptr;
}

wxString CGraphicText::GetToolTip() const {
    wxString own = GetOwnToolTip();
    if (!own.empty()) return own;
    if (GetEditable()) return wxutil::_wx("graphics.CGraphicText.ClickToEditText", "Double click to edit text");
    return wxString();
}

void CGraphicText::SetRawText(wxString const& text, bool bold) {
    wxRichTextBuffer* buffer = CSkinManager::getGlobalInstance()->CreateRichTextBuffer(nullptr);
    // Begun and never ended, so that the inserted text is bold.
    if (bold) buffer->BeginBold();
    // Inserting nothing would add a second paragraph.
    if (!text.empty()) buffer->InsertTextWithUndo(0, text, nullptr, 0);
    ReplaceBuffer(buffer);
}

void CGraphicText::SetRichTextBuffer(wxRichTextBuffer const& source) {
    // Copied first: the source may be this element's own buffer.
    wxRichTextBuffer* buffer = CSkinManager::getGlobalInstance()->CreateRichTextBuffer(&source);
    buffer->Invalidate(wxRICHTEXT_ALL);
    ReplaceBuffer(buffer);
}

wxString CGraphicText::GetRawText() const {
    if (m_richText == nullptr) return wxString();
    wxString text = m_richText->GetText();
    text.Replace("\n", " ");
    return text;
}

void CGraphicText::Clear() {
    ReplaceBuffer(nullptr);
    SetName(wxString());
}

void CGraphicText::Assign(CGraphicBase* source) {
    CGraphicElement::Assign(source);
    CGraphicText* other = zuvo::tryCast<CGraphicText>(static_cast<zuvo::IBase*>(source));
    if (other != nullptr && other->m_richText != nullptr) SetRichTextBuffer(*other->m_richText);
}

void CGraphicText::SaveToXML(wxXmlNode* node, IResourceOutputStore& store) {
    CGraphicElement::SaveToXML(node, store);
    if (m_richText != nullptr) store.AddRichText(node, RichTextEntryName, m_richText);
}

void CGraphicText::LoadFromXML(wxXmlNode* node, IResourceInputStore& store) {
    CGraphicElement::LoadFromXML(node, store);
    ReplaceBuffer(store.GetRichTextEntry(node, RichTextEntryName));
}

void CGraphicText::GetLayoutFactors(SViewContext const& context, double& fx, double& fy) {
    fx = fy = 1;
    if (context.units == GraphicUnitsMillimetres && context.dc != nullptr) {
        wxSize ppi = context.dc->GetPPI();
        fx = ppi.x / 25.4;
        fy = ppi.y / 25.4;
    } else if (context.units == GraphicUnitsPixels) {
        fx = fy = context.zoom;
    }
}

void CGraphicText::PaintTo(SViewContext const& context) {
    CGraphicElement::PaintTo(context);
    if (context.dc == nullptr) return;
    // The device rectangle that holds the turned element.
    SRect const deviceRect = (context.matrix * SRect(m_center, GetRotatedSize())).RoundScreen();
    wxMemoryDC* memory = dynamic_cast<wxMemoryDC*>(context.dc);
    if (m_richText != nullptr && memory != nullptr) {
        // A paint that may go on later leaves its pictures to the worker
        // where they cost more to decode than a good part of a paint, and
        // draws them once they are decoded.
        std::unique_ptr<CAsideTextPictures> aside;
        if (context.pass != nullptr && !context.printing)
            aside.reset(new CAsideTextPictures(PicturesDecodeCost(context) > AsideDecodePixels));
        if (PaintText(context, *memory, deviceRect)) {
            // Those laid out before and not drawn now (out of the part
            // shown) are waited for as well.
            std::vector<PictureRef> waited = aside ? aside->GetNoted() : std::vector<PictureRef>();
            for (PictureRef const& picture : m_aside)
                if (picture->IsDecodingAside() && std::find(waited.begin(), waited.end(), picture) == waited.end())
                    waited.push_back(picture);
            m_aside = std::move(waited);
        }
        if (aside)
            for (PictureRef const& picture : m_aside)
                if (picture->IsDecodingAside()) ++context.pass->waiting;
    }
    context.dc->SetBrush(*wxTRANSPARENT_BRUSH);
    if (!IsEditorView(context)) return;

    wxDC& dc = *context.dc;
    CSkinManager& skin = *CSkinManager::getGlobalInstance();
    if (GetMouseOver() || IsEmpty()) {
        dc.SetPen(wxPen(skin.GetColour(GetMouseOver() ? 1 : 0), 1, wxPENSTYLE_SOLID));
        SPoints frame = (context.matrix * GetRotatedBoundingBox()).GetFrame();
        dc.DrawLines(frame.GetCount(), frame.wxPoints);
    }
    if (m_overflow) {
        // A red bar along the bottom edge, turned and mirrored with the element.
        SRect const d = (context.matrix * SRect(m_center, m_size)).RoundScreen();
        CPaintToDC bar(dc, Identity(), this, d, d);
        bar.SetPen(wxPen(*wxRED, 2, wxPENSTYLE_SOLID));
        bar.DrawLine(d.x, d.y + d.height, d.x + d.width, d.y + d.height);
    }
    if (IsEmpty()) {
        DCDrawClickMe(dc, wxutil::_wx("graphics.Text.ClickToEdit", "Double click to edit!"), deviceRect, GetMouseOver(),
                      skin.GetBitmap(BITMAP_22X22_CLICK_TEXT, true));
    }
}

bool CGraphicText::GetPaintedArea(SViewContext const& context, SPaintedArea& area) {
    SRect const bounds = (context.matrix * GetRotatedBoundingBox()).GetBoundingRect();
    area = SPaintedArea();
    area.painted = SRect(bounds.x - 6, bounds.y - 6, bounds.width + 12, bounds.height + 12);
    bool const dirty = m_richText != nullptr && m_richText->IsDirty();
    area.look = {3,
                 static_cast<double>(m_serial),
                 static_cast<double>(reinterpret_cast<uintptr_t>(m_richText)),
                 static_cast<double>(m_layouts),
                 dirty ? 1.0 : 0.0,
                 m_laidPartly ? 1.0 : 0.0,
                 m_overflow ? 1.0 : 0.0,
                 GetColoured() ? 1.0 : 0.0,
                 m_rotation,
                 GetMirror(AxisTypeX) ? 1.0 : 0.0,
                 GetMirror(AxisTypeY) ? 1.0 : 0.0,
                 m_center.x,
                 m_center.y,
                 m_size.width,
                 m_size.height,
                 static_cast<double>(GetStates())};
    area.changesAsPainted = dirty || m_laidPartly;
    // Drawn without its pictures being decoded aside, and with them once
    // they are decoded.
    int waiting = 0;
    for (PictureRef const& picture : m_aside)
        if (picture->IsDecodingAside()) ++waiting;
    area.look.push_back(waiting);
    // A paint that may go on in a later one counts what decoding costs.
    if (context.pass != nullptr && !context.printing && m_richText != nullptr) {
        context.pass->waiting += waiting;
        area.decodes = PicturesDecodeCost(context);
        // Its look changes as it paints where it leaves pictures to the
        // worker then, or takes them.
        if (area.decodes > AsideDecodePixels || waiting > 0) area.changesAsPainted = true;
    }
    return true;
}

long long CGraphicText::PicturesDecodeCost(SViewContext const& context) {
    if (m_richText == nullptr) return 0;
    bool const dirty = m_richText->IsDirty();
    if (!dirty && m_noPictures && m_picturesOf == m_richText && m_picturesLayout == m_layouts) return 0;
    double fx = 1, fy = 1;
    GetLayoutFactors(context, fx, fy);
    int const width = ToDeviceCoord(fx * m_size.width);
    long long cost = 0;
    bool any = false;
    ForEachPicture(m_richText, [&](CRichTextPicture& picture) {
        any = true;
        cost += picture.GetPaintDecodeCost(width);
    });
    m_noPictures = !any;
    m_picturesOf = m_richText;
    m_picturesLayout = m_layouts;
    return cost;
}

bool CGraphicText::PaintText(SViewContext const& context, wxMemoryDC& memory, SRect const& deviceRect) {
    std::unique_ptr<TEffectDC<wxDC, wxMemoryDC&>> effects(new TEffectDC<wxDC, wxMemoryDC&>(memory));
    TextEffects(*effects, GetColoured());
    double fx = 1, fy = 1;
    GetLayoutFactors(context, fx, fy);
    double sx = context.matrix.GetScaleX() / fx;
    double sy = context.matrix.GetScaleY() / fy;
    if (GetMirror(AxisTypeX)) sy = -sy;
    if (GetMirror(AxisTypeY)) sx = -sx;
    wxRect const box(0, 0, ToDeviceCoord(fx * m_size.width), ToDeviceCoord(fy * m_size.height));
    wxRichTextDrawingContext drawing(m_richText);
    wxGraphicsContext* gc = effects->GetGraphicsContext();
    // Drawn straight where the target's own effects change the drawing (a
    // coverage mask draws white) or the target has a transform of its own.
    bool const keep = gc != nullptr && KeepsPicture(context) && gc->GetTransform().IsIdentity() &&
                      !effects->GetAlphaMode() && !effects->HasFixedPen() && !effects->HasFixedBrush();
    // The editor measures a long text through the cache it keeps of it.
    std::unique_ptr<CTextMeasureCache::CScope> measuring;
    if (keep) {
        if (m_measures == nullptr) m_measures.reset(new CTextMeasureCache);
        measuring.reset(new CTextMeasureCache::CScope(*m_measures));
    }
    // Layout points: moved by half the box, scaled (and mirrored), turned,
    // and placed about the centre of the device rectangle.
    SPoint const centre = deviceRect.GetCenter();
    auto place = [&](wxGraphicsMatrix& transform) {
        transform.Translate(centre.x, centre.y);
        if (std::fabs(m_rotation) > 0.001) transform.Rotate(DegreeToRadian(m_rotation));
        transform.Scale(sx, sy);
        transform.Translate(-box.width / 2.0, -box.height / 2.0);
    };
    // The editor's part of the element on the device (a margin about it),
    // and the transform that places the layout there.
    wxRect area;
    wxGraphicsMatrix local;
    if (keep) {
        wxSize const device = memory.GetSize();
        area = wxRect(static_cast<int>(std::floor(deviceRect.x)) - 2, static_cast<int>(std::floor(deviceRect.y)) - 2,
                      static_cast<int>(std::ceil(deviceRect.width)) + 5,
                      static_cast<int>(std::ceil(deviceRect.height)) + 5);
        area.Intersect(wxRect(0, 0, device.x, device.y));
        local = gc->CreateMatrix();
        place(local);
    }
    // The last layout row the paint needs: for the editor the last its part
    // shows (a margin of the tallest line below it), else the box's last.
    auto needed = [&]() {
        if (!keep) return box.GetBottom();
        if (area.IsEmpty()) return -1;
        return RowsShown(local, area, box, m_tallestLine + 2).GetBottom();
    };
    // Laid out before the transform is set: text measured under a scaled
    // transform would break its lines differently at each zoom.
    if (m_richText->IsDirty()) {
        LayOut(*effects, drawing, box, fy, needed(), false, keep);
        NoteLayout();
    }
    // A text laid out in part goes on as far as this paint needs it (the
    // lines laid out may be taller, and need more below them), to where it
    // overflows or ends when the box's last row is needed.
    while (m_laidPartly && (needed() >= box.GetBottom() || needed() > m_laidBottom)) {
        LayOut(*effects, drawing, box, fy, needed(), true, keep);
        NoteLayout();
    }
    if (gc == nullptr) {
        effects->SetUserScale(1, 1);
        effects->Flush();
        return true;
    }
    if (!keep) {
        wxGraphicsMatrix transform = gc->GetTransform();
        place(transform);
        gc->SetTransform(transform);
        effects->SetClippingRegion(box);
        // Only the lines the box shows: the rest would be clipped, and
        // drawing a long text whole takes many frames' time. A print draws
        // its pictures at the printer's resolution.
        std::unique_ptr<CPrintedTextPictures> printed(context.printing ? new CPrintedTextPictures() : nullptr);
        m_richText->Draw(*effects, drawing, m_richText->GetOwnRange(), wxRichTextSelection(), box, 0, 0);
        effects->SetUserScale(1, 1);
        effects->Flush();
        return true;
    }

    // The editor: the part of the element on the device, drawn once into a
    // transparent picture and shown from it until the layout, the transform,
    // the colours or that part change.
    if (area.IsEmpty()) return true;
    std::array<double, 6> const numbers = NumbersOf(local);
    CPaintKeep::Key const key(this, nullptr, KeptTextPicture);
    std::shared_ptr<SPicture> picture = std::static_pointer_cast<SPicture>(CPaintKeep::Get().Take(key));
    bool const kept = picture != nullptr && picture->layout == m_layouts && picture->area == area &&
                      picture->coloured == GetColoured() && picture->transform == numbers &&
                      AllDecodingAside(picture->aside);
    if (!kept) {
        picture.reset();
        DropPicture();
        // A bitmap with alpha and no pixels yet: its context draws onto a
        // transparent surface made for it, which the picture then holds as
        // it is (made from an image, the picture would be converted there
        // and back).
        wxBitmap layer;
        layer.Create(area.width, area.height, 32);
        cairo_surface_t* drawnOn = nullptr;
        {
            wxMemoryDC layerDC(layer);
            TEffectDC<wxDC, wxMemoryDC&> layerEffects(layerDC);
            TextEffects(layerEffects, GetColoured());
            if (wxGraphicsContext* layerGC = layerEffects.GetGraphicsContext()) {
                auto* const cairo = static_cast<cairo_t*>(layerGC->GetNativeContext());
                cairo_surface_t* const target = cairo != nullptr ? cairo_get_target(cairo) : nullptr;
                if (target != nullptr && cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE &&
                    cairo_image_surface_get_format(target) == CAIRO_FORMAT_ARGB32 &&
                    cairo_image_surface_get_width(target) == area.width &&
                    cairo_image_surface_get_height(target) == area.height)
                    drawnOn = cairo_surface_reference(target);
                wxGraphicsMatrix transform = layerGC->CreateMatrix();
                transform.Translate(-area.x, -area.y);
                place(transform);
                layerGC->SetTransform(transform);
                layerEffects.SetClippingRegion(box);
                wxRect const rows = RowsShown(transform, wxRect(0, 0, area.width, area.height), box, m_tallestLine + 2);
                // (What is drawn here is shown from the picture: no one
                // asks its bounds.)
                if (!rows.IsEmpty()) {
                    m_measures->KeepBounds(false);
                    DrawTextRows(*m_richText, layerEffects, drawing, rows);
                    m_measures->KeepBounds(true);
                }
            }
            layerEffects.SetUserScale(1, 1);
            layerEffects.Flush();
        }
        picture = std::make_shared<SPicture>();
        picture->layout = m_layouts;
        picture->coloured = GetColoured();
        picture->area = area;
        picture->transform = numbers;
        if (CAsideTextPictures* aside = CAsideTextPictures::Current()) picture->aside = aside->GetNoted();
        picture->ink = area;
        if (drawnOn != nullptr && gc->GetRenderer() == wxGraphicsRenderer::GetCairoRenderer()) {
            cairo_surface_flush(drawnOn);
            // Only the part the text drew on is kept: its lines seldom fill
            // its box, whose part of the view the picture was, mostly clear.
            wxRect const ink = InkOf(drawnOn);
            cairo_surface_t* const part =
                ink.IsEmpty() || ink.GetSize() == area.GetSize() ? nullptr : SurfacePart(drawnOn, ink);
            if (part != nullptr || ink.IsEmpty()) {
                cairo_surface_destroy(drawnOn);
                drawnOn = part;
                picture->ink = ink.IsEmpty() ? wxRect() : wxRect(area.GetPosition() + ink.GetPosition(), ink.GetSize());
            }
            // The picture takes the reference.
            if (drawnOn != nullptr) picture->picture = gc->GetRenderer()->CreateBitmapFromNativeBitmap(drawnOn);
        } else {
            if (drawnOn != nullptr) cairo_surface_destroy(drawnOn);
            picture->picture = gc->CreateBitmap(layer);
        }
        CPaintKeep::Get().Put(key, picture, static_cast<long long>(picture->ink.width) * picture->ink.height);
    }
    if (!picture->ink.IsEmpty())
        gc->DrawBitmap(picture->picture, picture->ink.x, picture->ink.y, picture->ink.width, picture->ink.height);
    effects->Flush();
    return !kept;
}

void CGraphicText::NoteLayout() {
    ++m_layouts;
    DropPicture();
    m_tallestLine = 0;
    for (wxRichTextObject* child : m_richText->GetChildren())
        if (auto* paragraph = wxDynamicCast(child, wxRichTextParagraph))
            for (wxRichTextLine const* line : paragraph->GetLines())
                m_tallestLine = std::max(m_tallestLine, line->GetSize().y);
}

void CGraphicText::LayOut(wxDC& dc, wxRichTextDrawingContext& drawing, wxRect const& box, double fy, int needed,
                          bool resume, bool roughWidths) {
    int const style = wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_VARIABLE_HEIGHT;
    // Whether text down to there is taller than the element.
    auto overflows = [&](int bottom) { return static_cast<int>(bottom / fy) > m_size.height; };
    m_richText->SetMargins(0);
    wxRichTextObjectList& children = m_richText->GetChildren();
    std::vector<wxRichTextParagraph*> paragraphs;
    paragraphs.reserve(children.GetCount());
    for (wxRichTextObject* child : children) {
        auto* paragraph = wxDynamicCast(child, wxRichTextParagraph);
        // Anything but shown paragraphs: the whole text is laid out.
        if (paragraph == nullptr || !paragraph->IsShown()) {
            paragraphs.clear();
            break;
        }
        paragraphs.push_back(paragraph);
    }
    m_laidPartly = false;
    if (paragraphs.size() <= LaidOutAtOnce) {
        m_richText->Invalidate(wxRICHTEXT_ALL);
        m_richText->Layout(dc, drawing, box, box, style);
        m_overflow = overflows(m_richText->GetCachedSize().y);
        return;
    }
    // Paragraphs below the element are never shown: they are laid out only
    // as far as they fill it, in growing steps, each from where the last
    // stopped (those not yet laid out are hidden meanwhile). Where the box's
    // last row is not needed, they stop below the rows needed.
    // (A box of another size, on a device of another resolution, starts anew.)
    if (box != m_laidBox) resume = false;
    size_t laid = resume ? std::min(m_laidParagraphs, paragraphs.size()) : 0;
    int bottom = resume ? m_laidBottom : 0;
    bool const wholeBox = needed >= box.GetBottom();
    CLineTemplate like(roughWidths);
    for (size_t step = LaidOutAtOnce; laid < paragraphs.size(); step *= 2) {
        size_t const upto = std::min(paragraphs.size(), laid + step);
        size_t const first = laid;
        for (size_t i = laid; i < paragraphs.size(); ++i) paragraphs[i]->Show(i < upto);
        // Paragraphs like one laid out before take its layout; the rich text
        // lays out the rest, from the first that is not.
        size_t filled = laid;
        if (laid > 0) {
            bool fontSet = false;
            int top = bottom;
            while (filled < upto) {
                if (!like.Fill(dc, paragraphs[filled], top, fontSet)) {
                    if (!like.Take(dc, drawing, paragraphs[filled - 1], box.width)) break;
                    // (Taking it set its font.)
                    fontSet = true;
                    if (!like.Fill(dc, paragraphs[filled], top, fontSet)) break;
                }
                top += paragraphs[filled]->GetCachedSize().y;
                ++filled;
            }
        }
        if (filled < upto) {
            if (filled == 0) m_richText->Invalidate(wxRICHTEXT_ALL);
            else
                m_richText->Invalidate(
                    wxRichTextRange(paragraphs[filled]->GetRange().GetStart(), m_richText->GetOwnRange().GetEnd()));
            m_richText->Layout(dc, drawing, box, box, style);
        }
        laid = upto;
        wxRichTextParagraph const* last = paragraphs[laid - 1];
        bottom = last->GetPosition().y + last->GetCachedSize().y;
        // Laid out without the rich text: its size as the rich text sets it.
        if (filled == upto) {
            int widest = m_richText->GetCachedSize().x;
            for (size_t i = first; i < upto; ++i) widest = std::max(widest, paragraphs[i]->GetCachedSize().x);
            m_richText->SetCachedSize(wxSize(widest, bottom));
        }
        if (bottom > box.height && overflows(bottom)) break;
        if (!wholeBox && bottom > needed) break;
    }
    for (wxRichTextParagraph* paragraph : paragraphs) paragraph->Show(true);
    if (laid == paragraphs.size()) {
        m_overflow = overflows(m_richText->GetCachedSize().y);
        return;
    }
    // Stopped below the rows needed: the rest is laid out when a paint needs
    // it, and whether the text overflows is known then.
    m_laidPartly = !(bottom > box.height && overflows(bottom));
    m_laidParagraphs = laid;
    m_laidBottom = bottom;
    m_laidBox = box;
    // The rest lies below the element with no lines, where drawing stops.
    for (size_t i = laid; i < paragraphs.size(); ++i) {
        paragraphs[i]->ClearLines();
        paragraphs[i]->Move(wxPoint(0, bottom));
        paragraphs[i]->SetCachedSize(wxSize(0, 0));
    }
    m_richText->SetCachedSize(wxSize(m_richText->GetCachedSize().x, bottom));
    m_overflow = !m_laidPartly;
}

bool CGraphicText::KeepsPicture(SViewContext const& context) const {
    if (!IsEditorView(context) || m_richText == nullptr) return false;
    return m_richText->GetOwnRange().GetLength() >= KeptFromCharacters ||
           m_richText->GetChildCount() >= KeptFromParagraphs;
}

bool CGraphicText::IsEditorView(SViewContext const& context) {
    return context.viewTarget == ViewTargetEditor || context.viewTarget == ViewTargetEditorDesign;
}

} // namespace graphics
