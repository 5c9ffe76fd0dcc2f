#include "graphics/render/SkinCache.h"

#include <algorithm>
#include <memory>

#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/tokenzr.h>

#include "graphics/render/Bitmaps.h"
#include "graphics/render/EffectDC.h"
#include "graphics/render/TextWrapper.h"
#include "wxutil/WXString.h"

namespace graphics {

namespace {

// A text fits when its width and this margin are within the limit.
int const FitMargin = 4;
// Fonts shrink no further than this.
int const SmallestPointSize = 6;

// A bitmap that cannot be decoded counts as none.
wxBitmap* Valid(wxBitmap* bitmap) {
    if (bitmap != nullptr && !bitmap->IsOk()) {
        delete bitmap;
        return nullptr;
    }
    return bitmap;
}

wxString FaceOfFamily(wxFontFamily family) {
    return wxFont(12, family, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL).GetFaceName();
}

wxString TextKey(wxString const& text, wxFont const& font, wxColour const& textColour, wxColour const& shadowColour,
                 int maxWidth) {
    long const colourForm = wxC2S_NAME | wxC2S_CSS_SYNTAX;
    return wxString::Format("%s/%s/%s/%s/%d", text, font.GetNativeFontInfoDesc(), textColour.GetAsString(colourForm),
                            shadowColour.GetAsString(colourForm), maxWidth);
}

// The widest line and the sum of the line heights; empty lines are left out,
// as the shadowed-text drawing leaves them out.
void MeasureLines(wxDC& dc, wxString const& text, wxCoord& width, wxCoord& height) {
    width = height = 0;
    wxStringTokenizer lines(text, "\n", wxTOKEN_STRTOK);
    while (lines.HasMoreTokens()) {
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(lines.GetNextToken(), &w, &h);
        width = std::max(width, w);
        height += h;
    }
}

// The text with its halo on a bitmap cleared to black, one pixel in from the
// corner so that the halo lies whole inside. In alpha mode everything drawn
// is white.
void Render(wxBitmap& bitmap, bool alphaMode, wxFont const& font, wxString const& text, wxColour const& textColour,
            wxColour const& shadowColour) {
    TEffectDC<wxMemoryDC, wxBitmap&> dc(bitmap);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    if (alphaMode) dc.SetAlphaMode(true);
    dc.SetFont(font);
    dc.DrawShadowedText(text, 1, 1, textColour, shadowColour);
    dc.SelectObject(wxNullBitmap);
}

// Drawn over black, a soft edge holds its colour times its coverage (which
// the alpha pass holds); divided by the alpha it gets its own colour back
// instead of a dark fringe.
wxImage Unpremultiplied(wxImage image) {
    unsigned char* rgb = image.GetData();
    unsigned char const* alpha = image.GetAlpha();
    int const count = image.GetWidth() * image.GetHeight();
    for (int i = 0; alpha != nullptr && i < count; ++i) {
        int const a = alpha[i];
        if (a == 0 || a == 255) continue;
        for (int c = 0; c < 3; ++c) {
            int const value = (rgb[3 * i + c] * 255 + a / 2) / a;
            rgb[3 * i + c] = static_cast<unsigned char>(std::min(255, value));
        }
    }
    return image;
}

} // namespace

CSkinCache::CSkinCache() : m_cursors(wxCURSOR_MAX, nullptr), m_styleSheet(new wxRichTextStyleSheet()) {}

CSkinCache::~CSkinCache() {
    delete m_styleSheet;
    for (auto& entry : m_bitmaps) delete entry.second;
    for (wxCursor* cursor : m_cursors) delete cursor;
}

wxBitmap* CSkinCache::Find(wxString const& key) const {
    auto found = m_bitmaps.find(key);
    return found == m_bitmaps.end() ? nullptr : found->second;
}

void CSkinCache::Store(wxString const& key, wxBitmap* bitmap) {
    wxBitmap*& slot = m_bitmaps[key];
    if (slot != bitmap) delete slot;
    slot = bitmap;
}

wxBitmap* CSkinCache::GetBitmap(wxString const& name, bool flag, Loader const& load) {
    wxString const key = flag ? name : "-" + name;
    if (wxBitmap* cached = Find(key)) return cached;
    wxBitmap* bitmap = Valid(load());
    Store(key, bitmap);
    return bitmap;
}

wxBitmap* CSkinCache::GetBitmap(wxString const& name, int width, int height, Loader const& load) {
    wxString const key = wxString::Format("%s:%dx%d", name, width, height);
    if (wxBitmap* cached = Find(key)) return cached;
    if (width < 1 || height < 1) return nullptr;
    std::unique_ptr<wxBitmap> loaded(Valid(load()));
    wxBitmap* result = nullptr;
    if (loaded) {
        if (loaded->GetWidth() == width && loaded->GetHeight() == height)
            result = new wxBitmap(*loaded);
        else
            result = new wxBitmap(loaded->ConvertToImage().Scale(width, height, wxIMAGE_QUALITY_HIGH));
    }
    Store(key, result);
    return result;
}

wxBitmap* CSkinCache::GetBitmapForKey(wxString const& label, wxString const& name) {
    if (wxBitmap* cached = Find(name)) return cached;
    wxCoord w = 0, h = 0;
    {
        wxBitmap scratch(10, 10);
        wxMemoryDC measure(scratch);
        measure.SetFont(*wxNORMAL_FONT);
        measure.GetTextExtent(label, &w, &h);
        measure.SelectObject(wxNullBitmap);
    }
    wxBitmap* cap = DrawKeyCap(label, w, h);
    Store(name, cap);
    return cap;
}

wxBitmap* CSkinCache::DrawKeyCap(wxString const& label, int w, int h) {
    int const width = std::max(w, 0) + 4;
    int const height = std::max(h, 0) + 4;
    wxColour const key(255, 0, 128);
    wxBitmap bitmap(width, height);
    {
        wxMemoryDC dc(bitmap);
        // Smoothed edges would leave the corners a blend of the key colour.
        if (wxGraphicsContext* gc = dc.GetGraphicsContext()) gc->SetAntialiasMode(wxANTIALIAS_NONE);
        dc.SetFont(*wxNORMAL_FONT);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(key, wxBRUSHSTYLE_SOLID));
        dc.DrawRectangle(0, 0, width, height);
        dc.SetBrush(wxBrush(wxColour(255, 255, 255), wxBRUSHSTYLE_SOLID));
        dc.SetPen(*wxBLACK_PEN);
        dc.DrawRoundedRectangle(0, 0, width, height, 3.0);
        int const x = width / 2 - (w + 2) / 2;
        int const y = height / 2 - (h + 2) / 2;
        dc.SetTextForeground(wxColour(200, 200, 200));
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) dc.DrawText(label, x + i, y + j);
        }
        dc.SetTextForeground(*wxBLACK);
        dc.DrawText(label, x + 1, y + 1);
        dc.SelectObject(wxNullBitmap);
    }
    wxBitmap* result = new wxBitmap(bitmap);
    result->SetMask(new wxMask(bitmap, key));
    return result;
}

