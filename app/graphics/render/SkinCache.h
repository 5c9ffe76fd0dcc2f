// What every skin manager of the program shares: one map of owned bitmaps by
// key (skin files plain and at a size, key caps, texts with a halo), the stock
// cursors made on demand, and the rich-text style sheet with its ten styles.
// The graphics engine's skin and the application's skin each hold one, with a
// folder of their own.
//
// GUI thread only; nothing here locks.
#ifndef GRAPHICS_RENDER_SKINCACHE_H
#define GRAPHICS_RENDER_SKINCACHE_H

#include <functional>
#include <map>
#include <vector>

#include <wx/colour.h>
#include <wx/string.h>

class wxBitmap;
class wxCursor;
class wxFont;
class wxRichTextAttr;
class wxRichTextBuffer;
class wxRichTextStyleSheet;

namespace graphics {

class CSkinCache {
public:
    // A new bitmap of a skin file, owned by the caller; null when there is none.
    typedef std::function<wxBitmap*()> Loader;

    // Empty cache and cursor slots, an empty style sheet.
    CSkinCache();
    // Deletes the sheet, every bitmap and every cursor made.
    ~CSkinCache();
    CSkinCache(CSkinCache const&) = delete;
    CSkinCache& operator=(CSkinCache const&) = delete;

    // The non-null bitmap stored under the key, or null.
    wxBitmap* Find(wxString const& key) const;
    // Stores the bitmap (or null) under the key, deleting what it held.
    void Store(wxString const& key, wxBitmap* bitmap);

    // A skin bitmap by file name under the key name (flag true) or "-" + name
    // (false). When nothing is stored the loader is asked, so a file that is
    // missing now is tried again on the next request.
    wxBitmap* GetBitmap(wxString const& name, bool flag, Loader const& load);
    // The file at exactly width × height under "name:WxH": an unscaled copy at
    // the file's own size, else scaled with high quality (aspect not kept).
    // Null for a missing file or a size below 1.
    wxBitmap* GetBitmap(wxString const& name, int width, int height, Loader const& load);

    // The key cap stored under name, drawn with the label on first use: the
    // label's extent in the normal font plus 4 pixels, a white rounded face
    // with a black frame, the label with a light halo, transparent corners.
    wxBitmap* GetBitmapForKey(wxString const& label, wxString const& name);
    // A key cap for a label that measures width × height; new, the caller's.
    static wxBitmap* DrawKeyCap(wxString const& label, int width, int height);

    // A wx stock cursor, made once; null for 0 (wxCURSOR_NONE, which is no
    // cursor) and for ids outside the stock cursors.
    wxCursor* GetStockCursor(int id);

    // "img[name]": the inline image of a text drawn with effects.
    static wxString GetBitmapEffectText(wxString const& name);

    // The text on a transparent bitmap, in the text colour with a one-pixel
    // halo of the shadow colour all round, fitted to maxWidth: shrunk one
    // point at a time down to 6 points, then wrapped at maxWidth - 4. The
    // bitmap is the text's extent (line by line) plus 2 and stays here.
    wxBitmap* GetShadowedText(wxString const& text, wxFont const& font, wxColour const& textColour,
                              wxColour const& shadowColour, int maxWidth);
    // Style 1 (light halo) or 2 (darker halo) in the normal font; throws
    // wxutil::CWXError for any other style.
    wxBitmap* GetStyledText(wxString const& text, int style, int maxWidth);

    // Fills the style sheet with the ten styles; the owner calls it once.
    void CreateStyles();
    wxRichTextStyleSheet* GetStyleSheet() const { return m_styleSheet; }
    // The paragraph style "Normal" of the sheet (found whatever the case of
    // its name) with the text colour black; the sheet is not changed.
    static wxRichTextAttr GetBasicStyle(wxRichTextStyleSheet const* sheet);
    // A copy of the source, or one empty paragraph, with the basic style of
    // the sheet (when there is one); the caller owns it.
    static wxRichTextBuffer* CreateRichTextBuffer(wxRichTextBuffer const* source, wxRichTextStyleSheet const* sheet);

private:
    std::vector<wxCursor*> m_cursors;
    wxRichTextStyleSheet* m_styleSheet;
    std::map<wxString, wxBitmap*> m_bitmaps;
};

} // namespace graphics

#endif
