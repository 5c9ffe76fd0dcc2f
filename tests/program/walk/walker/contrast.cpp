// The contrast the walker judges on each stop's screenshot: texts at least
// 4.5:1 against their background, pictures of tools at least 3:1.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/toolbar.h>
#include <wx/toplevel.h>
#include <wx/vlbox.h>

#include <gtk/gtk.h>

#include "graphics/components/Button.h"
#include "graphics/dialogs/RichTextCtrl.h"
#include "graphics/dialogs/TableCtrl.h"
#include "graphics/view/View.h"
#include "slv/pages/PrettyMenu.h"
#include "support/x11_windows.h"

#include "walker.h"

namespace walk {

// ---------------------------------------------------------------- contrast

namespace {

// How light a colour looks to the eye (relative luminance of sRGB); the
// linear value of each of the 256 levels worked out once.
double Luminance(unsigned char red, unsigned char green, unsigned char blue) {
    static std::array<double, 256> const linear = [] {
        std::array<double, 256> levels{};
        for (size_t c = 0; c < levels.size(); ++c) {
            double const v = static_cast<double>(c) / 255.0;
            levels[c] = v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        }
        return levels;
    }();
    return 0.2126 * linear[red] + 0.7152 * linear[green] + 0.0722 * linear[blue];
}

double ContrastOf(double one, double other) {
    return (std::max(one, other) + 0.05) / (std::min(one, other) + 0.05);
}

std::string Hex(unsigned long rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06lX", rgb & 0xFFFFFF);
    return text;
}

// What a part of the screen shows: its commonest colour is the background,
// the pixel that differs most from it the ink (text, a tick, a picture).
struct SInk {
    bool found = false;
    unsigned long background = 0;
    unsigned long ink = 0;
    double ratio = 1.0;
};

SInk InkIn(wxImage const& shot, wxRect rect, unsigned long const* background = nullptr) {
    SInk result;
    rect.Intersect(wxRect(0, 0, shot.GetWidth(), shot.GetHeight()));
    if (rect.IsEmpty()) return result;
    // The part's pixels in their order as runs of one colour along each
    // row, which both passes take at once: a run adds its length to its
    // colour's count, and its first pixel alone can beat the best ratio
    // (few calls a pixel: the walker is built without optimisation).
    std::vector<std::pair<unsigned long, int>> runs;
    size_t const stride = 3 * static_cast<size_t>(shot.GetWidth());
    unsigned char const* const first =
        shot.GetData() + static_cast<size_t>(rect.y) * stride + 3 * static_cast<size_t>(rect.x);
    for (int y = 0; y < rect.height; ++y) {
        unsigned char const* p = first + static_cast<size_t>(y) * stride;
        unsigned char const* const end = p + 3 * static_cast<size_t>(rect.width);
        while (p < end) {
            unsigned char const* const start = p;
            do
                p += 3;
            while (p < end && p[0] == start[0] && p[1] == start[1] && p[2] == start[2]);
            unsigned long const rgb = (static_cast<unsigned long>(start[0]) << 16) |
                                      (static_cast<unsigned long>(start[1]) << 8) | start[2];
            runs.emplace_back(rgb, static_cast<int>((p - start) / 3));
        }
    }
    auto luminance = [](unsigned long rgb) { return Luminance(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF); };
    if (background != nullptr) {
        result.background = *background;
    } else {
        // The commonest colour; of two as common, the one that got there first.
        std::unordered_map<unsigned long, int> counts;
        int most = 0;
        for (auto const& run : runs) {
            int const count = counts[run.first] += run.second;
            if (count > most) {
                most = count;
                result.background = run.first;
            }
        }
    }
    double const back = luminance(result.background);
    result.ink = result.background;
    for (auto const& run : runs) {
        double const ratio = ContrastOf(luminance(run.first), back);
        if (ratio > result.ratio) {
            result.ratio = ratio;
            result.ink = run.first;
        }
    }
    result.found = true;
    return result;
}

std::string RatioText(SInk const& ink) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f:1", ink.ratio);
    return std::string(text) + " (" + Hex(ink.ink) + " on " + Hex(ink.background) + ")";
}

// The widget's rectangle on the screen, cut to what its parents show of it.
wxRect ShownScreenRect(GtkWidget* widget) {
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    GdkWindow* window = top != nullptr ? gtk_widget_get_window(top) : nullptr;
    if (window == nullptr) return wxRect();
    int originX = 0, originY = 0;
    gdk_window_get_origin(window, &originX, &originY);
    wxRect rect;
    for (GtkWidget* w = widget; w != nullptr && w != top; w = gtk_widget_get_parent(w)) {
        int x = 0, y = 0;
        if (!gtk_widget_translate_coordinates(w, top, 0, 0, &x, &y)) return wxRect();
        wxRect const here(originX + x, originY + y, gtk_widget_get_allocated_width(w),
                          gtk_widget_get_allocated_height(w));
        rect = w == widget ? here : rect.Intersect(here);
        if (rect.IsEmpty()) return rect;
    }
    return rect;
}

} // namespace

