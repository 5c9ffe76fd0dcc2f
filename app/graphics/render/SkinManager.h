// The graphics engine's one skin service: bitmaps of the skin folder (plain
// and at a size), icons of element kinds, key caps for hint texts, stock
// cursors, the outline colours of elements, the rich-text styles and bitmaps
// of short texts with a halo. Everything it hands out stays its own until the
// process ends; callers keep plain pointers and free nothing.
//
// GUI thread only; only the creation of the instance is guarded.
#ifndef GRAPHICS_RENDER_SKINMANAGER_H
#define GRAPHICS_RENDER_SKINMANAGER_H

#include <wx/colour.h>
#include <wx/filename.h>
#include <wx/string.h>

#include "graphics/geometry/Types.h"
#include "graphics/render/ArtProvider.h"
#include "graphics/render/SkinCache.h"
#include "zuvo/core/Global.h"

class wxBitmap;
class wxCursor;
class wxFont;
class wxRichTextAttr;
class wxRichTextBuffer;
class wxRichTextStyleSheet;

namespace graphics {

// File names of the skin's bitmaps; the last four name key caps drawn by the
// manager itself.
extern wxString const BITMAP_22X22_CLICK_IMAGE;
extern wxString const BITMAP_22X22_CLICK_TEXT;
extern wxString const BITMAP_22X22_CLICK_TABLE;
extern wxString const BITMAP_16X16_OPEN;
extern wxString const BITMAP_16X16_NEW;
extern wxString const BITMAP_16X16_SAVE;
extern wxString const BITMAP_16X16_SAVEAS;
extern wxString const BITMAP_16X16_EXIT;
extern wxString const BITMAP_16X16_ABOUT;
extern wxString const BITMAP_16X16_HELP;
extern wxString const BITMAP_16X16_UNDO;
extern wxString const BITMAP_16X16_REDO;
extern wxString const BITMAP_16X16_DELETE;
extern wxString const BITMAP_16X16_CUT;
extern wxString const BITMAP_16X16_COPY;
extern wxString const BITMAP_16X16_PASTE;
extern wxString const BITMAP_16X16_FIT;
extern wxString const BITMAP_16X16_CENTER;
extern wxString const BITMAP_16X16_CENTER_VERT;
extern wxString const BITMAP_16X16_CENTER_HOR;
extern wxString const BITMAP_16X16_TOFRONT;
extern wxString const BITMAP_16X16_TOBACK;
extern wxString const BITMAP_16X16_TEXT;
extern wxString const BITMAP_16X16_RECTANGLE;
extern wxString const BITMAP_16X16_SHAPE;
extern wxString const BITMAP_16X16_IMAGE;
extern wxString const BITMAP_16X16_TABLE;
extern wxString const BITMAP_16X16_ROTATE_LEFT;
extern wxString const BITMAP_16X16_ROTATE_RIGHT;
extern wxString const BITMAP_16X16_BOLD;
extern wxString const BITMAP_16X16_ITALIC;
extern wxString const BITMAP_16X16_UNDERLINE;
extern wxString const BITMAP_16X16_ALIGN_LEFT;
extern wxString const BITMAP_16X16_ALIGN_CENTER;
extern wxString const BITMAP_16X16_ALIGN_RIGHT;
extern wxString const BITMAP_16X16_INDENT_LESS;
extern wxString const BITMAP_16X16_INDENT_MORE;
extern wxString const BITMAP_16X16_FONT;
extern wxString const BITMAP_16X16_ZOOM_PLUS;
extern wxString const BITMAP_16X16_ZOOM_MINUS;
extern wxString const BITMAP_16X16_MIRROR_X;
extern wxString const BITMAP_16X16_MIRROR_Y;
extern wxString const BITMAP_16X16_SYMBOL;
extern wxString const BITMAP_16X16_URL;
extern wxString const BITMAP_16X16_IMPORT;
extern wxString const BITMAP_16X16_INSERT_COL;
extern wxString const BITMAP_16X16_INSERT_ROW;
extern wxString const BITMAP_16X16_ADD_ROW;
extern wxString const BITMAP_16X16_DELETE_ROW;
extern wxString const BITMAP_16X16_DELETE_COL;
extern wxString const BITMAP_16X16_CLEAR_CONTENT;
extern wxString const BITMAP_16X16_BACKGROUND;
extern wxString const BITMAP_16X16_UP;
extern wxString const BITMAP_16X16_DOWN;
extern wxString const BITMAP_16X16_DUPLICATE;
extern wxString const BITMAP_16X16_ZOOM_ALL;
extern wxString const BITMAP_16X16_ZOOM_SELECTION;
extern wxString const BITMAP_16X16_PRINT;
extern wxString const BITMAP_BUTTON_NORMAL;
extern wxString const BITMAP_BUTTON_PRESSED;
extern wxString const BITMAP_BUTTON_HOVER;
extern wxString const BITMAP_BUTTON_SHINE;
extern wxString const BITMAP_ADD_TEXT;
extern wxString const BITMAP_ADD_TABLE;
extern wxString const BITMAP_ADD_IMAGE;
extern wxString const BITMAP_LOAD_BACKGROUND;
extern wxString const BITMAP_SHAPE;
extern wxString const BITMAP_CAPTURE;
extern wxString const BITMAP_ARROWS_BOTTOM;
extern wxString const BITMAP_ARROWS_LEFT;
extern wxString const BITMAP_ARROWS_RIGHT;
extern wxString const BITMAP_ARROWS_TOP;
extern wxString const BITMAP_KEY_ALT;
extern wxString const BITMAP_KEY_ESC;
extern wxString const BITMAP_KEY_CONTROL;
extern wxString const BITMAP_KEY_SHIFT;

class CSkinManager : public zuvo::CObject {
    ZUVO_DECLARE_CLASS_GLOBAL_INSTANCE(CSkinManager)

public:
    // Builds the style sheet and draws the key caps in the current language.
    CSkinManager();
    ~CSkinManager() override;
    CSkinManager(CSkinManager const&) = delete;
    CSkinManager& operator=(CSkinManager const&) = delete;