wxCursor* CSkinCache::GetStockCursor(int id) {
    if (id <= wxCURSOR_NONE || id >= static_cast<int>(m_cursors.size())) return nullptr;
    if (m_cursors[id] == nullptr) m_cursors[id] = new wxCursor(static_cast<wxStockCursor>(id));
    return m_cursors[id];
}

wxString CSkinCache::GetBitmapEffectText(wxString const& name) {
    return wxString::Format("img[%s]", name);
}

wxBitmap* CSkinCache::GetStyledText(wxString const& text, int style, int maxWidth) {
    wxColour shadow;
    switch (style) {
    case 1: shadow = wxColour(230, 230, 230); break;
    case 2: shadow = wxColour(200, 200, 200); break;
    default: throw wxutil::CWXError("CSkinManager.GetStyledText: Unknown style");
    }
    return GetShadowedText(text, *wxNORMAL_FONT, wxColour(50, 50, 50), shadow, maxWidth);
}

wxBitmap* CSkinCache::GetShadowedText(wxString const& text, wxFont const& font, wxColour const& textColour,
                                      wxColour const& shadowColour, int maxWidth) {
    wxString key = TextKey(text, font, textColour, shadowColour, maxWidth);
    if (wxBitmap* cached = Find(key)) return cached;

    wxFont working = CreateNonAntiAliasedFont(font);
    wxBitmap scratch(100, 100);
    TEffectDC<wxMemoryDC, wxBitmap&> measure(scratch);
    measure.SetFont(font);
    wxCoord w = 0, h = 0;
    MeasureLines(measure, text, w, h);
    wxString drawn = text;
    if (w + FitMargin > maxWidth) {
        // Smaller, one point at a time; the key follows the font.
        while (w + FitMargin > maxWidth && working.GetPointSize() > SmallestPointSize) {
            working.SetPointSize(working.GetPointSize() - 1);
            key = TextKey(text, working, textColour, shadowColour, maxWidth);
            measure.SetFont(working);
            MeasureLines(measure, text, w, h);
        }
        if (wxBitmap* cached = Find(key)) return cached;
        if (w + FitMargin > maxWidth) {
            drawn = CTextWrapper(working).Wrap(text, maxWidth - FitMargin);
            MeasureLines(measure, drawn, w, h);
        }
    }
    measure.SelectObject(wxNullBitmap);

    // Colour and coverage drawn apart; the coverage's red becomes the alpha.
    int const width = w + 2;
    int const height = h + 2;
    wxBitmap colour(width, height, 24);
    Render(colour, false, working, drawn, textColour, shadowColour);
    wxBitmap alpha(width, height, 24);
    Render(alpha, true, working, drawn, textColour, shadowColour);
    std::unique_ptr<wxBitmap> combined(CreateBitmapWithAlpha(colour, alpha, 255));
    wxBitmap* result = new wxBitmap(Unpremultiplied(combined->ConvertToImage()));
    Store(key, result);
    return result;
}

