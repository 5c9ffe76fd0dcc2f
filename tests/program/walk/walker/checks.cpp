// The walker's report and what it checks at each stop: texts that are German
// or say "for Mac", controls smaller than they need or out of their parent,
// tools without pictures, empty menus, shared mnemonics; the screenshot; and
// where editor windows lie on the screen and whether their tools show.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/hyperlink.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/scrolbar.h>
#include <wx/scrolwin.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/toolbar.h>
#include <wx/tooltip.h>
#include <wx/toplevel.h>

#include <gtk/gtk.h>

#include "graphics/view/View.h"
#include "slv/App.h"
#include "support/x11_windows.h"

#include "walker.h"

namespace walk {

// Stream output, the German word set and the file names work on UTF-8 bytes in std::string, so
// toolkit texts pass through here before they are compared or joined.
std::string U(wxString const& text) {
    return text.utf8_string();
}

// An unset variable reads as empty, since building a std::string from the null that getenv returns
// would be undefined behaviour. Callers cannot tell unset from empty.
std::string Env(char const* name) {
    char const* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// ---------------------------------------------------------------- the report

namespace {

// The stream opens on the first call and stays open, so WALK_REPORT must be set before the first
// note; a later change has no effect. Append mode keeps what the file already holds.
std::ofstream& Report() {
    static std::ofstream report(Env("WALK_REPORT"), std::ios::app);
    return report;
}

} // namespace

// Handed out by reference so that a caller can assign the stop's name. Set it before a stop's
// checks run: Finding puts it into its lines and Shot into its file name.
std::string& CurrentStop() {
    static std::string stop = "start";
    return stop;
}

// Flushed line by line, so that what was noted before a crash is still in the report.
void Note(std::string const& line) {
    Report() << line << '\n';
    Report().flush();
}

// A finding is only written down and the check goes on, so one stop can yield several.
void Finding(std::string const& text) {
    Note("FAIL " + CurrentStop() + ": " + text);
}

std::string SizeText(wxSize const& size) {
    return std::to_string(size.x) + "x" + std::to_string(size.y);
}

// ---------------------------------------------------------------- texts

namespace {

// Words that only German texts use.
bool LooksGerman(wxString const& text) {
    // Entries must be lower case, because each word is lowered before the lookup. Only whole words
    // count: "Undo" becomes "undo" and does not match "und".
    static std::set<std::string> const words = {
        "und",     "nicht",    "oder",   "fehler",   "meldung", "datei",      "dateien", "bitte",
        "hilfe",   "beenden",  "abbrechen", "speichern", "öffnen", "schließen", "drucken", "vorschau",
        "unbekannt", "unbekannter", "wurde", "werden", "ist",   "sind",       "für",     "mit",
        "der",     "die",      "das",    "einstellungen", "seite", "neues", "bearbeiten", "löschen"};
    // Letters gather here until another character ends the word. In "Seite 3" the blank ends
    // "Seite", which is looked up as "seite" and found.
    wxString word;
    auto check = [&](wxString const& w) { return !w.empty() && words.count(U(w.Lower())) > 0; };
    for (wxUniChar c : text) {
        wxString const one(c);
        // One umlaut or ß settles it without any lookup.
        if (one.find_first_of(wxString::FromUTF8("äöüÄÖÜß")) != wxString::npos) return true;
        if (wxIsalpha(c)) {
            word += c;
            continue;
        }
        if (check(word)) return true;
        word.clear();
    }
    // A text that ends in a letter leaves its last word unchecked by the loop, as the only word of
    // "Bitte" is.
    return check(word);
}

} // namespace

// The two tests are independent, so one text can give two findings. The first ignores case.
void CheckText(wxString const& text, std::string const& what) {
    if (text.Lower().Contains("for mac")) Finding(what + " says \"for Mac\": " + U(text));
    if (LooksGerman(text)) Finding(what + " is German: " + U(text));
}

// ---------------------------------------------------------------- windows

std::string Describe(wxWindow* window) {
    std::string kind = window->GetClassInfo() != nullptr ? U(window->GetClassInfo()->GetClassName()) : "window";
    wxString label = window->GetLabel();
    // A line break in a label would split the finding over two lines of the report.
    label.Replace("\n", " ");
    std::string const name = U(window->GetName());
    // Cut by characters before the conversion to UTF-8, so no multi-byte character is split.
    return kind + " '" + U(label.Left(40)) + "' (" + name + ")";
}

namespace {

// The smallest size the toolkit lets the window's widget have, through GTK
// (0x0 when it cannot tell).
wxSize NativeMinimum(wxWindow* window) {
    int width = 0, height = 0;
    x11test::MinimumSizeOfWidget(window->GetHandle(), width, height);
    return wxSize(width, height);
}

// A control smaller than its content needs, or reaching out of its parent.
void CheckControl(wxWindow* window) {
    // Pixels of tolerance for each comparison below: a control that needs 80 passes at 78 and is
    // reported at 77.
    int const slack = 2;
    wxSize const size = window->GetSize();
    // Whatever a window is, on the screen it has room.
    if (!window->IsTopLevel() && (size.x <= 0 || size.y <= 0)) {
        Finding(Describe(window) + " is " + SizeText(size));
        // A window without area would fail the measurements below for the same reason, so one
        // finding is enough.
        return;
    }
    // Sliders, gauges and spin and scroll buttons have nothing to measure but
    // what the theme needs to draw them.
    if (dynamic_cast<wxSlider*>(window) != nullptr || dynamic_cast<wxGauge*>(window) != nullptr ||
        dynamic_cast<wxSpinButton*>(window) != nullptr || dynamic_cast<wxScrollBar*>(window) != nullptr) {
        // An unknown minimum of 0x0 can never fail this test. These controls then reach the return
        // that ends the chain of types below, so neither their best size nor their parent is
        // looked at.
        wxSize const least = NativeMinimum(window);
        if (size.x + slack < least.x || size.y + slack < least.y)
            Finding(Describe(window) + " is " + SizeText(size) + " but needs " + SizeText(least));
    }
    bool width = true;
    if (auto* text = dynamic_cast<wxStaticText*>(window)) {
        // Such a label is meant to be cut short with dots, so being narrower than its text is no
        // finding.
        if (text->GetWindowStyle() & wxST_ELLIPSIZE_MASK) return;
    } else if (auto* edit = dynamic_cast<wxTextCtrl*>(window)) {
        // A field of several lines scrolls, so its content sets no size for it.
        if (edit->IsMultiLine()) return;
        // A single line scrolls sideways under the cursor, so its width is free, but its height
        // must still hold the text.
        width = false;
    } else if (dynamic_cast<wxToolBar*>(window) != nullptr || dynamic_cast<wxNotebook*>(window) != nullptr) {
        // Tools and tabs past the width hide behind arrows: they count too.
    } else if (dynamic_cast<wxButton*>(window) == nullptr && dynamic_cast<wxCheckBox*>(window) == nullptr &&
               dynamic_cast<wxRadioButton*>(window) == nullptr && dynamic_cast<wxSpinCtrl*>(window) == nullptr &&
               dynamic_cast<wxSpinCtrlDouble*>(window) == nullptr && dynamic_cast<wxChoice*>(window) == nullptr &&
               dynamic_cast<wxComboBox*>(window) == nullptr && dynamic_cast<wxHyperlinkCtrl*>(window) == nullptr &&
               dynamic_cast<wxToggleButton*>(window) == nullptr) {
        // Panels, canvases and other types not named above have no content size to hold them to.
        return;
    }
    // The toolkit's wish, corrected below for some types. The combo box has to be asked for before
    // the choice: in wxGTK it derives from wxChoice, and its value may be typed text that is no
    // entry of the list.
    wxSize best = window->GetBestSize();
    // A list field shows the entry chosen whole (its longest entries may be
    // outside names, as papers are, that it need not show whole).
    if (auto* combo = dynamic_cast<wxComboBox*>(window))
        best.x = combo->GetSizeFromTextSize(window->GetTextExtent(combo->GetValue()).x).x;
    else if (auto* choice = dynamic_cast<wxChoice*>(window))
        best.x = choice->GetSizeFromTextSize(window->GetTextExtent(choice->GetStringSelection()).x).x;
    // A button given its height shows its label whole in less than the theme's padding.
    else if (auto* button = dynamic_cast<wxButton*>(window); button != nullptr && !button->GetLabel().empty())
        best.y = std::min(best.y, window->GetTextExtent(button->GetLabel()).y + 4);
    // For a button with text 17 high and a best height of 34, the need is min(34, 17 + 4) = 21;
    // with the slack, 19 passes and 18 is reported.
    if ((width && size.x + slack < best.x) || size.y + slack < best.y)
        Finding(Describe(window) + " is " + SizeText(size) + " but needs " + SizeText(best));
    wxWindow* parent = window->GetParent();
    // A scrolled parent may hold children beyond its visible area, and a top-level window is not
    // placed inside its parent.
    if (parent == nullptr || window->IsTopLevel() || dynamic_cast<wxScrollHelper*>(parent) != nullptr) return;
    wxRect const rect = window->GetRect();
    wxSize const room = parent->GetClientSize();
    // GetRight and GetBottom name the last pixel inside, hence >=. In a room 200 wide, a last
    // pixel at 201 is two over and passes; 202 is reported.
    if (rect.GetRight() >= room.x + slack || rect.GetBottom() >= room.y + slack || rect.x < -slack || rect.y < -slack)
        Finding(Describe(window) + " at " + std::to_string(rect.x) + "," + std::to_string(rect.y) + " " +
                SizeText(rect.GetSize()) + " reaches out of its parent's " + SizeText(room));
}

} // namespace

// Whether the program ships the graphics engine's pictures (the tools of the
// editor and of the text dialog among them).
bool ShipsGraphics() {
    // Without this folder CheckToolBar judges a picture by its size alone, since blank pictures
    // are then expected.
    return wxDirExists(slv::CApp::getGlobalInstance()->GetAppPath().GetFullPath() + "skins/graphics");
}

namespace {

// Whether anything of the picture can be seen.
bool Visible(wxBitmap const& bitmap) {
    // Stops at the first pixel that is neither fully transparent nor of the mask colour. A picture
    // without alpha or mask therefore counts as visible at once, whatever its colour, and an empty
    // one as invisible.
    wxImage const image = bitmap.ConvertToImage();
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (image.HasAlpha() && image.GetAlpha(x, y) == 0) continue;
            if (image.HasMask() && image.GetRed(x, y) == image.GetMaskRed() &&
                image.GetGreen(x, y) == image.GetMaskGreen() && image.GetBlue(x, y) == image.GetMaskBlue())
                continue;
            return true;
        }
    return false;
}

void CheckToolBar(wxToolBar* bar, std::string const& where) {
    int tools = 0;
    for (size_t i = 0; i < bar->GetToolsCount(); ++i) {
        wxToolBarToolBase const* tool = bar->GetToolByPos(static_cast<int>(i));
        // Separators and embedded controls have no picture of their own to check.
        if (!tool->IsButton()) continue;
        ++tools;
        CheckText(tool->GetShortHelp(), "tool");
        wxBitmap const bitmap = tool->GetNormalBitmap();
        if (!bitmap.IsOk() || bitmap.GetWidth() < 8 || bitmap.GetHeight() < 8 ||
            (ShipsGraphics() && !Visible(bitmap)))
            Finding("tool '" + U(tool->GetShortHelp()) + "' of " + where + " has no picture");
    }
    // Written even when nothing is wrong: the bar's actual size, then the size it would like.
    Note("note " + CurrentStop() + ": tool bar of " + where + " with " + std::to_string(tools) + " tools, " +
         SizeText(bar->GetSize()) + " of " + SizeText(bar->GetBestSize()));
}

// Goes down into submenus, and the path grows with each level, as in "File/Export", so a finding
// names the exact menu. An empty submenu is caught by the same first test.
void CheckMenu(wxMenu* menu, std::string const& where) {
    if (menu->GetMenuItemCount() == 0) Finding("menu " + where + " is empty");
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator()) continue;
        // The text comes without mnemonic marks and shortcuts. A mark inside a word would split it
        // for the German check: "D&atei" would read as "D" and "atei".
        wxString const label = item->GetItemLabelText();
        if (label.empty()) Finding("menu " + where + " has an entry without text");
        CheckText(label, "menu entry");
        if (wxMenu* sub = item->GetSubMenu()) CheckMenu(sub, where + "/" + U(label));
    }
}

