#include "wxutil/ThemeColours.h"

#include <algorithm>
#include <cmath>

#include <gtk/gtk.h>

#include <wx/checkbox.h>
#include <wx/hyperlink.h>
#include <wx/image.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/window.h>

namespace wxutil {

namespace {

// The plate behind a picture that does not stand out of a dark bar: the
// light grey of the program's own tool bar.
wxColour const Plate(231, 231, 231);
// The luminance of a mid grey (119, 119, 119): lighter bars are light.
double const MidGrey = 0.18;

double Linear(unsigned char channel) {
    double const value = channel / 255.0;
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

// How light the colour looks to the eye (relative luminance of sRGB).
double Luminance(unsigned char red, unsigned char green, unsigned char blue) {
    return 0.2126 * Linear(red) + 0.7152 * Linear(green) + 0.0722 * Linear(blue);
}

double Ratio(double one, double other) {
    return (std::max(one, other) + 0.05) / (std::min(one, other) + 0.05);
}

// Texts drawn straight on their parent's background.
bool IsText(wxWindow* window) {
    return dynamic_cast<wxStaticText*>(window) != nullptr || dynamic_cast<wxCheckBox*>(window) != nullptr ||
           dynamic_cast<wxRadioButton*>(window) != nullptr || dynamic_cast<wxStaticBox*>(window) != nullptr ||
           dynamic_cast<wxHyperlinkCtrl*>(window) != nullptr;
}

// GTK's link button takes its colours from the theme's style of links
// alone: its text gets the colour in a style of its own.
void SetNativeLinkColour(GtkWidget* button, wxColour const& colour) {
    GtkWidget* label = gtk_bin_get_child(GTK_BIN(button));
    if (label == nullptr) return;
    static char const key[] = "wxutil-link-colour";
    auto* provider = static_cast<GtkCssProvider*>(g_object_get_data(G_OBJECT(label), key));
    if (provider == nullptr) {
        provider = gtk_css_provider_new();
        g_object_set_data_full(G_OBJECT(label), key, provider, g_object_unref);
        gtk_style_context_add_provider(gtk_widget_get_style_context(label), GTK_STYLE_PROVIDER(provider),
                                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }
    wxString const css = "label { color: " + colour.GetAsString(wxC2S_HTML_SYNTAX) + "; }";
    gtk_css_provider_load_from_data(provider, css.utf8_str(), -1, nullptr);
}

void MatchLink(wxHyperlinkCtrl* link, wxColour const& background) {
    wxColour const normal = link->GetNormalColour();
    if (ContrastRatio(normal, background) >= TextContrast) return;
    wxColour const shade = ShadeToRead(normal, background);
    if (GtkWidget* widget = link->GetHandle(); widget != nullptr && GTK_IS_LINK_BUTTON(widget)) {
        SetNativeLinkColour(widget, shade);
    } else {
        link->SetNormalColour(shade);
        link->SetHoverColour(ShadeToRead(link->GetHoverColour(), background));
        link->SetVisitedColour(ShadeToRead(link->GetVisitedColour(), background));
    }
}

// Windows that show their parent's background behind their children.
bool IsPlainContainer(wxWindow* window) {
    return dynamic_cast<wxPanel*>(window) != nullptr || dynamic_cast<wxStaticBox*>(window) != nullptr;
}

// The colour GTK draws the first label inside the widget with; invalid
// when there is none.
wxColour LabelColour(GtkWidget* widget) {
    if (widget == nullptr) return wxColour();
    if (GTK_IS_LABEL(widget)) {
        GtkStyleContext* style = gtk_widget_get_style_context(widget);
        GdkRGBA colour;
        gtk_style_context_get_color(style, gtk_style_context_get_state(style), &colour);
        auto channel = [](double value) {
            return static_cast<unsigned char>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
        };
        return wxColour(channel(colour.red), channel(colour.green), channel(colour.blue));
    }
    wxColour found;
    if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* child = children; child != nullptr && !found.IsOk(); child = child->next)
            found = LabelColour(GTK_WIDGET(child->data));
        g_list_free(children);
    }
    return found;
}

// The colour the window's text is drawn with: a notebook's own colour is
// not that of its tabs.
wxColour TextColourOf(wxWindow* window) {
    if (auto* notebook = dynamic_cast<wxNotebook*>(window); notebook != nullptr && !notebook->UseForegroundColour()) {
        GtkWidget* book = notebook->GetHandle();
        if (book != nullptr && GTK_IS_NOTEBOOK(book) && gtk_notebook_get_n_pages(GTK_NOTEBOOK(book)) > 0) {
            GtkNotebook* gtkBook = GTK_NOTEBOOK(book);
            wxColour const tab =
                LabelColour(gtk_notebook_get_tab_label(gtkBook, gtk_notebook_get_nth_page(gtkBook, 0)));
            if (tab.IsOk()) return tab;
        }
    }
    return window->GetForegroundColour();
}

void MatchText(wxWindow* window, wxColour const& background) {
    if (auto* link = dynamic_cast<wxHyperlinkCtrl*>(window)) return MatchLink(link, background);
    wxColour const text = TextColourOf(window);
    if (ContrastRatio(text, background) >= TextContrast) return;
    // The program's own colour keeps its hue; the theme's gives way to black
    // or white.
    wxColour const readable =
        window->UseForegroundColour() ? ShadeToRead(text, background) : ReadableOn(background, text);
    // A colour kept but not applied (a notebook's) is applied afresh.
    if (!window->SetForegroundColour(readable)) {
        window->SetForegroundColour(wxNullColour);
        window->SetForegroundColour(readable);
    }
}

void MatchChildren(wxWindow* window, wxColour const& background) {
    for (wxWindow* child : window->GetChildren()) {
        // A window with a background of its own is matched where it gets it.
        if (child->IsTopLevel() || child->UseBgCol()) continue;
        if (IsText(child)) MatchText(child, background);
        if (IsPlainContainer(child)) MatchChildren(child, background);
    }
}

// How much a picture's visible pixels stand out of the colour, at most.
double Standing(wxImage const& image, wxColour const& colour) {
    double const back = Luminance(colour.Red(), colour.Green(), colour.Blue());
    double best = 1.0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (image.HasAlpha() && image.GetAlpha(x, y) < 128) continue;
            double const pixel = Luminance(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
            best = std::max(best, Ratio(pixel, back));
        }
    return best;
}

// How much of the pixel a rounded rectangle over the whole picture covers.
double PlateCover(int x, int y, int width, int height) {
    double const radius = 3.0;
    double const px = x + 0.5, py = y + 0.5;
    double const cx = std::clamp(px, radius, width - radius);
    double const cy = std::clamp(py, radius, height - radius);
    double const distance = std::hypot(px - cx, py - cy);
    return std::clamp(radius + 0.5 - distance, 0.0, 1.0);
}

} // namespace

double ContrastRatio(wxColour const& one, wxColour const& other) {
    if (!one.IsOk() || !other.IsOk()) return 1.0;
    return Ratio(Luminance(one.Red(), one.Green(), one.Blue()), Luminance(other.Red(), other.Green(), other.Blue()));
}

wxColour ReadableOn(wxColour const& background, wxColour const& preferred, double least) {
    if (!background.IsOk()) return preferred;
    if (preferred.IsOk() && ContrastRatio(preferred, background) >= least) return preferred;
    return ContrastRatio(*wxBLACK, background) >= ContrastRatio(*wxWHITE, background) ? *wxBLACK : *wxWHITE;
}

wxColour ShadeToRead(wxColour const& colour, wxColour const& against) {
    if (!colour.IsOk() || !against.IsOk() || ContrastRatio(colour, against) >= TextContrast) return colour;
    wxColour const end = ReadableOn(against, wxColour());
    int const steps = 20;
    for (int step = 1; step < steps; ++step) {
        auto mix = [&](unsigned char from, unsigned char to) {
            return static_cast<unsigned char>(std::lround(from + (to - from) * step / double(steps)));
        };
        wxColour const shade(mix(colour.Red(), end.Red()), mix(colour.Green(), end.Green()),
                             mix(colour.Blue(), end.Blue()));
        if (ContrastRatio(shade, against) >= TextContrast) return shade;
    }
    return end;
}

void MatchTextToBackground(wxWindow* window) {
    if (window == nullptr) return;
    wxColour const background = window->GetBackgroundColour();
    if (!background.IsOk()) return;
    // A notebook's colours reach the texts of its tabs.
    if (IsText(window) || dynamic_cast<wxNotebook*>(window) != nullptr) MatchText(window, background);
    MatchChildren(window, background);
}

void SetBackgroundWithText(wxWindow* window, wxColour const& colour) {
    if (window == nullptr) return;
    window->SetBackgroundColour(colour);
    MatchTextToBackground(window);
}

void MatchBackgroundToText(wxWindow* window, wxColour const& text) {
    if (window == nullptr || !text.IsOk()) return;
    wxColour const background = window->GetBackgroundColour();
    if (ContrastRatio(text, background) < TextContrast) window->SetBackgroundColour(ReadableOn(text, background));
}

wxBitmap PictureOn(wxBitmap const& picture, wxColour const& background) {
    if (!picture.IsOk() || !background.IsOk()) return picture;
    wxImage image = picture.ConvertToImage();
    if (!image.IsOk()) return picture;
    if (image.HasMask()) image.InitAlpha();
    // The shipped pictures are drawn for light bars: there they stay as drawn.
    if (Luminance(background.Red(), background.Green(), background.Blue()) >= MidGrey ||
        Standing(image, background) >= PictureContrast)
        return picture;
    int const width = image.GetWidth(), height = image.GetHeight();
    wxImage shown(width, height);
    shown.InitAlpha();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The picture over the plate.
            double const over = image.HasAlpha() ? image.GetAlpha(x, y) / 255.0 : 1.0;
            double const under = PlateCover(x, y, width, height) * (1.0 - over);
            double const alpha = over + under;
            auto mix = [&](unsigned char mine, unsigned char plate) {
                if (alpha <= 0.0) return static_cast<unsigned char>(0);
                return static_cast<unsigned char>(std::lround((mine * over + plate * under) / alpha));
            };
            shown.SetRGB(x, y, mix(image.GetRed(x, y), Plate.Red()), mix(image.GetGreen(x, y), Plate.Green()),
                         mix(image.GetBlue(x, y), Plate.Blue()));
            shown.SetAlpha(x, y, static_cast<unsigned char>(std::lround(alpha * 255.0)));
        }
    return wxBitmap(shown);
}

wxBitmap ToolPicture(wxBitmap const& picture) {
    return PictureOn(picture, wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
}

wxBitmap MenuPicture(wxBitmap const& picture) {
    return PictureOn(picture, wxSystemSettings::GetColour(wxSYS_COLOUR_MENU));
}

} // namespace wxutil