// The GTK tool bar in the widget or below it.
GtkToolbar* FindGtkToolbar(GtkWidget* widget) {
    GtkWidget* found = x11test::FirstWidgetOfType(widget, GTK_TYPE_TOOLBAR);
    return found != nullptr ? GTK_TOOLBAR(found) : nullptr;
}

namespace {

// GTK's own dialogs (printing, files, colours) are drawn by the theme alone:
// the program sets none of their colours.
bool IsGtkDialog(GtkWidget* top) {
    std::string const type = G_OBJECT_TYPE_NAME(top);
    return type == "GtkPrintUnixDialog" || type == "GtkFileChooserDialog" || type == "GtkColorChooserDialog";
}

// Texts at least 4.5:1 against their background, pictures of tools at least
// 3:1, in the screenshot of the stop; only what no other window covers.
class CContrastCheck {
public:
    explicit CContrastCheck(wxImage const& shot) : m_shot(shot) {}

    void CheckWindow(GtkWidget* top) {
        // A window not drawn (most of GTK's windows at a stop) shows nothing.
        if (IsGtkDialog(top) || !gtk_widget_is_drawable(top) || !gtk_widget_get_child_visible(top)) return;
        m_above = Above(top);
        Walk(top);
    }
    void CheckWxWindow(wxWindow* window) {
        if (!window->IsShownOnScreen()) return;
        m_above = Above(window->GetHandle());
        WalkWx(window);
    }

private:
    // The windows above the top-level widget's, asked of the server once a
    // stop (each question opens a connection).
    std::vector<x11test::SScreenRect> const& Above(GtkWidget* top) {
        unsigned long const window = x11test::XWindowOfWidget(top);
        auto found = m_aboveOf.find(window);
        if (found == m_aboveOf.end()) found = m_aboveOf.emplace(window, x11test::ShownWindowsAbove(window)).first;
        return found->second;
    }

    bool Covered(wxRect const& rect) const {
        for (x11test::SScreenRect const& above : m_above)
            if (rect.Intersects(wxRect(above.x, above.y, above.width, above.height))) return true;
        return false;
    }

    void Text(wxRect const& rect, wxString const& text, std::string const& where) {
        wxString shown = text;
        shown.Trim(true).Trim(false);
        if (shown.empty() || rect.width < 4 || rect.height < 6 || Covered(rect)) return;
        SInk const ink = InkIn(m_shot, rect);
        if (ink.found && ink.ratio < 4.5)
            Finding("the text '" + U(shown.Left(40)) + "' " + where + " reads " + RatioText(ink));
    }

    static void Visit(GtkWidget* widget, gpointer self) { static_cast<CContrastCheck*>(self)->Walk(widget); }

