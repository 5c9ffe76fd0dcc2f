#include "graphics/elements/ComposedPaint.h"

#include <cairo.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string_view>

#include <wx/dc.h>
#include <wx/graphics.h>

#include "graphics/geometry/Matrix.h"
#include "graphics/render/EffectDC.h"
#include "graphics/render/PaintKeep.h"
#include "graphics/render/ViewContext.h"

namespace graphics {

namespace {

uint64_t Mix(uint64_t hash, uint64_t value) {
    // splitmix64's finaliser over the two.
    uint64_t x = hash ^ (value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2));
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

uint64_t Mix(uint64_t hash, double value) {
    uint64_t bits = 0;
    // -0 and 0 paint alike.
    if (value == 0) value = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return Mix(hash, bits);
}

// A look of 0 is not known; a hash that comes out 0 is taken as 1.
uint64_t Known(uint64_t hash) {
    return hash == 0 ? 1 : hash;
}

double ThreadSeconds() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The device's pixels as cairo holds them, where the context draws onto an
// image in memory with its logical coordinates the device's.
struct SSurface {
    cairo_surface_t* surface = nullptr;
    unsigned char* data = nullptr;
    int stride = 0;
    wxSize size;
    int format = 0;

    uint32_t* Row(int y) const { return reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride); }
};

bool SurfaceOf(wxDC& dc, SSurface& out) {
    double sx = 0, sy = 0;
    dc.GetUserScale(&sx, &sy);
    double lx = 0, ly = 0;
    dc.GetLogicalScale(&lx, &ly);
    if (sx != 1 || sy != 1 || lx != 1 || ly != 1 || dc.GetLogicalOrigin() != wxPoint(0, 0) ||
        dc.GetDeviceOrigin() != wxPoint(0, 0))
        return false;
    wxGraphicsContext* const graphics = dc.GetGraphicsContext();
    cairo_t* const cairo = graphics != nullptr ? static_cast<cairo_t*>(graphics->GetNativeContext()) : nullptr;
    if (cairo == nullptr) return false;
    cairo_surface_t* const target = cairo_get_target(cairo);
    if (target == nullptr || cairo_get_group_target(cairo) != target ||
        cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    cairo_format_t const format = cairo_image_surface_get_format(target);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return false;
    double ox = 0, oy = 0;
    cairo_surface_get_device_offset(target, &ox, &oy);
    if (ox != 0 || oy != 0) return false;
    cairo_surface_flush(target);
    out.surface = target;
    out.data = cairo_image_surface_get_data(target);
    out.stride = cairo_image_surface_get_stride(target);
    out.size = wxSize(cairo_image_surface_get_width(target), cairo_image_surface_get_height(target));
    out.format = format;
    return out.data != nullptr;
}

uint64_t HashOfPixels(SSurface const& surface, wxRect const& area) {
    uint64_t hash = 0;
    for (int y = area.y; y < area.y + area.height; ++y) {
        std::string_view const row(reinterpret_cast<char const*>(surface.Row(y) + area.x),
                                   static_cast<size_t>(area.width) * 4);
        hash = Mix(hash, static_cast<uint64_t>(std::hash<std::string_view>()(row)));
    }
    return hash;
}

// What the items composed on the part drawn, bottom first, and what for.
struct SComposition : SKeptPaint {
    std::array<double, 6> matrix{};
    int units = 0;
    double zoom = 0;
    int target = 0;
    SRect clientRect;
    SRect viewRect;
    wxSize device;
    wxRect area;
    int format = 0;
    // The pixels of the area before the first item.
    uint64_t beneath = 0;
    // The looks of the items composed as they were painted.
    std::vector<uint64_t> looks;
    // Where a pass ended: the items painted, and the pixels of the area then.
    struct SEnd {
        size_t items;
        std::vector<uint32_t> pixels;
    };
    // By the items painted.
    std::vector<SEnd> ends;

    void For(SViewContext const& context, SSurface const& surface, wxRect const& part, uint64_t under) {
        for (int i = 0; i < 3; ++i) {
            matrix[static_cast<size_t>(i)] = context.matrix.m[i][0];
            matrix[static_cast<size_t>(i) + 3] = context.matrix.m[i][1];
        }
        units = context.units;
        zoom = context.zoom;
        target = context.viewTarget;
        clientRect = context.clientRect;
        viewRect = context.viewRect;
        device = surface.size;
        area = part;
        format = surface.format;
        beneath = under;
    }

    bool Holds(SComposition const& other) const {
        return matrix == other.matrix && units == other.units && zoom == other.zoom && target == other.target &&
               clientRect == other.clientRect && viewRect == other.viewRect && device == other.device &&
               area == other.area && format == other.format && beneath == other.beneath;
    }

    long long Pixels() const {
        return static_cast<long long>(area.width) * area.height * static_cast<long long>(ends.size());
    }

    void Save(SSurface const& surface, size_t items) {
        while (!ends.empty() && ends.back().items >= items) ends.pop_back();
        SEnd end;
        end.items = items;
        end.pixels.resize(static_cast<size_t>(area.width) * area.height);
        for (int y = 0; y < area.height; ++y)
            std::memcpy(end.pixels.data() + static_cast<size_t>(y) * area.width, surface.Row(area.y + y) + area.x,
                        static_cast<size_t>(area.width) * 4);
        ends.push_back(std::move(end));
        // As many as take half the cache at most; thinned where they lie
        // closest, the first and the last kept.
        long long const each = std::max(1LL, static_cast<long long>(area.width) * area.height);
        long long const fit = CPaintKeep::PixelLimit / 2 / each;
        size_t const most = static_cast<size_t>(std::max(1LL, std::min<long long>(CComposedPaint::KeptEnds, fit)));
        if (most == 1) ends.erase(ends.begin(), ends.end() - 1);
        while (ends.size() > most) {
            size_t drop = 1;
            size_t narrowest = static_cast<size_t>(-1);
            for (size_t i = 1; i + 1 < ends.size(); ++i) {
                size_t const gap = ends[i + 1].items - ends[i - 1].items;
                if (gap < narrowest) {
                    narrowest = gap;
                    drop = i;
                }
            }
            ends.erase(ends.begin() + static_cast<long>(drop));
        }
    }

    void Restore(SSurface const& surface, SEnd const& end) const {
        for (int y = 0; y < area.height; ++y)
            std::memcpy(surface.Row(area.y + y) + area.x, end.pixels.data() + static_cast<size_t>(y) * area.width,
                        static_cast<size_t>(area.width) * 4);
        cairo_surface_mark_dirty_rectangle(surface.surface, area.x, area.y, area.width, area.height);
    }
};

// The look of the item as its painted area gives it, with the part it
// shows, hashed.
uint64_t LookOf(bool known, SPaintedArea const& area, uint64_t part) {
    if (!known || area.look.empty() || part == 0) return 0;
    uint64_t hash = Mix(part, static_cast<uint64_t>(area.look.size()));
    for (double value : area.look) hash = Mix(hash, value);
    return Known(hash);
}

// A part shown of more rectangles is not compared.
int const maxPartRectangles = 256;

// The part shown (all it paints: none), hashed; 0 where it is not compared.
uint64_t PartOf(wxRegion const* shown) {
    if (shown == nullptr) return 3;
    uint64_t hash = 4;
    int count = 0;
    for (wxRegionIterator at(*shown); at; ++at) {
        if (++count > maxPartRectangles) return 0;
        wxRect const rect = at.GetRect();
        for (int value : {rect.x, rect.y, rect.width, rect.height}) hash = Mix(hash, static_cast<uint64_t>(value));
    }
    return Known(hash);
}

} // namespace

SPaintPlan::SPaintPlan(std::vector<zuvo::P<CGraphicBase>> const& of)
    : items(of), hidden(of.size(), 0), shown(of.size()), costs(of.size(), 0), looks(of.size(), 0),
      relook(of.size(), 0), parts(of.size(), 0), total(0) {}

void SPaintPlan::Note(size_t item, bool known, SPaintedArea const& area, bool hide, wxRect const& drawn) {
    hidden[item] = hide ? 1 : 0;
    // Painting nothing, it paints alike whatever it looks like.
    if (hide || !items[item]->GetVisible()) {
        looks[item] = 1;
        return;
    }
    parts[item] = PartOf(shown[item].get());
    looks[item] = LookOf(known, area, parts[item]);
    relook[item] = known && area.changesAsPainted ? 1 : 0;
    if (!known) {
        costs[item] = static_cast<long long>(drawn.width) * drawn.height;
        total += costs[item];
        return;
    }
    wxRect part;
    if (shown[item]) {
        part = shown[item]->GetBox();
    } else {
        int const left = static_cast<int>(std::floor(area.painted.x));
        int const top = static_cast<int>(std::floor(area.painted.y));
        int const right = static_cast<int>(std::ceil(area.painted.x + area.painted.width));
        int const bottom = static_cast<int>(std::ceil(area.painted.y + area.painted.height));
        part = wxRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
    }
    part.Intersect(drawn);
    costs[item] = static_cast<long long>(part.width) * part.height + std::max(0LL, area.decodes);
    total += costs[item];
}

void SPaintPlan::PaintItem(SViewContext const& context, size_t item) const {
    if (!shown[item]) {
        items[item]->PaintTo(context);
        return;
    }
    SViewContext part = context;
    part.shown = shown[item].get();
    items[item]->PaintTo(part);
}

bool CComposedPaint::Paint(void const* holder, SViewContext const& context, wxRect const& drawn,
                           SPaintPlan const& plan) {
    SPaintPass* const pass = context.pass;
    if (pass == nullptr || context.printing || context.dc == nullptr || plan.total <= pass->budget) return false;
    // Items above a container that stopped short would be painted again
    // over what it adds next, and what lies beneath them changes until it
    // is done: painted at once where a paint may compose them, else left
    // until then.
    if (!pass->complete) return plan.total > SPaintPass::DefaultBudget;
    // What the context's own effects draw is not the items' look.
    if (IEffectDC* effects = dynamic_cast<IEffectDC*>(context.dc))
        if (effects->GetAlphaMode() || effects->HasFixedPen() || effects->HasFixedBrush()) return false;
    SSurface surface;
    if (!SurfaceOf(*context.dc, surface)) return false;
    wxRect const area = drawn.Intersect(wxRect(surface.size));
    // What the cache cannot keep is painted at once.
    if (area.IsEmpty() || static_cast<long long>(area.width) * area.height > CPaintKeep::PixelLimit) return false;

    SComposition wanted;
    wanted.For(context, surface, area, HashOfPixels(surface, area));
    CPaintKeep::Key const key(holder, context.owner, KeptComposition);
    std::shared_ptr<SComposition> kept = std::static_pointer_cast<SComposition>(CPaintKeep::Get().Take(key));
    size_t const count = plan.items.size();
    size_t start = 0;
    if (kept != nullptr && kept->Holds(wanted)) {
        // It holds up to the first item whose look changed.
        size_t same = 0;
        while (same < kept->looks.size() && same < count && (plan.looks[same] != 0 || pass->keepUnknown) &&
               plan.looks[same] == kept->looks[same])
            ++same;
        while (!kept->ends.empty() && kept->ends.back().items > same) kept->ends.pop_back();
        if (kept->ends.empty()) {
            kept.reset();
        } else {
            kept->Restore(surface, kept->ends.back());
            start = kept->ends.back().items;
            kept->looks.resize(start);
        }
    } else {
        kept.reset();
    }
    if (kept == nullptr) {
        kept = std::make_shared<SComposition>(std::move(wanted));
        ++pass->started;
    } else {
        ++pass->resumed;
        pass->resumedAt += static_cast<long long>(start);
    }
    long long spent = 0;
    size_t next = start;
    for (; next < count; ++next) {
        CGraphicBase& item = *plan.items[next];
        if (!plan.hidden[next] && item.GetVisible()) {
            long long const cost = plan.costs[next];
            // A pass with a deadline goes on until it; else as far as the
            // budget.
            if (spent > 0 && (pass->deadline > 0 ? ThreadSeconds() > pass->deadline : spent + cost > pass->budget))
                break;
            plan.PaintItem(context, next);
            spent += cost;
        }
        uint64_t look = plan.looks[next];
        if (plan.relook[next]) {
            // Its look as it is now that it painted (laid out).
            SPaintedArea area;
            look = LookOf(item.GetPaintedArea(context, area), area, plan.parts[next]);
        }
        kept->looks.push_back(look);
    }
    pass->budget = std::max(0LL, pass->budget - spent);
    pass->reached += static_cast<long long>(next);
    if (next < count) pass->complete = false;
    // Read after the items: they draw through contexts of their own.
    SurfaceOf(*context.dc, surface);
    kept->Save(surface, next);
    CPaintKeep::Get().Put(key, kept, kept->Pixels());
    return true;
}

} // namespace graphics