wxRichTextAttr CSkinCache::GetBasicStyle(wxRichTextStyleSheet const* sheet) {
    wxRichTextAttr attr;
    // Style names compare without regard to case.
    for (size_t i = 0; sheet != nullptr && i < sheet->GetParagraphStyleCount(); ++i) {
        wxRichTextParagraphStyleDefinition* style = sheet->GetParagraphStyle(i);
        if (style->GetName().CmpNoCase("normal") == 0) {
            attr = style->GetStyle();
            break;
        }
    }
    attr.SetTextColour(wxColour(0, 0, 0));
    return attr;
}

wxRichTextBuffer* CSkinCache::CreateRichTextBuffer(wxRichTextBuffer const* source, wxRichTextStyleSheet const* sheet) {
    wxRichTextBuffer* buffer;
    if (source != nullptr) {
        buffer = new wxRichTextBuffer(*source);
    } else {
        buffer = new wxRichTextBuffer();
        buffer->Clear();
        buffer->AddParagraph(wxEmptyString);
    }
    if (sheet != nullptr) buffer->SetBasicStyle(GetBasicStyle(sheet));
    return buffer;
}

void CSkinCache::CreateStyles() {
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
    indented.SetFlags(0x300);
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
    wxRichTextParagraphStyleDefinition* redBoldIndentedDef =
        new wxRichTextParagraphStyleDefinition("Red Bold Indented");
    redBoldIndentedDef->SetStyle(redBoldIndented);
    m_styleSheet->AddParagraphStyle(redBoldIndentedDef);

    wxRichTextAttr firstLine;
    firstLine.SetFontFaceName(swiss);
    firstLine.SetFontSize(12);
    firstLine.SetLeftIndent(100, -100);
    firstLine.SetFlags(0x300);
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
        if (s.weight != wxFONTWEIGHT_NORMAL) attr.SetFontWeight(s.weight);
        if (s.style != wxFONTSTYLE_NORMAL) attr.SetFontStyle(s.style);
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
