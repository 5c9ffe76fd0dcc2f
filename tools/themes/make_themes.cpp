// Writes the themes that ship in the program's "themes" folder with the
// program's own theme writer: every theme designs all ten items a theme
// holds (the folded ones too), with the project's title, subtitle and track
// list as fields, and carries a thumbnail of its jewel-case front.
//
//     make_themes [output folder]
//
// Needs a display (run it under xvfb-run). The output is committed; run this
// again after a change here.
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/richtext/richtextbuffer.h>

#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicElement.h"
#include "graphics/elements/GraphicShape.h"
#include "graphics/elements/GraphicText.h"
#include "graphics/elements/Tags.h"
#include "graphics/render/SkinManager.h"
#include "slv/ContentIds.h"
#include "slv/GraphicTableContent.h"
#include "slv/SkinManager.h"
#include "slv/document/GraphicElementFactory.h"
#include "slv/format/SheetItemFormat.h"
#include "slv/theme/Template.h"
#include "slv/theme/Theme.h"
#include "wxutil/WXString.h"
#include "zuvo/core/Exception.h"
#include "zuvo/values/StringLocalizer.h"

namespace {

using graphics::SPoint;
using graphics::SRect;
using graphics::SSize;

// ---------------------------------------------------------------- looks

struct SLook {
    // Serves as the file name in Write and as the title on the thumbnail.
    char const* name;
    wxColour backStart, backEnd;  // the background, left to right
    wxColour accent, accentSoft;  // shapes and rules
    wxColour title, text;         // titles; subtitles and track lists
    char const* face;             // the font of the titles
    // The picture of the front: shapes in the panel, behind the texts.
    std::function<void(graphics::CGraphicDocument*, SRect const&, SLook const&, wxString const&)> motif;
};

// ---------------------------------------------------------------- elements

wxColour Mix(wxColour const& a, wxColour const& b, double t) {
    // Adding 0.5 rounds to the nearest whole value: 14 and 46 at t = 0.5 give 30. The difference
    // is an int, so falling channels work as well; t must stay within 0 to 1 to keep the result in
    // a byte's range.
    auto part = [t](unsigned char x, unsigned char y) { return static_cast<unsigned char>(x + (y - x) * t + 0.5); };
    return wxColour(part(a.Red(), b.Red()), part(a.Green(), b.Green()), part(a.Blue(), b.Blue()));
}

// The background's colour at x: its gradient runs left to right over the box.
wxColour BackAt(SLook const& look, SRect const& box, double x) {
    // A box without width takes the start colour rather than dividing by zero. With x = 25 in a
    // box from 0 to 100, t is 0.25.
    return Mix(look.backStart, look.backEnd, box.width > 0 ? (x - box.x) / box.width : 0);
}

// An empty tag leaves the element untagged, as on discs and unfolded pages, which have just one
// area.
void Tag(graphics::CGraphicElement* element, wxString const& tag) {
    if (!tag.empty()) element->SetTag(tag);
}

// Every shape of the themes is made here, without an outline. Later elements cover earlier ones,
// so the order of calls is the order of layers.
zuvo::P<graphics::CGraphicShape> Shape(graphics::CGraphicDocument* page, SRect const& box,
                                       graphics::CGraphicShape::ShapeType type, wxColour const& colour,
                                       wxString const& tag, wxColour const& gradientEnd = wxNullColour) {
    zuvo::P<graphics::CGraphicShape> shape = zuvo::newObj<graphics::CGraphicShape>(
        SPoint(box.x, box.y), SSize(box.width, box.height), *wxTRANSPARENT_PEN, wxBrush(colour));
    shape->SetShape(type);
    // Half the shorter side turns the short ends into full half circles.
    if (type == graphics::CGraphicShape::ShapeTypeRoundedRectangle)
        shape->SetCornerRadius(std::min(box.width, box.height) / 2);
    // The default wxNullColour is not Ok, so a call without an end colour keeps the plain brush.
    if (gradientEnd.IsOk())
        shape->SetGradient(graphics::SGradient(colour, gradientEnd, graphics::GradientTypeLinear));
    Tag(shape.get(), tag);
    page->Add(shape.get());
    return shape;
}

void Rect(graphics::CGraphicDocument* page, SRect const& box, wxColour const& colour, wxString const& tag) {
    Shape(page, box, graphics::CGraphicShape::ShapeTypeRectangle, colour, tag);
}

void Circle(graphics::CGraphicDocument* page, SPoint centre, double diameter, wxColour const& colour,
            wxString const& tag) {
    Shape(page, SRect(centre.x - diameter / 2, centre.y - diameter / 2, diameter, diameter),
          graphics::CGraphicShape::ShapeTypeEllipse, colour, tag);
}

// A circle of the background's own gradient over the box: it cuts a shape
// drawn before it, so that rings and crescents show the background through.
void Cut(graphics::CGraphicDocument* page, SPoint centre, double diameter, SLook const& look, SRect const& box,
         wxString const& tag) {
    // The gradient runs between the background's colours at the circle's left and right edge,
    // which makes it match the background at each x. In a box from 0 to 100, a circle of 20 round
    // x = 50 runs from t = 0.4 to 0.6.
    Shape(page, SRect(centre.x - diameter / 2, centre.y - diameter / 2, diameter, diameter),
          graphics::CGraphicShape::ShapeTypeEllipse, BackAt(look, box, centre.x - diameter / 2), tag,
          BackAt(look, box, centre.x + diameter / 2));
}

// A rich text of one style.
std::unique_ptr<wxRichTextBuffer> Styled(wxString const& text, double points, wxColour const& colour, bool bold,
                                         wxTextAttrAlignment alignment, wxString const& face) {
    std::unique_ptr<wxRichTextBuffer> buffer(graphics::CSkinManager::getGlobalInstance()->CreateRichTextBuffer(nullptr));
    // Keeps the insertion out of the undo history.
    buffer->BeginSuppressUndo();
    buffer->InsertTextWithUndo(0, text, nullptr, 0);
    buffer->EndSuppressUndo();
    wxRichTextAttr style;
    // Font sizes are whole points here: 8.5 becomes 9.
    style.SetFontSize(static_cast<int>(points + 0.5));
    style.SetTextColour(colour);
    style.SetFontWeight(bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    style.SetAlignment(alignment);
    if (!face.empty()) style.SetFontFaceName(face);
    // The style is laid over a range of existing text, so it must follow the insertion.
    buffer->SetStyle(wxRichTextRange(0, buffer->GetOwnRange().GetEnd()), style, 0);
    buffer->Invalidate(wxRICHTEXT_ALL);
    return buffer;
}

// A text field of the project's content, showing the sample text of its id.
zuvo::P<graphics::CGraphicText> Field(graphics::CGraphicDocument* page, wchar_t const* contentId, SRect const& box,
                                      double points, wxColour const& colour, bool bold, wxString const& face,
                                      wxString const& tag, double rotation = 0,
                                      wxTextAttrAlignment alignment = wxTEXT_ALIGNMENT_CENTRE) {
    zuvo::P<graphics::CGraphicText> text = zuvo::newObj<graphics::CGraphicText>();
    // Thumbnail later finds the title by this id.
    text->SetContentId(contentId);
    std::unique_ptr<wxRichTextBuffer> buffer =
        Styled(slv::ContentIdToThemeValue(contentId), points, colour, bold, alignment, face);
    text->SetRichTextBuffer(*buffer);
    text->SetSize(SSize(box.width, box.height));
    // The box gives the size before rotation; a turned field keeps its centre, which is why Spine
    // passes a box lying across the spine.
    text->SetCenter(box.GetCenter());
    if (rotation != 0) text->SetRotation(rotation);
    Tag(text.get(), tag);
    page->Add(text.get());
    return text;
}

// The track list: number, title and play time of an audio disc as designed;
// the file name and size of a data disc take the same room when the content
// shows them in place of the others. Only the performer stays hidden.
void TrackList(graphics::CGraphicDocument* page, SRect const& box, double points, SLook const& look,
               wxString const& tag) {
    zuvo::P<slv::CGraphicTableContent> table = zuvo::newObj<slv::CGraphicTableContent>();
    for (int col = 0; col < table->GetColCount(); ++col) {
        zuvo::P<graphics::CGraphicTable::CCol> column = table->GetCol(col);
        wxString const id = column->GetContentId();
        // The columns share the width in these parts among those shown.
        double share = 0;
        // The shares of the three shown columns add up to 1: a width of 100 gives 10, 70 and 20.
        // An id not named here keeps 0 and is hidden by the theme.
        if (id == slv::ContentItemIndex) share = 0.1;
        if (id == slv::ContentItemTitle) share = 0.7;
        if (id == slv::ContentItemDuration) share = 0.2;
        if (id == slv::ContentItemDisplayFileName) share = 0.7;
        if (id == slv::ContentItemSize) share = 0.25;
        bool const shown = id == slv::ContentItemIndex || id == slv::ContentItemTitle || id == slv::ContentItemDuration;
        // File name and size have a share, so they are merely invisible for now and can be shown
        // later; a zero share hides a column by the theme.
        column->SetHiddenByTheme(share == 0);
        column->SetVisible(shown);
        column->SetWidth(box.width * share);
        bool const right = id == slv::ContentItemDuration || id == slv::ContentItemSize;
        for (int row = 0; row < table->GetRowCount(); ++row) {
            zuvo::P<graphics::CGraphicTable::CCell> cell = table->GetCell(col, row);
            wxTextAttrAlignment const alignment = right ? wxTEXT_ALIGNMENT_RIGHT : wxTEXT_ALIGNMENT_LEFT;
            // Row 0 is the heading, bold and in the accent colour. The cell's own text is kept and
            // just styled anew.
            std::unique_ptr<wxRichTextBuffer> buffer =
                Styled(cell->GetRawText(), points, row == 0 ? look.accent : look.text, row == 0, alignment, wxString());
            cell->SetRichTextBuffer(*buffer);
        }
    }
    table->SetSize(SSize(box.width, box.height));
    table->SetPosition(SPoint(box.x, box.y));
    Tag(table.get(), tag);
    page->Add(table.get());
}

// ---------------------------------------------------------------- panels

// The background of an area: the look's gradient.
void Background(graphics::CGraphicDocument* page, SRect const& box, SLook const& look, wxString const& tag) {
    Shape(page, box, graphics::CGraphicShape::ShapeTypeRectangle, look.backStart, tag, look.backEnd);
}

// A front: background, picture, title and subtitle.
void Front(graphics::CGraphicDocument* page, SRect const& box, SLook const& look, wxString const& tag) {
    Background(page, box, look, tag);
    // The picture goes between background and texts; moved below the Field calls it would cover
    // them.
    look.motif(page, box, look, tag);
    // Font sizes follow the shorter side: 121 gives a title of 22 points, 60.5 one of 11.
    double const scale = std::min(box.width, box.height) / 121.0;
    Field(page, slv::ContentTitle, SRect(box.x + box.width * 0.08, box.y + box.height * 0.1, box.width * 0.84,
                                         box.height * 0.24),
          22 * scale, look.title, true, look.face, tag);
    Field(page, slv::ContentSubtitle, SRect(box.x + box.width * 0.12, box.y + box.height * 0.35, box.width * 0.76,
                                            box.height * 0.12),
          11 * scale, look.text, false, look.face, tag);
}

// A back: background, a rule, the title small and the track list.
void Back(graphics::CGraphicDocument* page, SRect const& box, SLook const& look, wxString const& tag) {
    Background(page, box, look, tag);
    // With a shorter side of 118 the margin is 10.62: the title starts 8.5 below the top, the rule
    // at 21.5 and the track list at 25.5.
    double const margin = std::min(box.width, box.height) * 0.09;
    double const scale = std::min(box.width, box.height) / 118.0;
    Field(page, slv::ContentTitle, SRect(box.x + margin, box.y + margin * 0.8, box.width - 2 * margin, 12 * scale),
          13 * scale, look.title, true, look.face, tag, 0, wxTEXT_ALIGNMENT_LEFT);
    Rect(page, SRect(box.x + margin, box.y + margin * 0.8 + 13 * scale, box.width * 0.3, 0.8 * scale), look.accent,
         tag);
    // The height leaves the same 0.8 margins below the list as above the title. The text never
    // drops below 7 points: a scale of 0.5 would give 4.25.
    TrackList(page,
              SRect(box.x + margin, box.y + margin * 0.8 + 17 * scale, box.width - 2 * margin,
                    box.height - margin * 1.6 - 17 * scale),
              std::max(7.0, 8.5 * scale), look, tag);
}

// A spine: background and the title running along it, bottom to top.
void Spine(graphics::CGraphicDocument* page, SRect const& box, SLook const& look, wxString const& tag) {
    // A back to the left ends its gradient in backEnd, so the two meet without a step in colour.
    Shape(page, box, graphics::CGraphicShape::ShapeTypeRectangle, look.backEnd, tag);
    // Sized by the spine's width up to 14 points: a width of 7 gives about 11.9, a width of 10
    // would give 17 and is cut.
    double const points = std::min(14.0, box.width / 0.3528 * 0.6);
    SPoint const centre = box.GetCenter();
    double const length = box.height * 0.9;
    // A spine 6 wide and 120 high gets a text box 108 long and 6 high round the same centre, which
    // the turn of 270 degrees sets upright.
    Field(page, slv::ContentTitle, SRect(centre.x - length / 2, centre.y - box.width / 2, length, box.width), points,
          look.title, true, look.face, tag, 270);
}

// The disc: a round background, the picture round the hole, the title above
// it and the subtitle below.
void Disc(graphics::CGraphicDocument* page, slv::CSheetItemFormat* format, SLook const& look) {
    double const w = format->GetWidth();
    SPoint const centre(w / 2, format->GetHeight() / 2);
    Shape(page, SRect(0, 0, w, format->GetHeight()), graphics::CGraphicShape::ShapeTypeEllipse, look.backStart,
          wxString(), look.backEnd);
    double const hole = format->GetInnerDiameter();
    // The accentSoft circle and the cut after it leave a thin ring 0.005 w wide, 0.6 on a disc of
    // 120.
    Circle(page, centre, w * 0.94, look.accentSoft, wxString());
    // The whole page is the box, so that the cuts follow the same gradient as the ellipse
    // underneath.
    SRect const disc(0, 0, w, format->GetHeight());
    Cut(page, centre, w * 0.93, look, disc, wxString());
    // Drawn after the large cut, which would cover it. The cut that follows leaves a ring 2 wide,
    // starting 4 outside the hole.
    Circle(page, centre, hole + 12, look.accent, wxString());
    Cut(page, centre, hole + 8, look, disc, wxString());
    // Heights are taken from w as well, which counts on a format as high as it is wide.
    Field(page, slv::ContentTitle, SRect(w * 0.18, w * 0.12, w * 0.64, w * 0.2), 16, look.title, true, look.face,
          wxString());
    Field(page, slv::ContentSubtitle, SRect(w * 0.2, w * 0.77, w * 0.6, w * 0.1), 9, look.text, false, look.face,
          wxString());
}

// ---------------------------------------------------------------- items

void DesignItem(slv::CThemeItem* item, SLook const& look) {
    zuvo::P<slv::CSheetItemFormat> format = item->GetFormat();
    zuvo::P<graphics::CGraphicDocument> page = item->GetGraphicDocument();
    double const w = format->GetWidth();
    double const h = format->GetHeight();
    // What the fold width measures depends on the type: the spine of a DVD or Blu-ray case, each
    // side flap of a jewel-case back, or the back page of a folded booklet.
    double const f = format->GetWidthFold();
    switch (format->GetType()) {
    case slv::ItemTypeDVDCase:
    case slv::ItemTypeBluRayCase: {
        // The spine sits in the middle: w = 273 and f = 14 give 129.5 and 143.5, and two panels of
        // 129.5.
        double const s1 = w / 2 - f / 2;
        double const s2 = w / 2 + f / 2;
        Back(page.get(), SRect(0, 0, s1, h), look, graphics::sTag_Back);
        Spine(page.get(), SRect(s1, 0, f, h), look, graphics::sTag_Spine);
        Front(page.get(), SRect(s2, 0, w - s2, h), look, graphics::sTag_Front);
        break;
    }
    case slv::ItemTypeJewelCaseBack:
        Spine(page.get(), SRect(0, 0, f, h), look, graphics::sTag_FoldLeft);
        Back(page.get(), SRect(f, 0, w - 2 * f, h), look, graphics::sTag_Body);
        Spine(page.get(), SRect(w - f, 0, f, h), look, graphics::sTag_FoldRight);
        break;
    case slv::ItemTypeDisc:
        Disc(page.get(), format.get(), look);
        break;
    default:
        // Booklet, slim case and jewel-case front: one page, or the back and
        // the front of a folded one.
        if (format->GetFolded()) {
            // The back lies left of the fold: with w = 240 and f = 120 each page is 120 wide.
            Back(page.get(), SRect(0, 0, f, h), look, graphics::sTag_Back);
            Front(page.get(), SRect(f, 0, w - f, h), look, graphics::sTag_Front);
        } else {
            Front(page.get(), SRect(0, 0, w, h), look, wxString());
        }
        break;
    }
}

// The theme's thumbnail: its jewel-case front with the theme's name as the
// title, as the template list shows an item.
wxBitmap Thumbnail(slv::CTheme* theme, SLook const& look) {
    // A fresh template lends the item whose picture is taken; the theme's name is put on that
    // item's page rather than on the theme's own.
    zuvo::P<slv::CTemplate> sample = zuvo::newObj<slv::CTemplate>();
    for (int i = 0; i < sample->GetItemCount(); ++i) {
        zuvo::P<slv::CTemplateItem> item = sample->GetItem(i);
        if (item->GetFormat()->GetType() != slv::ItemTypeJewelCaseFront || item->GetFolded()) continue;
        zuvo::P<slv::CThemeItem> source = theme->FindThemeItemFormat(item->GetFormat().get());
        zuvo::P<graphics::CGraphicDocument> page = item->GetGraphicDocument();
        page->CloneFrom(source->GetGraphicDocument().get());
        for (int e = 0; e < page->GetItemCount(); ++e) {
            zuvo::P<graphics::CGraphicElement> element = page->GetItem(e);
            if (element->GetContentId() != slv::ContentTitle) continue;
            auto* text = zuvo::tryCast<graphics::CGraphicText>(static_cast<zuvo::IBase*>(element.get()));
            if (text == nullptr) continue;
            std::unique_ptr<wxRichTextBuffer> name =
                Styled(look.name, 24, look.title, true, wxTEXT_ALIGNMENT_CENTRE, look.face);
            text->SetRichTextBuffer(*name);
        }
        // Comes after the texts are changed, or the picture would still show the sample title.
        sample->UpdateItemThumbNails();
        if (item->GetThumbnail() != nullptr) return *item->GetThumbnail();
    }
    // Reached when no unfolded jewel-case front yields a picture; Write then saves the theme
    // without a thumbnail.
    return wxNullBitmap;
}

void Write(SLook const& look, wxString const& folder) {
    zuvo::P<slv::CTheme> theme = zuvo::newObj<slv::CTheme>();
    // Items first, then the thumbnail, which is taken from the finished front, then the file, so
    // that it holds both.
    for (int i = 0; i < theme->GetItemCount(); ++i) DesignItem(theme->GetItem(i).get(), look);
    wxBitmap const thumbnail = Thumbnail(theme.get(), look);
    if (thumbnail.IsOk()) theme->SetThumbnail(thumbnail);
    wxFileName const file(folder, wxString(look.name) + ".slvtheme");
    theme->SaveToFile(file);
    std::printf("%s\n", static_cast<char const*>(file.GetFullPath().utf8_str()));
}

// ---------------------------------------------------------------- the themes

// A moon over a row of hills, with a few stars.
void NightMotif(graphics::CGraphicDocument* page, SRect const& box, SLook const& look, wxString const& tag) {
    // One hundredth of the shorter side. Positions are fractions of the box, but the moon and
    // stars are sized in u, so they do not grow when only the longer side does.
    double const u = std::min(box.width, box.height) / 100.0;
    SPoint const moon(box.x + box.width * 0.74, box.y + box.height * 0.62);
    Circle(page, moon, 22 * u, look.accent, tag);
    // The cut has a radius of 9.5 u against the moon's 11 u and sits up and to the right, so the
    // crescent stays at the lower left, about 8 u thick at the moon's middle.
    Cut(page, SPoint(moon.x + 6 * u, moon.y - 3 * u), 19 * u, look, box, tag);
    // Each row holds x and y as fractions of the box and the diameter in u.
    double const stars[][3] = {{0.14, 0.58, 1.6}, {0.3, 0.7, 1.1}, {0.45, 0.55, 1.3}, {0.22, 0.8, 0.9},
                               {0.55, 0.78, 1.0}, {0.9, 0.5, 1.2}, {0.62, 0.52, 0.8}};
    for (auto const& star : stars)
        Circle(page, SPoint(box.x + box.width * star[0], box.y + box.height * star[1]), star[2] * u, look.accentSoft,
               tag);
    Shape(page, SRect(box.x, box.y + box.height * 0.9, box.width, box.height * 0.1),
          graphics::CGraphicShape::ShapeTypeRectangle, Mix(look.backStart, wxColour(0, 0, 0), 0.5), tag);
    Rect(page, SRect(box.x + box.width * 0.35, box.y + box.height * 0.485, box.width * 0.3, 0.6 * u), look.accent, tag);
}

// A sun sinking behind bands of hills.
void SunsetMotif(graphics::CGraphicDocument* page, SRect const& box, SLook const& look, wxString const& tag) {
    double const u = std::min(box.width, box.height) / 100.0;
    Circle(page, SPoint(box.x + box.width * 0.5, box.y + box.height * 0.72), 34 * u, look.accentSoft, tag);
    wxColour const bands[] = {wxColour(190, 80, 120), wxColour(140, 56, 118), wxColour(92, 40, 104)};
    for (int i = 0; i < 3; ++i) {
        // Tops lie at 0.74, 0.825 and 0.91 of the height. Each band reaches down to the bottom, so
        // the next one covers its lower part, and the first hides the lower part of the sun.
        double const top = box.y + box.height * (0.74 + 0.085 * i);
        Shape(page, SRect(box.x, top, box.width, box.y + box.height - top),
              graphics::CGraphicShape::ShapeTypeRectangle, bands[i], tag);
    }
}

// Rounded strokes drifting like waves, and bubbles.
void OceanMotif(graphics::CGraphicDocument* page, SRect const& box, SLook const& look, wxString const& tag) {
    double const u = std::min(box.width, box.height) / 100.0;
    double const waves[][3] = {{0.08, 0.62, 0.5}, {0.3, 0.7, 0.62}, {0.12, 0.78, 0.4}, {0.5, 0.86, 0.42}};
    for (auto const& wave : waves)
        Shape(page, SRect(box.x + box.width * wave[0], box.y + box.height * wave[1], box.width * wave[2], 3.4 * u),
              graphics::CGraphicShape::ShapeTypeRoundedRectangle, look.accentSoft, tag);
    double const bubbles[][3] = {{0.8, 0.6, 7}, {0.86, 0.7, 4}, {0.76, 0.74, 2.6}};
    for (auto const& bubble : bubbles) {
        SPoint const centre(box.x + box.width * bubble[0], box.y + box.height * bubble[1]);
        Circle(page, centre, bubble[2] * u, look.accent, tag);
        // Leaves a ring: a bubble of 7 u is cut by 4.9 u, so its rim is 1.05 u wide.
        Cut(page, centre, bubble[2] * u * 0.7, look, box, tag);
    }
}

// A double frame round the page and a rule under the title.
void ClassicMotif(graphics::CGraphicDocument* page, SRect const& box, SLook const& look, wxString const& tag) {
    double const u = std::min(box.width, box.height) / 100.0;
    for (double inset : {4.0, 5.6}) {
        // The outer frame is the thicker one: it fills 4 to 4.7 u from the edge, the inner one 5.6
        // to 5.85 u. The comparison is exact because inset holds the same literal.
        double const t = inset == 4.0 ? 0.7 * u : 0.25 * u;
        SRect const r(box.x + inset * u, box.y + inset * u, box.width - 2 * inset * u, box.height - 2 * inset * u);
        // Shapes have no outline, so each frame is built from four filled strips.
        Rect(page, SRect(r.x, r.y, r.width, t), look.accent, tag);
        Rect(page, SRect(r.x, r.y + r.height - t, r.width, t), look.accent, tag);
        Rect(page, SRect(r.x, r.y, t, r.height), look.accent, tag);
        Rect(page, SRect(r.x + r.width - t, r.y, t, r.height), look.accent, tag);
    }
    Rect(page, SRect(box.x + box.width * 0.4, box.y + box.height * 0.49, box.width * 0.2, 0.5 * u), look.accentSoft,
         tag);
    Circle(page, SPoint(box.x + box.width * 0.5, box.y + box.height * 0.7), 16 * u, look.accentSoft, tag);
    Cut(page, SPoint(box.x + box.width * 0.5, box.y + box.height * 0.7), 14.6 * u, look, box, tag);
    // Added after the cut, which would hide it; the result is a ring 0.7 u wide with a dot in the
    // middle.
    Circle(page, SPoint(box.x + box.width * 0.5, box.y + box.height * 0.7), 4 * u, look.accentSoft, tag);
}

std::vector<SLook> Looks() {
    // Values go by position in SLook: name, backStart, backEnd, accent, accentSoft, title, text,
    // face, motif. Six colours follow one another, so two swapped ones still compile.
    return {
        {"Midnight", wxColour(14, 22, 54), wxColour(46, 34, 96), wxColour(238, 190, 80), wxColour(200, 190, 150),
         wxColour(255, 255, 255), wxColour(196, 204, 232), "DejaVu Sans", NightMotif},
        {"Sunset", wxColour(255, 190, 96), wxColour(238, 104, 112), wxColour(120, 40, 90), wxColour(255, 236, 168),
         wxColour(70, 24, 60), wxColour(96, 36, 76), "DejaVu Sans", SunsetMotif},
        {"Ocean", wxColour(18, 112, 150), wxColour(10, 50, 96), wxColour(150, 230, 240), wxColour(60, 170, 200),
         wxColour(255, 255, 255), wxColour(190, 236, 244), "DejaVu Sans", OceanMotif},
        {"Classic", wxColour(252, 248, 238), wxColour(240, 232, 214), wxColour(90, 60, 40), wxColour(170, 60, 50),
         wxColour(40, 30, 24), wxColour(80, 64, 52), "DejaVu Serif", ClassicMotif},
    };
}

zuvo::PT<zuvo::IStringLocalizer> CreateLocalizer() {
    return zuvo::newObj<zuvo::CStringLocalizer>();
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    zuvo::IStringLocalizer::setCreationFunction(&CreateLocalizer);
    zuvo::P<slv::CGraphicElementFactory> factory = zuvo::newObj<slv::CGraphicElementFactory>();
    graphics::CGraphicElement::SetFactory(factory.get());
    // wxEntryStart uses this instance, as the tool has no application macro; wxWidgets deletes it
    // at cleanup.
    wxApp::SetInstance(new wxApp());
    // The output folder is this tool's argument, not one for wxWidgets.
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv)) {
        std::fprintf(stderr, "make_themes: wxWidgets could not start (no display?)\n");
        return 1;
    }
    wxTheApp->CallOnInit();
    // Must follow the start of wxWidgets, since GTK sets the locale from the environment; numbers
    // formatted by the C library then keep a decimal point.
    std::setlocale(LC_NUMERIC, "C");
    wxInitAllImageHandlers();
    // The former target comes back to the caller, who owns it. Messages now go to stderr instead
    // of dialogs.
    delete wxLog::SetActiveTarget(new wxLogStderr());
    wxString const source = wxString::FromUTF8(ZIRI_SOURCE_DIR);
    // Skins come from the source tree, so the directory named at build time must still exist when
    // the tool runs.
    slv::SetAppSkinPath(wxFileName::DirName(source + "/data/skins/default"));
    graphics::CSkinManager::getGlobalInstance()->SetSkinPath(wxFileName::DirName(source + "/data/skins/graphics"));
    wxString const folder = argc > 1 ? wxString::FromUTF8(argv[1]) : source + "/data/themes";
    wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL);
    int status = 0;
    try {
        // The first failure ends the loop; themes written before it stay on disk and the exit
        // status becomes 1.
        for (SLook const& look : Looks()) Write(look, folder);
    } catch (zuvo::CException const& error) {
        std::fprintf(stderr, "make_themes: %s\n", static_cast<char const*>(wxutil::toWXString(error.getText()).utf8_str()));
        status = 1;
    } catch (std::exception const& error) {
        std::fprintf(stderr, "make_themes: %s\n", error.what());
        status = 1;
    } catch (...) {
        std::fprintf(stderr, "make_themes: a theme could not be written\n");
        status = 1;
    }
    // SetFactory was given a plain pointer, so it is cleared before the factory is released and
    // cannot be left pointing at a destroyed object.
    graphics::CGraphicElement::SetFactory(nullptr);
    factory = nullptr;
    wxTheApp->OnExit();
    wxEntryCleanup();
    return status;
}