void CheckTree(wxWindow* window) {
    // A hidden window ends the descent, so its children are not checked either.
    if (!window->IsShown()) return;
    CheckText(window->GetLabel(), Describe(window));
    if (wxToolTip* tip = window->GetToolTip()) CheckText(tip->GetTip(), "tool tip");
    if (auto* list = dynamic_cast<wxGenericListCtrl*>(window)) {
        for (int c = 0; c < list->GetColumnCount(); ++c) {
            wxListItem column;
            // The mask says which fields of the item are wanted.
            column.SetMask(wxLIST_MASK_TEXT);
            if (list->GetColumn(c, column)) CheckText(column.GetText(), "list column");
        }
        // A virtual list makes its texts on demand and may claim any number of rows, so its rows
        // are not read.
        if (!list->IsVirtual())
            for (int r = 0; r < list->GetItemCount(); ++r) CheckText(list->GetItemText(r), "list row");
    }
    // Choices, combo boxes and list boxes share this base beside wxWindow, so one cast reaches the
    // entries of them all.
    if (auto* items = dynamic_cast<wxItemContainerImmutable*>(window)) {
        for (unsigned int i = 0; i < items->GetCount(); ++i) CheckText(items->GetString(i), "list entry");
    }
    if (auto* book = dynamic_cast<wxNotebook*>(window)) {
        for (size_t i = 0; i < book->GetPageCount(); ++i) CheckText(book->GetPageText(i), "tab");
    }
    if (window->IsShownOnScreen()) CheckControl(window);
    if (auto* view = dynamic_cast<graphics::components::CView*>(window)) {
        if (view->IsShownOnScreen() && view->GetShowHint() && !view->GetHint().empty() &&
            view->GetHintWidth() > view->GetClientSize().x)
            Finding("the hint '" + U(view->GetHint()) + "' needs " + std::to_string(view->GetHintWidth()) +
                    " pixels of " + std::to_string(view->GetClientSize().x));
    }
    if (auto* bar = dynamic_cast<wxToolBar*>(window)) {
        auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(window));
        if (bar->IsShownOnScreen()) CheckToolBar(bar, top != nullptr ? U(top->GetTitle()) : std::string("?"));
    }
    for (wxWindow* child : window->GetChildren()) CheckTree(child);
}

} // namespace

