// The text side of the skin manager: rich-text styles and bitmaps of short
// texts with a halo.
#include <algorithm>
#include <memory>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/tokenzr.h>

#include "graphics/render/Bitmaps.h"
#include "graphics/render/EffectDC.h"
#include "graphics/render/SkinManager.h"
#include "graphics/render/TextWrapper.h"
#include "wxutil/WXString.h"

namespace graphics {

namespace {

wxString FaceOfFamily(wxFontFamily family) {
    return wxFont(12, family, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL).GetFaceName();
}

wxString TextKey(wxString const& text, wxFont const& font, wxColour const& textColour, wxColour const& haloColour,
                 int maxWidth) {
    long const colourForm = wxC2S_NAME | wxC2S_CSS_SYNTAX;
    return wxString::Format("%s/%s/%s/%s/%d", text, font.GetNativeFontInfoDesc(), textColour.GetAsString(colourForm),
                            haloColour.GetAsString(colourForm), maxWidth);
}

// The lines of the text, empty ones left out.
std::vector<wxString> Lines(wxString const& text) {
    std::vector<wxString> lines;
    wxStringTokenizer tokens(text, "\n", wxTOKEN_STRTOK);
    while (tokens.HasMoreTokens()) lines.push_back(tokens.GetNextToken());
    return lines;
}

// The widest line and the sum of the line heights.
void MeasureLines(wxDC& dc, wxString const& text, wxCoord& width, wxCoord& height) {
    width = height = 0;
    for (wxString const& line : Lines(text)) {
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(line, &w, &h);
        width = std::max(width, w);
        height += h;
    }
}

// The text with its halo on a bitmap cleared to the background colour; in
// alpha mode every colour drawn is white.
void Render(wxBitmap& bitmap, wxColour const& background, bool alphaMode, wxFont const& font, wxString const& text,
            wxColour const& textColour, wxColour const& haloColour) {
    TEffectDC<wxMemoryDC, wxBitmap&> dc(bitmap);
    dc.SetBackground(wxBrush(background, wxBRUSHSTYLE_SOLID));
    dc.Clear();
    if (alphaMode) dc.SetAlphaMode(true);
    dc.SetFont(font);
    dc.DrawShadowedText(text, 0, 0, textColour, haloColour);
    dc.SelectObject(wxNullBitmap);
}

} // namespace

wxRichTextStyleSheet* CSkinManager::GetStyleSheet() const {
    return m_styleSheet;
}

wxRichTextAttr CSkinManager::GetBasicStyle() {
    wxRichTextStyleSheet* sheet = getGlobalInstance()->GetStyleSheet();
    wxRichTextAttr attr;
    // Style names compare without regard to case.
    for (size_t i = 0; sheet != nullptr && i < sheet->GetParagraphStyleCount(); ++i) {
        wxRichTextParagraphStyleDefinition* style = sheet->GetParagraphStyle(i);
        if (style->GetName().IsSameAs("normal", false)) {
            attr = style->GetStyle();
            break;
        }
    }
    attr.SetTextColour(wxColour(0, 0, 0));
    return attr;
}

wxRichTextBuffer* CSkinManager::CreateRichTextBuffer(wxRichTextBuffer const* source) {
    wxRichTextBuffer* buffer;
    if (source != nullptr) {
        buffer = new wxRichTextBuffer(*source);
    } else {
        buffer = new wxRichTextBuffer();
        buffer->Clear();
        buffer->AddParagraph(wxEmptyString);
    }
    if (getGlobalInstance()->GetStyleSheet() != nullptr) buffer->SetBasicStyle(GetBasicStyle());
    return buffer;
}

wxBitmap* CSkinManager::GetStyledText(wxString const& text, int style, int maxWidth) {
    wxColour halo;
    switch (style) {
    case 1: halo = wxColour(230, 230, 230); break;
    case 2: halo = wxColour(200, 200, 200); break;
    default: throw wxutil::CWXError("CSkinManager.GetStyledText: Unknown style");
    }
    return GetShadowedText(text, *wxNORMAL_FONT, wxColour(50, 50, 50), halo, maxWidth);
}

wxBitmap* CSkinManager::GetShadowedText(wxString const& text, wxFont const& font, wxColour const& textColour,
                                        wxColour const& haloColour, int maxWidth) {
    wxString key = TextKey(text, font, textColour, haloColour, maxWidth);
    if (wxBitmap* cached = Cached(key)) return cached;

    wxFont render = CreateNonAntiAliasedFont(font);
    wxBitmap scratch(100, 100);
    TEffectDC<wxMemoryDC, wxBitmap&> measure(scratch);
    measure.SetFont(font);
    wxCoord w = 0, h = 0;
    measure.GetTextExtent(text, &w, &h);
    wxString drawn = text;
    if (maxWidth < w + 4) {
        // Smaller, one point at a time, down to 6 points.
        while (maxWidth < w + 4 && render.GetPointSize() > 6) {
            render.SetPointSize(render.GetPointSize() - 1);
            key = TextKey(text, render, textColour, haloColour, maxWidth);
            measure.SetFont(render);
            MeasureLines(measure, text, w, h);
        }
        if (wxBitmap* cached = Cached(key)) return cached;
        if (maxWidth < w + 4) {
            drawn = CTextWrapper(render).Wrap(text, maxWidth - 4);
            MeasureLines(measure, drawn, w, h);
        }
    }
    measure.SelectObject(wxNullBitmap);

    // Colour and coverage drawn apart; the coverage's red becomes the alpha.
    int const width = w + 2;
    int const height = h + 2;
    wxBitmap colour(width, height);
    Render(colour, haloColour, false, render, drawn, textColour, haloColour);
    wxBitmap alpha(width, height);
    Render(alpha, wxColour(0, 0, 0), true, render, drawn, textColour, haloColour);
    wxBitmap* result = CreateBitmapWithAlpha(colour, alpha, 255);
    Store(key, result);
    return result;
}

void CSkinManager::CreateStyles() {
    wxString const roman = FaceOfFamily(wxFONTFAMILY_ROMAN);
    wxString const swiss = FaceOfFamily(wxFONTFAMILY_SWISS);

    wxRichTextAttr normal;
    normal.SetFontFaceName(swiss);
    normal.SetFontSize(10);
    normal.SetFlags(0x63FFF);
    wxRichTextParagraphStyleDefinition* normalDef = new wxRichTextParagraphStyleDefinition("Normal");
    normalDef->SetStyle(normal);
    m_styleSheet->AddParagraphStyle(normalDef);

    wxRichTextAttr indented;
    indented.SetFontFaceName(roman);
    indented.SetFontSize(12);
    indented.SetLeftIndent(100, 0);
    indented.SetFlags(wxTEXT_ATTR_LEFT_INDENT | wxTEXT_ATTR_RIGHT_INDENT);
    wxRichTextParagraphStyleDefinition* indentedDef = new wxRichTextParagraphStyleDefinition("Indented");
    indentedDef->SetStyle(indented);
    m_styleSheet->AddParagraphStyle(indentedDef);

    wxRichTextAttr redBoldIndented;
    redBoldIndented.SetFontFaceName(roman);
    redBoldIndented.SetFontSize(12);
    redBoldIndented.SetFontWeight(wxFONTWEIGHT_BOLD);
    redBoldIndented.SetTextColour(wxColour(255, 0, 0));
    redBoldIndented.SetLeftIndent(100, 0);
    redBoldIndented.SetFlags(0x37D);
    wxRichTextParagraphStyleDefinition* redBoldIndentedDef = new wxRichTextParagraphStyleDefinition("Red Bold Indented");
    redBoldIndentedDef->SetStyle(redBoldIndented);
    m_styleSheet->AddParagraphStyle(redBoldIndentedDef);

    wxRichTextAttr firstLine;
    firstLine.SetFontFaceName(swiss);
    firstLine.SetFontSize(12);
    firstLine.SetLeftIndent(100, -100);
    firstLine.SetFlags(wxTEXT_ATTR_LEFT_INDENT | wxTEXT_ATTR_RIGHT_INDENT);
    wxRichTextParagraphStyleDefinition* firstLineDef = new wxRichTextParagraphStyleDefinition("First Line Indented");
    firstLineDef->SetStyle(firstLine);
    m_styleSheet->AddParagraphStyle(firstLineDef);

    struct SCharacterStyle {
        char const* name;
        wxFontWeight weight;
        wxFontStyle style;
        bool red;
        long mask;
    };
    for (SCharacterStyle s : {SCharacterStyle{"Bold", wxFONTWEIGHT_BOLD, wxFONTSTYLE_NORMAL, false, 0x10},
                              SCharacterStyle{"Italic", wxFONTWEIGHT_NORMAL, wxFONTSTYLE_ITALIC, false, 0x20},
                              SCharacterStyle{"Red Bold", wxFONTWEIGHT_BOLD, wxFONTSTYLE_NORMAL, true, 0x15}}) {
        wxRichTextAttr attr;
        attr.SetFontFaceName(roman);
        attr.SetFontSize(12);
        attr.SetFontWeight(s.weight);
        attr.SetFontStyle(s.style);
        if (s.red) attr.SetTextColour(wxColour(255, 0, 0));
        attr.SetFlags(s.mask);
        wxRichTextCharacterStyleDefinition* def = new wxRichTextCharacterStyleDefinition(s.name);
        def->SetStyle(attr);
        m_styleSheet->AddCharacterStyle(def);
    }

    wxRichTextListStyleDefinition* bullets = new wxRichTextListStyleDefinition("Bullet List 1");
    wxRichTextListStyleDefinition* numbers = new wxRichTextListStyleDefinition("Numbered List 1");
    wxRichTextListStyleDefinition* outline = new wxRichTextListStyleDefinition("Outline List 1");
    for (int i = 0; i < 10; ++i) {
        bullets->SetAttributes(i, (i + 1) * 60, 60, wxTEXT_ATTR_BULLET_STYLE_STANDARD,
                               i == 1 || i == 3 ? "standard/square" : "standard/circle");
        int numberStyle = 0x1101;
        if (i == 1) numberStyle = 0x1084;
        else if (i == 2) numberStyle = 0x1090;
        else if (i == 3) numberStyle = 0x1088;
        numbers->SetAttributes(i, (i + 1) * 60, 60, numberStyle);
        outline->SetAttributes(i, (i + 1) * 120, 120, i < 4 ? 0x900 : 0x101);
    }
    m_styleSheet->AddListStyle(bullets);
    m_styleSheet->AddListStyle(numbers);
    m_styleSheet->AddListStyle(outline);
}

} // namespace graphics