    // Bitmaps already handed out stay.
    void SetSkinPath(wxFileName const& folder);
    wxFileName GetSkinPath();
    void SetArtProvider(IArtProvider* provider);
    zuvo::P<IArtProvider> GetArtProvider();

    // A skin bitmap by file name; null while the folder has no such file (or
    // one that does not decode), asked again on the next request. The flag is
    // handed to the art provider and makes a key of its own when false.
    wxBitmap* GetBitmap(wxString const& name, bool flag = true);
    // The same file at exactly width × height pixels; null for a missing or
    // undecodable file or a size below 1.
    wxBitmap* GetBitmap(wxString const& name, int width, int height, bool flag = true);
    // The arrow of a side; null for any other value.
    wxBitmap* GetBitmapForScrollingHint(SideType side);
    // The icons of centring and fitting both ways; null for the others.
    wxBitmap* GetSmallBitmapForArrangeType(ArrangeType type);
    // "img[name]": the inline image of an effect text.
    wxString GetBitmapEffectText(wxString const& name);
    // A wx stock cursor id; null for wxCURSOR_NONE and outside the stock cursors.
    wxCursor* GetStockCursor(int id);
    // 0 the outline of an element, 1 of an element under the mouse; black otherwise.
    wxColour GetColour(int index);

    // Rich-text styles: the sheet the text editor offers (owned here).
    wxRichTextStyleSheet* GetStyleSheet() const;
    // "Normal" in black; read from the process's instance.
    wxRichTextAttr GetBasicStyle();
    // A copy of the source, or one empty paragraph, with the basic style;
    // the caller owns it.
    wxRichTextBuffer* CreateRichTextBuffer(wxRichTextBuffer const* source);
    // The text in the normal font, dark grey with a light halo (style 1) or a
    // darker one (style 2), fitted to the width; throws wxutil::CWXError for
    // another style.
    wxBitmap* GetStyledText(wxString const& text, int style, int maxWidth);
    // The text with a halo on a transparent bitmap, shrunk down to 6 points
    // and then wrapped until it fits maxWidth less 4 pixels.
    wxBitmap* GetShadowedText(wxString const& text, wxFont const& font, wxColour const& textColour,
                              wxColour const& haloColour, int maxWidth);
    // Fills the style sheet; the constructor calls it.
    void CreateStyles();

    // Bitmaps that others draw (the icons of element kinds), kept by key:
    // the cached bitmap of the key, or null.
    wxBitmap* Cached(wxString const& key) const;
    // Frees what the key held before.
    void Store(wxString const& key, wxBitmap* bitmap);

private:
    wxBitmap* GetBitmapForKey(wxKeyCode key, wxString const& text, wxString const& name);

    // Bitmaps, cursors and the style sheet, shared in kind with the
    // application's skin.
    CSkinCache m_cache;
    zuvo::P<IArtProvider> m_artProvider;
};

} // namespace graphics

#endif
