#include "graphics/elements/GraphicContainer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <wx/dc.h>
#include <wx/region.h>

#include "graphics/elements/ComposedPaint.h"
#include "graphics/elements/PaintCover.h"
#include "graphics/geometry/Matrix.h"
#include "graphics/render/PaintKeep.h"
#include "graphics/render/ViewContext.h"

namespace graphics {

CGraphicContainer::CGraphicContainer()
    : m_contentBoxSet(false), m_updateDepth(0), m_boundingRectValid(false) {}

CGraphicContainer::~CGraphicContainer() {
    CPaintKeep::Get().DropHolder(this);
    ++m_updateDepth;
    // Not virtual from here: the container's own Clear.
    CGraphicContainer::Clear();
}

void CGraphicContainer::OnElementsChanged(CGraphicBase*) {
    m_boundingRectValid = false;
}

void CGraphicContainer::BeginUpdate() {
    ++m_updateDepth;
}

void CGraphicContainer::EndUpdate() {
    --m_updateDepth;
    if (m_updateDepth <= 0) {
        m_updateDepth = 0;
        m_boundingRectValid = false;
    }
}

void CGraphicContainer::UpdateBoundingBox() {
    m_boundingRect.Clear();
    if (!m_items.empty()) {
        SRect first = m_items.front()->GetBoundingRect();
        SPoint minimum = first.GetTopLeft();
        SPoint maximum = first.GetBottomRight();
        for (zuvo::P<CGraphicBase> const& item : m_items) {
            SRect r = item->GetBoundingRect();
            minimum = GetMinPoint(minimum, r.GetTopLeft());
            maximum = GetMaxPoint(maximum, r.GetBottomRight());
        }
        m_boundingRect = SRect(minimum, maximum);
    }
    m_boundingRectValid = true;
}

SRect CGraphicContainer::GetBoundingRect() {
    if (!m_boundingRectValid) UpdateBoundingBox();
    return m_boundingRect;
}

void CGraphicContainer::SetContentBox(SRect const& box) {
    m_contentBox = box;
    m_contentBoxSet = true;
}

SRect CGraphicContainer::GetContentBox() {
    return m_contentBoxSet ? m_contentBox : GetBoundingRect();
}

void CGraphicContainer::PaintTo(SViewContext const& context) {
    // The part of the device being drawn: an item that says where it paints
    // is left out where it paints nothing there, where the items above it
    // leave what lies beneath no more than a trace to show, or where it
    // repeats what the items straight above it paint (CPaintCover).
    wxRect drawn;
    IPaintSteps* const steps = context.steps;
    if (steps != nullptr && steps->IsStopped()) return;
    if (context.dc == nullptr || (context.dc->GetClippingBox(drawn), drawn.IsEmpty())) {
        for (size_t i = 0; i < m_items.size(); ++i) {
            // Held while it paints.
            zuvo::P<CGraphicBase> item = m_items[i];
            if (item->GetVisible()) item->PaintTo(context);
            if (steps != nullptr && !steps->ItemDone(*item)) return;
        }
        return;
    }
    // Top first: what each shows of the part drawn, by what lies above it,
    // and what painting it there costs.
    SPaintPlan plan(m_items);
    CPaintCover cover(drawn);
    for (size_t i = plan.items.size(); i-- > 0;) {
        CGraphicBase& item = *plan.items[i];
        SPaintedArea area;
        if (!item.GetVisible()) {
            plan.Note(i, false, area, true, drawn);
            continue;
        }
        if (!item.GetPaintedArea(context, area)) {
            cover.AddAnywhere();
            plan.Note(i, false, area, false, drawn);
            continue;
        }
        bool const hidden = !cover.Add(area, plan.shown[i]);
        plan.Note(i, true, area, hidden, drawn);
        if (steps != nullptr && !steps->ItemLookedAt()) return;
    }
    // More than a view's paint may spend: in passes.
    if (CComposedPaint::Paint(this, context, drawn, plan)) return;
    if (context.pass != nullptr) context.pass->budget = std::max(0LL, context.pass->budget - plan.total);
    for (size_t i = 0; i < plan.items.size(); ++i) {
        if (!plan.hidden[i] && plan.items[i]->GetVisible()) plan.PaintItem(context, i);
        if (steps != nullptr && !steps->ItemDone(*plan.items[i])) return;
    }
}

void CGraphicContainer::DeleteAllItems() {
    std::vector<zuvo::P<CGraphicBase>> items;
    items.swap(m_items);
    for (zuvo::P<CGraphicBase> const& item : items) item->RemoveListener(this);
    m_boundingRectValid = false;
}

void CGraphicContainer::Clear() {
    DeleteAllItems();
    m_contentBoxSet = false;
}

void CGraphicContainer::AppendItem(CGraphicBase* item) {
    m_items.push_back(item);
    item->AddListener(this);
}

void CGraphicContainer::EraseItem(int index) {
    zuvo::P<CGraphicBase> item = m_items[static_cast<size_t>(index)];
    m_items.erase(m_items.begin() + index);
    // Unregistering drops every registration of this container; the item's
    // other entries keep one each.
    item->RemoveListener(this);
    for (zuvo::P<CGraphicBase> const& other : m_items) {
        if (other.get() == item.get()) item->AddListener(this);
    }
}

void CGraphicContainer::ApplyMatrix(CMatrix const& matrix) {
    CUpdateBracket bracket(*this);
    for (size_t i = 0; i < m_items.size(); ++i) {
        zuvo::P<CGraphicBase> item = m_items[i];
        item->ApplyMatrix(matrix);
    }
}

void CGraphicContainer::ApplyMatrixForItemsWithTag(CMatrix const& matrix, wxString const& tag) {
    CUpdateBracket bracket(*this);
    for (size_t i = 0; i < m_items.size(); ++i) {
        zuvo::P<CGraphicBase> item = m_items[i];
        if (item->HasTag(tag)) item->ApplyMatrix(matrix);
    }
}

CMatrix CGraphicContainer::MakeRescaleMatrix(SRect const& target) {
    SRect reference = GetContentBox();
    // A reference box without extent on an axis gives no scale for it.
    double sx = target.width / reference.width;
    double sy = target.height / reference.height;
    if (reference.width == 0 || !std::isfinite(sx)) sx = 1;
    if (reference.height == 0 || !std::isfinite(sy)) sy = 1;
    CMatrixStack stack;
    stack.Push(Translate(target.GetCenter()));
    stack.Push(Scale(sx, sy));
    stack.Push(Translate(-reference.GetCenter()));
    return stack;
}

void CGraphicContainer::Rescale(SRect const& target) {
    ApplyMatrix(MakeRescaleMatrix(target));
}

void CGraphicContainer::RescaleItemsWithTag(SRect const& target, wxString const& tag) {
    ApplyMatrixForItemsWithTag(MakeRescaleMatrix(target), tag);
}

} // namespace graphics
