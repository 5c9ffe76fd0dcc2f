// Colours that read whatever the theme: the contrast of two colours, the
// text colour that goes with a background the program chose (and the
// background that goes with its text colour), the texts of a window given a
// background, and tool pictures on a dark bar. The tests run under GTK's
// light theme; a dark background of the program's own stands in for the
// dark theme's light texts on a white page.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <string>
#include <utility>

#include "wxutil/ThemeColours.h"

namespace {

std::string Text(wxColour const& colour) {
    return colour.GetAsString(wxC2S_HTML_SYNTAX).utf8_string();
}

wxColour const White(255, 255, 255);
wxColour const Black(0, 0, 0);
wxColour const DarkPage(32, 32, 32);

} // namespace

TEST(ThemeColours, ContrastRatiosAsTheEyeSeesThem) {
    struct SCase {
        wxColour one, other;
        double ratio;
    };
    SCase const cases[] = {
        {Black, White, 21.0},
        {White, Black, 21.0},
        {White, White, 1.0},
        {wxColour(119, 119, 119), White, 4.48},
        {wxColour(238, 238, 236), White, 1.16},
        {wxColour(53, 53, 53), wxColour(238, 238, 236), 10.56},
        {wxColour(255, 0, 0), White, 4.0},
        {wxColour(), White, 1.0},
    };
    for (SCase const& c : cases)
        EXPECT_NEAR(wxutil::ContrastRatio(c.one, c.other), c.ratio, 0.01 * c.ratio + 0.01)
            << Text(c.one) << " on " << Text(c.other);
}

TEST(ThemeColours, AReadableColourStaysElseBlackOrWhite) {
    struct SCase {
        wxColour background, preferred, expected;
    };
    SCase const cases[] = {
        {White, wxColour(46, 52, 54), wxColour(46, 52, 54)},   // the light theme's text
        {White, wxColour(238, 238, 236), Black},               // the dark theme's text on a white page
        {wxColour(53, 53, 53), wxColour(238, 238, 236), wxColour(238, 238, 236)},
        {wxColour(45, 45, 45), Black, White},                  // a document's black on a dark field
        {wxColour(231, 235, 241), wxColour(180, 187, 200), Black},
        {wxColour(53, 53, 53), wxColour(), White},             // none preferred
    };
    for (SCase const& c : cases) {
        wxColour const got = wxutil::ReadableOn(c.background, c.preferred);
        EXPECT_EQ(got, c.expected) << Text(c.preferred) << " on " << Text(c.background) << " gave " << Text(got);
        EXPECT_GE(wxutil::ContrastRatio(got, c.background), wxutil::TextContrast);
    }
}

TEST(ThemeColours, ShadesKeepTheirHueAndReach4_5) {
    struct SCase {
        wxColour colour, against;
        bool unchanged;
    };
    SCase const cases[] = {
        {wxColour(53, 132, 228), wxColour(53, 53, 53), false},  // the dark theme's link on its dialog
        {wxColour(53, 132, 228), White, false},                 // and on a white page
        {wxColour(27, 106, 203), White, true},                  // the light theme's link
        {wxColour(128, 128, 128), White, false},                // a greyed entry
        {wxColour(21, 83, 158), Black, false},                  // a dark selection behind black text
    };
    for (SCase const& c : cases) {
        wxColour const got = wxutil::ShadeToRead(c.colour, c.against);
        EXPECT_GE(wxutil::ContrastRatio(got, c.against), wxutil::TextContrast) << Text(c.colour);
        if (c.unchanged) {
            EXPECT_EQ(got, c.colour);
            continue;
        }
        EXPECT_NE(got, c.colour);
        // Moved no further than it must: one step back it did not read.
        EXPECT_LT(wxutil::ContrastRatio(got, c.against), 6.0) << Text(got);
        // The hue stays: the channels keep their order.
        EXPECT_EQ(got.Red() <= got.Green(), c.colour.Red() <= c.colour.Green()) << Text(got);
        EXPECT_EQ(got.Green() <= got.Blue(), c.colour.Green() <= c.colour.Blue()) << Text(got);
    }
}

// A window with texts of every kind on a panel given a background.
struct SPage {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "colours");
    wxPanel* page = new wxPanel(frame);
    wxStaticText* label = new wxStaticText(page, wxID_ANY, "Title:");
    wxCheckBox* check = new wxCheckBox(page, wxID_ANY, "Print cut marks");
    wxRadioButton* radio = new wxRadioButton(page, wxID_ANY, "Music");
    wxStaticBox* box = new wxStaticBox(page, wxID_ANY, "Content");
    wxStaticText* inBox = new wxStaticText(box, wxID_ANY, "in the box");
    wxPanel* inner = new wxPanel(page);
    wxStaticText* innerLabel = new wxStaticText(inner, wxID_ANY, "Subtitle:");
    wxStaticText* red = new wxStaticText(page, wxID_ANY, "warning");
    wxTextCtrl* field = new wxTextCtrl(page, wxID_ANY, "a field");
    wxPanel* own = new wxPanel(page);
    wxStaticText* ownLabel = new wxStaticText(own, wxID_ANY, "on its own background");
    wxNotebook* book = new wxNotebook(frame, wxID_ANY);

    SPage() {
        red->SetForegroundColour(wxColour(255, 0, 0));
        own->SetBackgroundColour(White);
        book->AddPage(new wxPanel(book), "Themes");
    }
    ~SPage() { frame->Destroy(); }
};