    // GTK's labels: the program's texts, tabs, check boxes, buttons, menus,
    // links and boxes.
    void Walk(GtkWidget* widget) {
        if (!gtk_widget_is_drawable(widget) || !gtk_widget_get_child_visible(widget)) return;
        // The theme's mark of the menu entry that is open or under the
        // pointer is its own.
        if (GTK_IS_MENU_ITEM(widget) &&
            (gtk_widget_get_state_flags(widget) & (GTK_STATE_FLAG_PRELIGHT | GTK_STATE_FLAG_SELECTED)) != 0)
            return;
        if (GTK_IS_LABEL(widget) && gtk_widget_is_sensitive(widget)) {
            // A disabled text may be faint.
            Text(ShownScreenRect(widget), wxString::FromUTF8(gtk_label_get_text(GTK_LABEL(widget))),
                 std::string("in a ") + G_OBJECT_TYPE_NAME(gtk_widget_get_parent(widget)));
        }
        if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), &CContrastCheck::Visit, this);
    }

    // Every enabled tool's picture stands out of the bar.
    void Tools(wxToolBar* bar) {
        GtkToolbar* toolbar = FindGtkToolbar(bar->GetHandle());
        if (toolbar == nullptr) return;
        wxRect const barRect = ShownScreenRect(GTK_WIDGET(toolbar));
        if (barRect.IsEmpty() || Covered(barRect)) return;
        SInk const back = InkIn(m_shot, barRect);
        for (int i = 0; i < gtk_toolbar_get_n_items(toolbar); ++i) {
            GtkWidget* item = GTK_WIDGET(gtk_toolbar_get_nth_item(toolbar, i));
            wxToolBarToolBase const* tool = bar->GetToolByPos(i);
            if (tool == nullptr || !tool->IsButton() || !gtk_widget_is_drawable(item) ||
                !gtk_widget_get_child_visible(item) || !gtk_widget_is_sensitive(item))
                continue;
            SInk const ink = InkIn(m_shot, ShownScreenRect(item), &back.background);
            if (ink.found && ink.ratio < 3.0)
                Finding("the picture of the tool '" + U(tool->GetShortHelp()) + "' shows " + RatioText(ink));
        }
    }

    wxRect OnScreen(wxWindow* window, wxRect const& client) {
        return wxRect(window->ClientToScreen(client.GetTopLeft()), client.GetSize());
    }

    // The program's own drawn windows: their texts where they draw them; and
    // its tool bars.
    void WalkWx(wxWindow* window) {
        if (!window->IsShownOnScreen()) return;
        std::string const where = "in " + Describe(window);
        if (auto* bar = dynamic_cast<wxToolBar*>(window)) {
            Tools(bar);
        } else if (auto* button = dynamic_cast<graphics::components::CButton*>(window)) {
            if (button->IsEnabled() && !button->GetText().empty())
                Text(OnScreen(button, wxRect(button->GetLabelPosition(), button->GetTextExtent(button->GetText()))),
                     button->GetText(), where);
        } else if (auto* rich = dynamic_cast<wxRichTextCtrl*>(window)) {
            Text(OnScreen(rich, wxRect(rich->GetClientSize())), rich->GetValue(), where);
        } else if (auto* box = dynamic_cast<wxVListBox*>(window)) {
            // The entries in view, the chosen one too.
            for (size_t n = box->GetVisibleBegin(); n < box->GetVisibleEnd() && n < box->GetItemCount(); ++n)
                Text(OnScreen(box, box->GetItemRect(n).Intersect(wxRect(box->GetClientSize()))),
                     "entry " + std::to_string(n), where);
        } else if (auto* menu = dynamic_cast<slv::CPrettyMenu*>(window)) {
            for (int i = 0; i < menu->GetItemCount(); ++i) {
                zuvo::P<slv::CPrettyMenuItem> item = menu->GetItem(i);
                if (item->IsSeparator() || item.get() == menu->GetMouseItem()) continue;
                // The texts right of the picture.
                wxRect rect = item->GetCachedRect();
                int const picture = item->GetBitmap() != nullptr && item->GetBitmap()->IsOk()
                                        ? item->GetBitmap()->GetWidth() + 4
                                        : 0;
                rect.x += picture;
                rect.width -= picture;
                Text(OnScreen(menu, rect), item->GetTitle(), where);
            }
        } else if (auto* table = dynamic_cast<graphics::components::CTableCtrl*>(window)) {
            int const left = static_cast<int>(table->GetLeftRulerWidth()) + 2;
            Text(OnScreen(table, wxRect(left, 1, table->GetClientSize().x - left - 1,
                                        static_cast<int>(table->GetTopRulerHeight()) - 1)),
                 "column heads", where);
        } else if (auto* view = dynamic_cast<graphics::components::CView*>(window)) {
            if (view->GetShowRulers())
                Text(OnScreen(view, wxRect(21, 0, view->GetClientSize().x - 21, 20)), "ruler", where);
        } else if (auto* list = dynamic_cast<wxGenericListCtrl*>(window)) {
            for (long i = 0; i < list->GetItemCount(); ++i) {
                wxRect rect;
                // A chosen row has the theme's own pair of selection colours.
                if (list->GetItemState(i, wxLIST_STATE_SELECTED) != 0 || list->GetItemText(i).empty() ||
                    !list->GetItemRect(i, rect, wxLIST_RECT_LABEL))
                    continue;
                Text(OnScreen(list, rect.Intersect(wxRect(list->GetClientSize()))), list->GetItemText(i), where);
            }
        }
        for (wxWindow* child : window->GetChildren())
            if (!child->IsTopLevel()) WalkWx(child);
    }

    wxImage const& m_shot;
    std::vector<x11test::SScreenRect> m_above;
    std::unordered_map<unsigned long, std::vector<x11test::SScreenRect>> m_aboveOf;
};

} // namespace

// The screenshot of the stop, judged: every shown window of GTK's (the
// program's windows, its boxes and menus) and the program's drawn windows.
void CheckContrast(wxImage const& shot) {
    if (!shot.IsOk()) {
        Finding("no screenshot to judge the contrast of");
        return;
    }
    CContrastCheck check(shot);
    GList* tops = gtk_window_list_toplevels();
    for (GList* top = tops; top != nullptr; top = top->next) check.CheckWindow(GTK_WIDGET(top->data));
    g_list_free(tops);
    for (wxWindow* top : wxTopLevelWindows)
        if (top->IsShown()) check.CheckWxWindow(top);
}

} // namespace walk