// Everything shown on the screen.
void Inspect() {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* top = dynamic_cast<wxTopLevelWindow*>(window);
        if (top == nullptr || !top->IsShown()) continue;
        CheckText(top->GetTitle(), "window title");
        // Menus are not among a frame's child windows, so CheckTree would not meet them.
        if (auto* frame = dynamic_cast<wxFrame*>(top)) {
            if (wxMenuBar* bar = frame->GetMenuBar()) {
                for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
                    CheckText(bar->GetMenuLabelText(i), "menu");
                    CheckMenu(bar->GetMenu(i), U(bar->GetMenuLabelText(i)));
                }
            }
        }
        CheckTree(top);
    }
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* each = toplevels; each != nullptr; each = each->next) {
        auto* top = static_cast<GtkWidget*>(each->data);
        // Popups such as menus and tool tips are GTK top-levels too, but of another window type,
        // and are passed over.
        if (!gtk_widget_get_visible(top) || gtk_window_get_window_type(GTK_WINDOW(top)) != GTK_WINDOW_TOPLEVEL)
            continue;
        // The title is null for a window that was given none.
        char const* title = gtk_window_get_title(GTK_WINDOW(top));
        for (std::string const& shared : x11test::SharedMnemonics(top))
            Finding(shared + " in '" + (title != nullptr ? title : "") +
                    "' (a letter of several controls only moves the keyboard)");
    }
    // Only the list belongs to the caller; the windows in it must not be released.
    g_list_free(toplevels);
}

