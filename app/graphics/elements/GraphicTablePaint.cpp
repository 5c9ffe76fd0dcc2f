// The table's geometry and look: its size from the columns, the layout that
// lets rows grow to fit their texts, the position queries and the painting.
#include <algorithm>
#include <cmath>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/settings.h>

#include "graphics/elements/GraphicTable.h"
#include "graphics/elements/GraphicText.h"
#include "graphics/elements/PaintAdapter.h"
#include "graphics/geometry/Matrix.h"
#include "graphics/render/DrawUtil.h"
#include "graphics/render/EffectDC.h"
#include "graphics/render/PlaceholderSkin.h"
#include "graphics/render/SkinManager.h"
#include "graphics/render/ViewContext.h"
#include "graphics/richtext/TextFit.h"
#include "wxutil/WXString.h"

namespace graphics {

namespace {

// Rows are never laid out lower than this, millimetres.
double const minRowHeight = 4.0;

// A row that reaches this far below the frame is cut, millimetres: less is
// the difference between the devices that measure texts.
double const cutTolerance = 0.1;

// Fixed width, variable height.
int const layoutStyle = wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_VARIABLE_HEIGHT;

// Lays the text out anew into a box of that many rich-text pixels; at least
// one pixel wide, so that a column without width still breaks its lines.
void LayoutText(wxRichTextBuffer& text, wxDC& dc, int width, int height) {
    wxRect const box(0, 0, std::max(1, width), std::max(0, height));
    wxRichTextDrawingContext drawing(&text);
    text.Invalidate(wxRICHTEXT_ALL);
    text.SetMargins(0);
    text.Layout(dc, drawing, box, box, layoutStyle);
}

bool IsEditorView(SViewContext const& context) {
    return context.viewTarget == ViewTargetEditor || context.viewTarget == ViewTargetEditorDesign;
}

} // namespace

// ------------------------------------------------------------------ size

SSize CGraphicTable::GetSize() const {
    double width = 0;
    for (zuvo::P<CCol> const& col : m_cols) {
        if (col->GetVisible()) width += col->GetWidth();
    }
    return SSize(width, m_size.height);
}

void CGraphicTable::SetSize(SSize size) {
    SSize const current = GetSize();
    if (IsEqual(current.width, size.width)) {
        CGraphicElement::SetSize(size);
        return;
    }
    CGraphicElement::SetSize(SSize(0, size.height));
    // The visible columns share the new width as they shared the old one;
    // invisible ones scale alike. Without a width to share, nothing scales.
    double const factor = size.width / current.width;
    if (current.width != 0 && std::isfinite(factor)) {
        for (zuvo::P<CCol> const& col : m_cols) col->SetWidth(col->GetWidth() * factor);
    }
    SetAllDirty(true);
}

// ------------------------------------------------------------------ fitting

void CGraphicTable::FitToContent(double maxWidth) {
    size_t const cols = m_cols.size();
    // Per column: its width, the least it may get without breaking a word,
    // and the least that keeps every line whole. One vector of records:
    // three vectors of doubles made GCC's optimiser warn of a wrong delete.
    struct SColumnFit {
        double width = 0;
        double least = 0;
        double fitted = 0;
    };
    std::vector<SColumnFit> fit(cols);
    for (size_t c = 0; c < cols; ++c) {
        if (!m_cols[c]->GetVisible()) continue;
        double unbroken = 0;
        double word = 0;
        for (size_t r = 0; r < m_rows.size(); ++r) {
            CCell const& cell = *m_cells[r][c];
            wxRichTextBuffer const* text = cell.GetRichTextBuffer();
            if (text == nullptr) continue;
            STextWidths const measured = MeasureTextWidths(*text, RoomPerChar);
            unbroken = std::max(unbroken, measured.unbroken + 2 * cell.GetMargin());
            word = std::max(word, measured.widestWord + 2 * cell.GetMargin());
        }
        fit[c].width = std::max(m_cols[c]->GetWidth(), unbroken);
        fit[c].least = std::min(fit[c].width, word);
        fit[c].fitted = std::max(unbroken, fit[c].least);
    }
    double total = 0;
    for (SColumnFit const& column : fit) total += column.width;
    // Narrows the columns towards floor, each by its share of the room it has above it.
    auto narrow = [&](double SColumnFit::*floor) {
        if (!std::isfinite(maxWidth) || maxWidth <= 0 || total <= maxWidth) return;
        double slack = 0;
        for (SColumnFit const& column : fit) slack += column.width - column.*floor;
        double const share = slack > 0 ? std::min(1.0, (total - maxWidth) / slack) : 0;
        total = 0;
        for (SColumnFit& column : fit) {
            column.width -= (column.width - column.*floor) * share;
            total += column.width;
        }
    };
    // Room beside the texts goes first, then lines break between words before any word is broken.
    narrow(&SColumnFit::fitted);
    narrow(&SColumnFit::least);
    if (std::isfinite(maxWidth) && maxWidth > 0 && total > maxWidth)
        for (SColumnFit& column : fit) column.width *= maxWidth / total;
    for (size_t c = 0; c < cols; ++c)
        if (m_cols[c]->GetVisible()) m_cols[c]->SetWidth(fit[c].width);

    // The rows as the layout grows them.
    double height = 0;
    for (double h : MeasureRowsOnScreen(true).heights) height += h;
    SPoint const centre = GetCenter();
    CGraphicElement::SetSize(SSize(0, height));
    SetAllDirty(true);
    SetCenter(centre);
}

bool CGraphicTable::GiveRoomToCol(int index) {
    if (index < 0 || index >= GetColCount() || !m_cols[static_cast<size_t>(index)]->GetVisible()) return false;
    CCol& shown = *m_cols[static_cast<size_t>(index)];
    double margins = 0;
    for (auto const& cells : m_cells) margins = std::max(margins, 2 * cells[static_cast<size_t>(index)]->GetMargin());
    if (shown.GetWidth() > margins + 1.0) return false;
    double others = 0;
    int count = 0;
    for (zuvo::P<CCol> const& col : m_cols) {
        if (col.get() == &shown || !col->GetVisible()) continue;
        others += col->GetWidth();
        ++count;
    }
    if (count == 0 || !(others > 0) || !std::isfinite(others)) {
        shown.SetWidth(20.0);
    } else {
        double const total = others + std::max(0.0, shown.GetWidth());
        double const share = total / (count + 1);
        double const factor = (total - share) / others;
        for (zuvo::P<CCol> const& col : m_cols)
            if (col.get() != &shown && col->GetVisible()) col->SetWidth(col->GetWidth() * factor);
        shown.SetWidth(share);
    }
    SetAllDirty(true);
    return true;
}

namespace {

// A column's need: its widest word and its widest line unbroken, and each
// row's line unbroken (0 for no text), cell margins included.
struct SNeed {
    double least = 0;
    double full = 0;
    std::vector<double> rows;
};

// The lines a text of that width unbroken takes in a column of the width,
// about: words make them more.
double LinesAt(double unbroken, double width) {
    if (!(unbroken > 0)) return 0;
    if (!(width > 0)) return 1e6;
    return std::ceil(unbroken / width - 1e-9);
}

// The rows' lines in all, the highest cell of each row counting; the lines
// of every cell count a little, so that any line saved is worth a step.
double LinesOf(std::vector<SNeed> const& needs, std::vector<double> const& widths) {
    double rows = 0, cells = 0;
    size_t const count = needs.empty() ? 0 : needs.front().rows.size();
    for (size_t r = 0; r < count; ++r) {
        double highest = 0;
        for (size_t i = 0; i < needs.size(); ++i) {
            double const lines = LinesAt(needs[i].rows[r], widths[i]);
            highest = std::max(highest, lines);
            cells += lines;
        }
        rows += highest;
    }
    return rows + 1e-3 * cells;
}

// The width shared out over the needs.
std::vector<double> Share(std::vector<SNeed> const& needs, double width) {
    double least = 0;
    for (SNeed const& need : needs) least += need.least;
    std::vector<double> widths(needs.size());
    if (width <= least) {
        // Words must break somewhere: each column in proportion to its widest word.
        for (size_t i = 0; i < needs.size(); ++i) widths[i] = needs[i].least * width / least;
        return widths;
    }
    // Every widest word whole; then, step by step, the room that saves most
    // lines for its width goes to the column that saves them.
    for (size_t i = 0; i < needs.size(); ++i) widths[i] = needs[i].least;
    double left = width - least;
    for (;;) {
        double const now = LinesOf(needs, widths);
        int best = -1;
        double bestRate = 0, bestStep = 0;
        for (size_t i = 0; i < needs.size(); ++i) {
            // The next width at which a cell of the column loses a line.
            double step = left + 1;
            for (double unbroken : needs[i].rows) {
                double const lines = LinesAt(unbroken, widths[i]);
                if (lines > 1 && lines < 1e6) step = std::min(step, unbroken / (lines - 1) - widths[i]);
                else if (lines >= 1e6) step = std::min(step, unbroken - widths[i]);
            }
            if (!(step > 0) || step > left) continue;
            widths[i] += step;
            double const rate = (now - LinesOf(needs, widths)) / step;
            widths[i] -= step;
            if (rate > bestRate) {
                best = static_cast<int>(i);
                bestRate = rate;
                bestStep = step;
            }
        }
        if (best < 0) break;
        widths[static_cast<size_t>(best)] += bestStep;
        left -= bestStep;
    }
    // What is left: to the columns whose lines still break, by how much more
    // they need; with every line whole, to the columns of several words by
    // their widths (to every column where none has several).
    double weights = 0;
    for (size_t i = 0; i < needs.size(); ++i) weights += std::max(0.0, needs[i].full - widths[i]);
    bool const breaking = weights > 0.01;
    if (!breaking) {
        weights = 0;
        for (SNeed const& need : needs)
            if (need.full > need.least + 0.01) weights += need.full;
    }
    bool const all = !(weights > 0);
    if (all) {
        weights = 0;
        for (SNeed const& need : needs) weights += need.full;
    }
    if (!(weights > 0)) {
        for (double& w : widths) w += left / static_cast<double>(widths.size());
        return widths;
    }
    for (size_t i = 0; i < needs.size(); ++i) {
        double share = 0;
        if (breaking) share = std::max(0.0, needs[i].full - widths[i]);
        else if (all || needs[i].full > needs[i].least + 0.01) share = needs[i].full;
        widths[i] += left * share / weights;
    }
    return widths;
}

} // namespace

bool CGraphicTable::ShareWidthByContent() {
    double const width = GetSize().width;
    if (!(width > 0) || !std::isfinite(width)) return false;
    std::vector<size_t> visible;
    for (size_t c = 0; c < m_cols.size(); ++c)
        if (m_cols[c]->GetVisible()) visible.push_back(c);
    // Every cell's measure, once, as the rows come into question.
    std::vector<std::vector<STextWidths>> measured;
    // The needs of the first rows; empty when they hold no text. Where the
    // width has room for them, texts of neighbouring columns keep TextGap
    // apart even in cells without margins.
    auto needsWith = [&](size_t rows, double gap) {
        std::vector<SNeed> needs(visible.size());
        bool text = false;
        for (size_t r = 0; r < rows; ++r) {
            if (r == measured.size()) {
                measured.emplace_back(visible.size());
                for (size_t i = 0; i < visible.size(); ++i)
                    if (wxRichTextBuffer const* cell = m_cells[r][visible[i]]->GetRichTextBuffer())
                        measured[r][i] = MeasureTextWidths(*cell, RoomPerChar);
            }
            for (size_t i = 0; i < visible.size(); ++i) {
                STextWidths const& w = measured[r][i];
                needs[i].rows.push_back(0);
                if (!(w.unbroken > 0)) continue;
                double const margins = std::max(gap, 2 * std::max(0.0, m_cells[r][visible[i]]->GetMargin()));
                needs[i].rows.back() = w.unbroken + margins;
                needs[i].full = std::max(needs[i].full, w.unbroken + margins);
                needs[i].least = std::max(needs[i].least, w.widestWord + margins);
                text = true;
            }
        }
        if (!text) needs.clear();
        return needs;
    };
    auto needsOf = [&](size_t rows) {
        std::vector<SNeed> needs = needsWith(rows, 0);
        double least = 0;
        for (SNeed const& need : needs) least += need.least;
        // The gap as far as the room beside the widest words allows.
        double const gap = needs.empty() ? 0 : std::min(TextGap, (width - least) / static_cast<double>(needs.size()));
        if (gap > 0) needs = needsWith(rows, gap);
        return needs;
    };
    auto apply = [&](std::vector<double> const& widths) {
        for (size_t i = 0; i < visible.size(); ++i) m_cols[visible[i]]->SetWidth(widths[i]);
    };

    // Rows below the frame are never shown, and each is at least minRowHeight
    // high. The widths follow the rows the frame shows at them: the rows
    // measured are tried again as the frame shows fewer or more, and the
    // widths kept are those that show the most rows, every one measured.
    size_t rows = m_rows.size();
    if (std::isfinite(m_size.height) && m_size.height >= 0) {
        double const most = std::floor(m_size.height / minRowHeight) + 1;
        if (most < static_cast<double>(rows)) rows = static_cast<size_t>(most);
    }
    std::vector<double> best;
    size_t bestShown = 0;
    for (int pass = 0; pass < 6; ++pass) {
        std::vector<SNeed> const needs = needsOf(rows);
        if (needs.empty()) break;
        std::vector<double> const widths = Share(needs, width);
        apply(widths);
        size_t const shown = MeasureRowsOnScreen(false).shown;
        // Of as many rows shown, the widths measured on the fewer rows.
        if (shown <= rows && (best.empty() || shown >= bestShown)) {
            best = widths;
            bestShown = shown;
        }
        if (shown == rows || shown == 0) break;
        rows = shown;
    }
    if (best.empty()) return false;
    apply(best);
    SetAllDirty(true);
    return true;
}

int CGraphicTable::CountNarrowCells(size_t rows) const {
    int narrow = 0;
    for (size_t r = 0; r < rows && r < m_rows.size(); ++r) {
        for (size_t c = 0; c < m_cols.size(); ++c) {
            CCell const& cell = *m_cells[r][c];
            wxRichTextBuffer const* text = cell.GetRichTextBuffer();
            if (!m_cols[c]->GetVisible() || text == nullptr) continue;
            double const word = MeasureTextWidths(*text, RoomPerChar).widestWord;
            if (word > 0 && word + 2 * std::max(0.0, cell.GetMargin()) > m_cols[c]->GetWidth() + 1e-6) ++narrow;
        }
    }
    return narrow;
}

bool CGraphicTable::ImproveColumnWidths() {
    SRowsFit const now = MeasureRowsOnScreen(false);
    // The texts were laid out for the measuring.
    m_dirty = true;
    int const narrow = CountNarrowCells(now.shown);
    if (now.cut == 0 && narrow == 0) return false;
    std::vector<double> widths;
    for (zuvo::P<CCol> const& col : m_cols) widths.push_back(col->GetWidth());
    if (!ShareWidthByContent()) return false;
    SRowsFit const shared = MeasureRowsOnScreen(false);
    int const sharedNarrow = CountNarrowCells(shared.shown);
    if (sharedNarrow < narrow || (sharedNarrow == narrow && shared.cut < now.cut)) return true;
    for (size_t c = 0; c < m_cols.size(); ++c) m_cols[c]->SetWidth(widths[c]);
    return false;
}

int CGraphicTable::GetCutRowCount() const {
    int cut = 0;
    for (zuvo::P<CRow> const& row : m_rows)
        if (row->GetCachedPos().y > m_size.height + cutTolerance) ++cut;
    return cut;
}

int CGraphicTable::CountCutRows() {
    if (!m_dirty) return GetCutRowCount();
    return MeasureRowsOnScreen(false).cut;
}

// ------------------------------------------------------------------ layout

CGraphicTable::SRowsFit CGraphicTable::MeasureRows(wxDC& dc, double rx, double ry, bool all) {
    SRowsFit fit;
    double y = 0;
    for (size_t r = 0; r < m_rows.size(); ++r) {
        if (!all && fit.cut > 0) {
            fit.cut += static_cast<int>(m_rows.size() - r);
            break;
        }
        if (y < m_size.height) ++fit.shown;
        double h = m_rows[r]->GetHeight();
        for (size_t c = 0; c < m_cols.size(); ++c) {
            CCol& col = *m_cols[c];
            CCell& cell = *m_cells[r][c];
            wxRichTextBuffer* text = cell.GetRichTextBuffer();
            if (!col.GetVisible() || text == nullptr) continue;
            double const m = cell.GetMargin();
            LayoutText(*text, dc, ToDeviceCoord((col.GetWidth() - 2 * m) * rx), ToDeviceCoord((h - 2 * m) * ry));
            double const needed = text->GetCachedSize().y / ry;
            if (needed > h) h = needed + 2 * m;
        }
        h = std::max(minRowHeight, h);
        fit.heights.push_back(h);
        y += h;
        if (y > m_size.height + cutTolerance) ++fit.cut;
    }
    return fit;
}

CGraphicTable::SRowsFit CGraphicTable::MeasureRowsOnScreen(bool all) {
    wxBitmap bitmap(1, 1);
    wxMemoryDC memory(bitmap);
    TEffectDC<wxDC, wxMemoryDC&> effects(memory);
    effects.SetGdiPlusMode(true);
    double rx = 1, ry = 1;
    CGraphicText::GetLayoutFactors(SViewContext(&memory), rx, ry);
    return MeasureRows(effects, rx, ry, all);
}

void CGraphicTable::Layout(SViewContext const& context, wxDC& dc) {
    double rx = 1, ry = 1;
    CGraphicText::GetLayoutFactors(context, rx, ry);
    double sx = context.matrix.GetScaleX() / rx;
    double sy = context.matrix.GetScaleY() / ry;
    m_layoutSize = SSize(0, 0);

    double x = 0;
    for (zuvo::P<CCol> const& col : m_cols) {
        if (!col->GetVisible()) continue;
        col->SetCachedWidth(col->GetWidth());
        x += col->GetWidth();
        col->SetCachedPos(SPoint(x, 0));
    }
    m_layoutSize.width = x;

    // Outside the table editor only the rows down to the first one the frame
    // cuts are drawn: the texts of those below are not laid out, and the
    // rows keep their least heights until the table editor shows them all.
    bool const all = context.viewTarget == ViewTargetTableEditor;
    SRowsFit const rows = MeasureRows(dc, rx, ry, all);
    size_t const measured = rows.heights.size();
    m_laidOutInFrame = measured < m_rows.size();
    double y = 0;
    for (size_t r = 0; r < m_rows.size(); ++r) {
        double const h = r < measured ? rows.heights[r] : std::max(minRowHeight, m_rows[r]->GetHeight());
        m_rows[r]->SetCachedHeight(h);
        y += h;
        m_rows[r]->SetCachedPos(SPoint(m_layoutSize.width, y));
    }
    m_layoutSize.height = y;

    // The texts are laid out once more at the scale they are drawn with.
    if (std::isfinite(sx) && std::isfinite(sy) && sx != 0 && sy != 0) dc.SetUserScale(std::fabs(sx), std::fabs(sy));
    double y0 = 0;
    for (size_t r = 0; r < m_rows.size(); ++r) {
        CRow& row = *m_rows[r];
        double x0 = 0;
        for (size_t c = 0; c < m_cols.size(); ++c) {
            CCol& col = *m_cols[c];
            if (!col.GetVisible()) continue;
            CCell& cell = *m_cells[r][c];
            double const m = cell.GetMargin();
            cell.SetCachedPos(SPoint(x0 + m, y0 + m));
            cell.SetCachedSize(SSize(col.GetCachedWidth() - 2 * m, row.GetCachedHeight() - 2 * m));
            wxRichTextBuffer* text = r < measured ? cell.GetRichTextBuffer() : nullptr;
            if (text != nullptr) {
                int const width = ToDeviceCoord(cell.GetCachedSize().width * rx);
                int const height = ToDeviceCoord(cell.GetCachedSize().height * ry);
                cell.SetCachedLayoutRect(SRect(0, 0, width, height));
                LayoutText(*text, dc, width, height);
                wxSize const laidOut = text->GetCachedSize();
                cell.SetCachedLayoutSize(SSize(laidOut.x, laidOut.y));
                cell.SetDirty(false);
            }
            x0 = col.GetCachedPos().x;
        }
        y0 = row.GetCachedPos().y;
    }
    m_dirty = false;
    dc.SetUserScale(1, 1);
}

// ------------------------------------------------------------------ queries

zuvo::P<CGraphicTable::CRow> CGraphicTable::GetRowAtPosition(double, double y) const {
    for (zuvo::P<CRow> const& row : m_rows) {
        double const bottom = row->GetCachedPos().y;
        if (bottom - row->GetCachedHeight() < y && y < bottom) return row;
    }
    return nullptr;
}

zuvo::P<CGraphicTable::CCol> CGraphicTable::GetColAtPosition(double x, double) const {
    for (zuvo::P<CCol> const& col : m_cols) {
        if (!col->GetVisible()) continue;
        double const right = col->GetCachedPos().x;
        if (right - col->GetCachedWidth() < x && x < right) return col;
    }
    return nullptr;
}

zuvo::P<CGraphicTable::CCell> CGraphicTable::GetCellAtPosition(double x, double y) const {
    for (auto const& cells : m_cells) {
        for (size_t c = 0; c < cells.size(); ++c) {
            if (!m_cols[c]->GetVisible()) continue;
            if (cells[c]->GetCachedBoundingRect().Contains(x, y)) return cells[c];
        }
    }
    return nullptr;
}

// ------------------------------------------------------------------ painting

void CGraphicTable::PaintTo(SViewContext const& context) {
    if (context.dc == nullptr) return;
    wxDC& dc = *context.dc;
    SRect const deviceRect = (context.matrix * SRect(m_center, GetRotatedSize())).RoundScreen();

    if (IsEmpty()) {
        if (!IsEditorView(context)) return;
        IPlaceholderSkin& skin = GetPlaceholderSkin();
        dc.SetPen(wxPen(skin.GetColour(1), 1, wxPENSTYLE_SOLID));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(deviceRect.GetWXRect());
        skin.DrawClickMe(dc, wxutil::_wx("graphics.GraphicTable.ClickToEdit", "Double click to edit!"), deviceRect,
                         GetMouseOver(), skin.GetBitmap(BITMAP_22X22_CLICK_TABLE, true));
        return;
    }

    if (wxMemoryDC* memory = dynamic_cast<wxMemoryDC*>(context.dc)) PaintCells(context, *memory);

    if (IsEditorView(context) && GetCutRowCount() > 0) {
        // Rows below the frame, as a text taller than its box: a red bar
        // along the bottom edge, turned and mirrored with the table.
        SRect const d = (context.matrix * SRect(m_center, GetSize())).RoundScreen();
        CPaintToDC bar(dc, Identity(), this, d, d);
        bar.SetPen(wxPen(*wxRED, 2, wxPENSTYLE_SOLID));
        bar.DrawLine(d.x, d.y + d.height, d.x + d.width, d.y + d.height);
    }
    if (IsEditorView(context) && GetMouseOver()) {
        SPoints frame = (context.matrix * GetRotatedBoundingBox()).GetFrame();
        dc.SetPen(wxPen(GetPlaceholderSkin().GetColour(1), 1, wxPENSTYLE_SOLID));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawLines(frame.GetCount(), frame.wxPoints);
    }
}

void CGraphicTable::PaintCells(SViewContext const& context, wxMemoryDC& target) {
    bool const tableView = context.viewTarget == ViewTargetTableEditor;
    SSize const size = GetSize();
    SRect const elementRect(m_center, size);
    SRect const localRect(0, 0, size.width, size.height);
    SRect const deviceRect = (context.matrix * SRect(m_center, GetRotatedSize())).RoundScreen();
    double rx = 1, ry = 1;
    CGraphicText::GetLayoutFactors(context, rx, ry);
    double sx = context.matrix.GetScaleX() / rx;
    double sy = context.matrix.GetScaleY() / ry;
    if (GetMirror(AxisTypeX)) sy = -sy;
    if (GetMirror(AxisTypeY)) sx = -sx;

    TEffectDC<wxDC, wxMemoryDC&> effects(target);
    effects.SetGdiPlusMode(true);
    if (!GetColoured()) effects.SetGreyscaleMode(true);
    wxGraphicsContext* gc = effects.GetGraphicsContext();
    wxGraphicsMatrix const base = gc != nullptr ? gc->GetTransform() : wxGraphicsMatrix();

    if (m_dirty || (tableView && m_laidOutInFrame)) Layout(context, effects);

    CPaintToDC paint(effects, context.matrix, this, elementRect, localRect);
    if (gc != nullptr) {
        gc->ResetClip();
        if (!tableView) gc->Clip(deviceRect.x, deviceRect.y, deviceRect.width + 1, deviceRect.height + 1);
    }
    effects.SetFont(wxFont(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Arial"));

    // Whole rows only: a row the frame cuts is left out, as are those below it.
    size_t rows = m_cells.size();
    if (!tableView) {
        rows = 0;
        while (rows < m_rows.size() && rows < m_cells.size() &&
               !(m_rows[rows]->GetCachedPos().y > m_size.height + cutTolerance))
            ++rows;
    }
    double const rotation = GetRotation();
    CMatrix const toDevice = paint.GetMatrix();
    for (size_t r = 0; r < rows && gc != nullptr; ++r) {
        for (size_t c = 0; c < m_cols.size(); ++c) {
            if (!m_cols[c]->GetVisible()) continue;
            CCell& cell = *m_cells[r][c];
            if (!tableView && !localRect.Contains(cell.GetCachedPos())) continue;
            SPoint const centre = (toDevice * cell.GetCachedBoundingRect()).RoundScreen().GetCenter();
            SRect const layout = cell.GetCachedLayoutRect();
            double offset = 0;
            if (cell.GetVerticalAlign() == VerticalAlignCenter)
                offset = (layout.height - cell.GetCachedLayoutSize().height) * 0.5;
            else if (cell.GetVerticalAlign() == VerticalAlignBottom)
                offset = layout.height - cell.GetCachedLayoutSize().height;
            // Text points: the layout box centred, moved by the alignment,
            // scaled (and mirrored), turned and placed on the cell: mirrored
            // and turned in the table's own axes, as the cells are.
            wxGraphicsMatrix transform = base;
            transform.Translate(centre.x, centre.y);
            if (!IsZero(rotation)) transform.Rotate(DegreeToRadian(rotation));
            transform.Scale(sx, sy);
            transform.Translate(0, offset);
            SPoint const middle = layout.GetCenter();
            transform.Translate(-middle.x, -middle.y);
            gc->SetTransform(transform);

            if (cell.GetSelected()) {
                wxColour const highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
                effects.SetPen(wxPen(highlight, 1, wxPENSTYLE_SOLID));
                effects.SetBrush(wxBrush(highlight, wxBRUSHSTYLE_SOLID));
                effects.DrawRectangle(layout.GetWXRect());
            }
            if (wxRichTextBuffer* text = cell.GetRichTextBuffer()) {
                // A text longer than its cell is cut at the cell's edges.
                gc->PushState();
                wxRect const shown(static_cast<int>(layout.x), static_cast<int>(std::floor(layout.y - offset)),
                                   static_cast<int>(std::ceil(layout.width)), static_cast<int>(std::ceil(layout.height)) + 1);
                gc->Clip(layout.x, layout.y - offset, layout.width, layout.height);
                wxRichTextDrawingContext drawing(text);
                // Only the lines the cell shows.
                text->Draw(effects, drawing, text->GetOwnRange(), wxRichTextSelection(), shown, 0, 0);
                gc->PopState();
            }
        }
    }
    if (gc != nullptr) gc->SetTransform(base);
    effects.SetUserScale(1, 1);

    if (tableView) {
        paint.SetPen(wxPen(wxColour(128, 128, 128, 255), 1, wxPENSTYLE_DOT));
        paint.SetBrush(*wxTRANSPARENT_BRUSH);
        double const width = m_layoutSize.width;
        double const height = m_layoutSize.height;
        paint.DrawLine(0, 0, width, 0);
        paint.DrawLine(0, 0, 0, height);
        for (zuvo::P<CRow> const& row : m_rows) paint.DrawLine(0, row->GetCachedPos().y, width, row->GetCachedPos().y);
        for (zuvo::P<CCol> const& col : m_cols) {
            if (col->GetVisible()) paint.DrawLine(col->GetCachedPos().x, 0, col->GetCachedPos().x, height);
        }
    }
    effects.DestroyClippingRegion();
    effects.Flush();
}

} // namespace graphics