TEST(ThemeColours, TextsOnAGivenBackgroundReadOnIt) {
    SPage p;
    wxutil::SetBackgroundWithText(p.page, DarkPage);
    EXPECT_EQ(p.page->GetBackgroundColour(), DarkPage);
    EXPECT_TRUE(p.label->UseForegroundColour());
    for (wxWindow* text : {static_cast<wxWindow*>(p.label), static_cast<wxWindow*>(p.check),
                           static_cast<wxWindow*>(p.radio), static_cast<wxWindow*>(p.box),
                           static_cast<wxWindow*>(p.inBox), static_cast<wxWindow*>(p.innerLabel),
                           static_cast<wxWindow*>(p.red)}) {
        EXPECT_GE(wxutil::ContrastRatio(text->GetForegroundColour(), DarkPage), wxutil::TextContrast)
            << text->GetLabel().utf8_string() << ": " << Text(text->GetForegroundColour());
    }
    // A field draws its own background; a panel with its own keeps its texts.
    EXPECT_FALSE(p.field->UseForegroundColour());
    EXPECT_FALSE(p.ownLabel->UseForegroundColour());
    EXPECT_GE(wxutil::ContrastRatio(p.ownLabel->GetForegroundColour(), White), wxutil::TextContrast);
}

TEST(ThemeColours, TextsThatReadKeepTheThemesColour) {
    SPage p;
    wxColour const theme = p.label->GetForegroundColour();
    ASSERT_GE(wxutil::ContrastRatio(theme, White), wxutil::TextContrast) << "the tests run under a light theme";
    wxutil::SetBackgroundWithText(p.page, White);
    for (wxWindow* text : {static_cast<wxWindow*>(p.label), static_cast<wxWindow*>(p.check),
                           static_cast<wxWindow*>(p.radio), static_cast<wxWindow*>(p.innerLabel)})
        EXPECT_FALSE(text->UseForegroundColour()) << text->GetLabel().utf8_string();
    // The program's own red reads 4:1 on white: it becomes a darker red.
    wxColour const red = p.red->GetForegroundColour();
    EXPECT_GE(wxutil::ContrastRatio(red, White), wxutil::TextContrast) << Text(red);
    EXPECT_TRUE(red.Red() > 100 && red.Green() == 0 && red.Blue() == 0) << Text(red);
    EXPECT_EQ(p.label->GetForegroundColour(), theme);
}

TEST(ThemeColours, ANotebooksTabsFollowItsBackground) {
    SPage p;
    wxutil::SetBackgroundWithText(p.book, DarkPage);
    EXPECT_TRUE(p.book->UseForegroundColour());
    EXPECT_GE(wxutil::ContrastRatio(p.book->GetForegroundColour(), DarkPage), wxutil::TextContrast);
    // On a light one the theme's tabs stay.
    SPage light;
    wxutil::SetBackgroundWithText(light.book, White);
    EXPECT_FALSE(light.book->UseForegroundColour());
}

TEST(ThemeColours, ABackgroundFollowsTheTextColourOnlyWhereItMust) {
    SPage p;
    wxutil::MatchBackgroundToText(p.field, Black);
    EXPECT_FALSE(p.field->UseBgCol()) << "the light theme's field takes black text";
    p.field->SetBackgroundColour(wxColour(45, 45, 45));
    wxutil::MatchBackgroundToText(p.field, Black);
    EXPECT_EQ(p.field->GetBackgroundColour(), White);
    wxutil::MatchBackgroundToText(nullptr, Black);
}

namespace {

// A 16 x 16 picture: a square of the colour in the middle, clear around it.
wxBitmap Picture(wxColour const& colour) {
    wxImage image(16, 16);
    image.InitAlpha();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            image.SetRGB(x, y, colour.Red(), colour.Green(), colour.Blue());
            image.SetAlpha(x, y, x >= 4 && x < 12 && y >= 4 && y < 12 ? 255 : 0);
        }
    return wxBitmap(image);
}

} // namespace

TEST(ThemeColours, PicturesThatVanishOnADarkBarGetALightPlate) {
    wxColour const bar(53, 53, 53);
    wxBitmap const dark = Picture(wxColour(60, 60, 60));
    wxImage const shown = wxutil::PictureOn(dark, bar).ConvertToImage();
    ASSERT_TRUE(shown.IsOk() && shown.HasAlpha());
    EXPECT_EQ(shown.GetWidth(), 16);
    // The picture itself is unchanged; around it the plate, opaque and
    // light, with rounded corners.
    EXPECT_EQ(wxColour(shown.GetRed(8, 8), shown.GetGreen(8, 8), shown.GetBlue(8, 8)), wxColour(60, 60, 60));
    EXPECT_EQ(shown.GetAlpha(8, 8), 255);
    EXPECT_EQ(shown.GetAlpha(1, 8), 255);
    wxColour const plate(shown.GetRed(1, 8), shown.GetGreen(1, 8), shown.GetBlue(1, 8));
    EXPECT_GE(wxutil::ContrastRatio(plate, bar), wxutil::PictureContrast) << Text(plate);
    EXPECT_GE(wxutil::ContrastRatio(plate, wxColour(60, 60, 60)), wxutil::PictureContrast) << Text(plate);
    EXPECT_LT(shown.GetAlpha(0, 0), 128);

    // What shows already stays as it is; so does everything on a light bar,
    // for which the pictures are drawn.
    for (auto const& [picture, background] :
         {std::pair(Picture(wxColour(240, 200, 40)), bar), std::pair(dark, wxColour(246, 245, 244)),
          std::pair(Picture(wxColour(250, 250, 250)), wxColour(246, 245, 244))})
        EXPECT_TRUE(wxutil::PictureOn(picture, background).IsSameAs(picture)) << Text(background);
    EXPECT_FALSE(wxutil::PictureOn(wxNullBitmap, bar).IsOk());
}