// The whole screen as it stands, as <stop>.png, and for the stop's checks:
// read from the X server on the program's own connection once what was
// drawn has reached it, and saved quickly compressed (a separate program to
// take it, and the file read back, cost the walk a tenth of a second a stop).
wxImage Shot() {
    // The order matters: paint what is still pending, wait until the server has handled it, then
    // read the screen. Otherwise the picture could show an older state.
    for (wxWindow* top : wxTopLevelWindows)
        if (top->IsShown()) top->Update();
    gdk_display_sync(gdk_display_get_default());
    // Two stops of the same name would overwrite each other's picture.
    std::string const file = Env("WALK_SHOTS") + "/" + CurrentStop() + ".png";
    GdkWindow* root = gdk_get_default_root_window();
    GdkPixbuf* screen =
        gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root), gdk_window_get_height(root));
    if (screen == nullptr) {
        Finding("no screenshot " + file);
        // The invalid image lets the caller see the failure; CheckContrast tests for it with IsOk.
        return wxImage();
    }
    int const width = gdk_pixbuf_get_width(screen);
    int const height = gdk_pixbuf_get_height(screen);
    int const channels = gdk_pixbuf_get_n_channels(screen);
    int const stride = gdk_pixbuf_get_rowstride(screen);
    guchar const* pixels = gdk_pixbuf_get_pixels(screen);
    // Left uncleared, because the loop below writes each byte.
    wxImage shot(width, height, false);
    unsigned char* rgb = shot.GetData();
    // wxImage packs its rows, while a pixbuf may pad them: at a width of 1366 a row has 4098
    // bytes, but the stride may be 4100. Hence the copy row by row.
    size_t const line = static_cast<size_t>(width) * 3;
    for (int y = 0; y < height; ++y, rgb += line) {
        guchar const* row = pixels + static_cast<size_t>(y) * stride;
        if (channels == 3) {
            std::memcpy(rgb, row, line);
            continue;
        }
        // A fourth channel is alpha, which is dropped.
        for (size_t x = 0; x < line; x += 3, row += channels) std::memcpy(rgb + x, row, 3);
    }
    // The pixels belong to the pixbuf, so it is released only after the copy.
    g_object_unref(screen);
    // The least compression, rows unfiltered (libpng's PNG_FILTER_NONE).
    shot.SetOption(wxIMAGE_OPTION_PNG_COMPRESSION_LEVEL, 1);
    shot.SetOption(wxIMAGE_OPTION_PNG_FILTER, 0x08);
    // A failed save still returns the image, so the stop can be judged without its file.
    if (!shot.SaveFile(wxString::FromUTF8(file), wxBITMAP_TYPE_PNG)) Finding("no screenshot " + file);
    return shot;
}

// Position and size come from the GDK window rather than from wxWidgets. The result is empty for a
// null window or one not yet realized, and callers must expect that.
wxRect RealScreenRect(wxWindow* top) {
    GtkWidget* widget = top != nullptr ? top->GetHandle() : nullptr;
    GdkWindow* window = widget != nullptr ? gtk_widget_get_window(widget) : nullptr;
    if (window == nullptr) return wxRect();
    int x = 0, y = 0;
    gdk_window_get_origin(window, &x, &y);
    return wxRect(x, y, gdk_window_get_width(window), gdk_window_get_height(window));
}

namespace {

int HiddenTools(wxToolBar* bar) {
    GtkWidget* widget = bar->GetHandle();
    if (widget == nullptr || !GTK_IS_TOOLBAR(widget)) return 0;
    GtkToolbar* toolbar = GTK_TOOLBAR(widget);
    int hidden = 0;
    for (int i = 0; i < gtk_toolbar_get_n_items(toolbar); ++i) {
        auto* item = GTK_WIDGET(gtk_toolbar_get_nth_item(toolbar, i));
        // GTK keeps an overflowing item visible but unmaps it as a child. An item the program
        // itself hid fails the first test and is not counted.
        if (gtk_widget_get_visible(item) && !gtk_widget_get_child_visible(item)) ++hidden;
    }
    return hidden;
}

} // namespace

// Without a frame the look keeps its defaults, and without a tool bar only the screen rectangle is
// filled in.
SWindowLook LookOf(wxFrame* frame) {
    SWindowLook look;
    if (frame == nullptr) return look;
    look.screen = RealScreenRect(frame);
    if (wxToolBar* bar = frame->GetToolBar()) {
        look.barWidth = bar->GetSize().x;
        look.barNeeds = bar->GetBestSize().x;
        look.hiddenTools = HiddenTools(bar);
    }
    return look;
}

// Gives, for example, "100,50 800x600".
std::string RectText(wxRect const& rect) {
    return std::to_string(rect.x) + "," + std::to_string(rect.y) + " " + SizeText(rect.GetSize());
}

// Every tool in view: none behind the overflow arrow, the bar as wide as it needs.
void CheckToolsInView(SWindowLook const& look, std::string const& what) {
    if (look.hiddenTools > 0)
        Finding(what + " hides " + std::to_string(look.hiddenTools) + " tools behind the tool bar's arrow");
    // Two pixels are forgiven: a bar that needs 500 passes at 498 and is reported at 497.
    if (look.barWidth + 2 < look.barNeeds)
        Finding(what + "'s tool bar is " + std::to_string(look.barWidth) + " wide but needs " +
                std::to_string(look.barNeeds));
}

// Centred over the main window, as far as the screen lets it be.
void CheckCentred(wxRect const& window, std::string const& what) {
    wxRect const main = RealScreenRect(Frame());
    wxRect const display = wxGetClientDisplayRect();
    // Judges one axis. With the main window at 100 and 1000 wide, a window 400 wide belongs at 100
    // + 300 = 400.
    auto centred = [](int at, int size, int over, int overSize, int low, int high) {
        // The inner min keeps the far edge on the display: if centring gives 950 for a width of
        // 500 and the display ends at 1279, 779 is wanted. The max comes last, so a window larger
        // than the display is expected at its near edge.
        int const wanted = std::max(low, std::min(over + (overSize - size) / 2, high - size));
        return std::abs(at - wanted) <= 40;
    };
    // An empty rectangle means there was no window to measure, and it is reported as well.
    if (window.IsEmpty() || !centred(window.x, window.width, main.x, main.width, display.x, display.GetRight()) ||
        !centred(window.y, window.height, main.y, main.height, display.y, display.GetBottom()))
        Finding(what + " lies at " + RectText(window) + ", not centred over the main window at " + RectText(main));
}

} // namespace walk
