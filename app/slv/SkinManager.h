// The application's skin: the pictures, icon, cursors, key caps, colours,
// rich-text styles and text bitmaps of the program's own windows, all from
// the skin folder. Everything it hands out stays its own until the process
// ends; callers keep plain pointers and free nothing.
//
// GUI thread only; only the creation of the instance is guarded.
#ifndef SLV_SKINMANAGER_H
#define SLV_SKINMANAGER_H

#include <wx/colour.h>
#include <wx/filename.h>
#include <wx/string.h>

#include "graphics/render/ArtProvider.h"
#include "graphics/render/SkinCache.h"
#include "slv/Enumerations.h"
#include "zuvo/core/Global.h"

class wxBitmap;
class wxCursor;
class wxFont;
class wxIcon;
class wxImageList;
class wxMenuItem;
class wxRichTextAttr;
class wxRichTextBuffer;
class wxRichTextStyleSheet;

namespace slv {

// The application's skin folder ("default" in "skins" below the program's
// data folder), read on every request for a file. The application object
// answers it from its paths; until that stands, whoever starts the program
// (or a test) sets it here. Empty at first.
wxFileName GetAppSkinPath();
void SetAppSkinPath(wxFileName const& folder);

// File names of the skin's pictures; the last three name key caps drawn by
// the manager itself.
extern wxString const ICO_MAIN;
extern wxString const BITMAP_SPLASH_FRAME;
extern wxString const BITMAP_HEADERWINDOW_TITLE;
extern wxString const BITMAP_HEADERWINDOW_TITLE_FIXED;
extern wxString const BITMAP_POPUP_TITLE;
extern wxString const BITMAP_THUMB_EMPTY;
extern wxString const BITMAP_TEMPLATE_BACKGROUND;
extern wxString const BITMAP_DVD_CASE;
extern wxString const BITMAP_DVD_BOOKLET;
extern wxString const BITMAP_SLIM_CASE;
extern wxString const BITMAP_JEWEL_CASE;
extern wxString const BITMAP_BLURAY_CASE;
extern wxString const BITMAP_DISC;
extern wxString const BITMAP_24X24_SAVE;
extern wxString const BITMAP_24X24_NEW;
extern wxString const BITMAP_24X24_OPEN;
extern wxString const BITMAP_24X24_MAINMENU;
extern wxString const BITMAP_24X24_FREEDB;
extern wxString const BITMAP_SAVE_TEMPLATE;
extern wxString const BITMAP_16X16_OPEN;
extern wxString const BITMAP_16X16_NEW;
extern wxString const BITMAP_16X16_SAVE;
extern wxString const BITMAP_16X16_SAVEAS;
extern wxString const BITMAP_16X16_EXIT;
extern wxString const BITMAP_16X16_ABOUT;
extern wxString const BITMAP_16X16_DELETE;
extern wxString const BITMAP_16X16_IMPORT;
extern wxString const BITMAP_16X16_DVDCASE;
extern wxString const BITMAP_16X16_BOOKLET;
extern wxString const BITMAP_16X16_SLIMCASE;
extern wxString const BITMAP_16X16_JEWELCASE;
extern wxString const BITMAP_16X16_DISC;
extern wxString const BITMAP_16X16_BLURAY;
extern wxString const BITMAP_16X16_ROTATE_LEFT;
extern wxString const BITMAP_16X16_ROTATE_RIGHT;
extern wxString const BITMAP_16X16_MIRROR_X;
extern wxString const BITMAP_16X16_MIRROR_Y;
extern wxString const BITMAP_16X16_BACKGROUND;
extern wxString const BITMAP_16X16_UP;
extern wxString const BITMAP_16X16_DOWN;
extern wxString const BITMAP_16X16_READONLY;
extern wxString const BITMAP_16X16_NOT_READONLY;
extern wxString const BITMAP_KEY_ALT;
extern wxString const BITMAP_KEY_CONTROL;
extern wxString const BITMAP_KEY_SHIFT;

class CSkinManager : public zuvo::CObject {
    ZUVO_DECLARE_CLASS_GLOBAL_INSTANCE(CSkinManager)

public:
    // Loads the small item-type pictures, makes the styles and the key caps
    // (in the current language) and reads "skin.xml" of the skin folder. The
    // image handlers must be installed before.
    CSkinManager();
    ~CSkinManager() override;
    CSkinManager(CSkinManager const&) = delete;
    CSkinManager& operator=(CSkinManager const&) = delete;

    // The process's instance, made on the first call.
    static CSkinManager* Get();

    // A picture of the skin folder by file name; null while there is no such
    // file (or one that does not decode), asked again on the next request.
    // The flag only keeps an entry of its own when false.
    wxBitmap* GetBitmap(wxString const& name, bool flag = true);
    // The same file at exactly width × height pixels (an unscaled copy at its
    // own size); null for a missing file or a size below 1. The flag has no
    // effect.
    wxBitmap* GetBitmap(wxString const& name, int width, int height, bool flag = true);
    // "main.ico", loaded on the first call; never null, invalid when the file
    // is missing or broken (not tried again).
    wxIcon* GetIcon();
    // A wx stock cursor, made once; null for 0 and ids outside the stock cursors.
    wxCursor* GetStockCursor(int id);
    // The skin colours: 0/1 the editor's gradient, 2/3 the view's, 4 and 5
    // greys; opaque black for other indices. A colour that "skin.xml" named
    // but did not spell as a colour is invalid.
    wxColour GetColour(int index);

    // The 16 × 16 picture of a target type; null for other values.
    wxBitmap* GetSmallBitmapForTargetType(TargetType type);
    // The 16 × 16 and the large picture of an item type; null for other values.
    wxBitmap* GetSmallBitmapForItemType(ItemType type);
    wxBitmap* GetLargeBitmapForItemType(ItemType type);
    // "<item type's XML name>,<name>.png".
    wxBitmap* GetBackgroundBitmapForItemType(ItemType type, wxString const& name);
    // "<language>.png".
    wxBitmap* GetSmallBitmapForLanguage(wxString language);
    // The key cap under name, drawn with the label on first use; the key code
    // is not used.
    wxBitmap* GetBitmapForKey(wxKeyCode key, wxString const& label, wxString name);
    // The small item-type pictures, index = ItemType (a missing file leaves a
    // transparent image in its place). Stays owned here: give it to windows,
    // never assign it.
    wxImageList* GetSmallItemImages();
    // Menus carry no pictures here.
    void SetMenuImages(wxMenuItem* item, wxString const& name);
    // Reads the gradient colours of a skin file; a file that does not load
    // changes nothing.
    void LoadSkinFile(wxFileName file);

    // Rich-text styles: four paragraph, three character and three list
    // styles, owned here.
    wxRichTextStyleSheet* GetStyleSheet() const;
    // Fills the style sheet; the constructor calls it.
    void CreateStyles();
    // "Normal" of the process's instance in black.
    wxRichTextAttr GetBasicStyle();
    // A copy of the source, or one empty paragraph, with the basic style;
    // the caller owns it.
    wxRichTextBuffer* CreateRichTextBuffer(wxRichTextBuffer const* source);

    // "img[name]".
    wxString GetBitmapEffectText(wxString const& name);
    // The text on a transparent bitmap with a one-pixel halo of the shadow
    // colour, shrunk down to 6 points and then wrapped to fit maxWidth.
    wxBitmap* GetShadowedText(wxString const& text, wxFont const& font, wxColour const& textColour,
                              wxColour const& shadowColour, int maxWidth);
    // Style 1 or 2 in the normal font; throws wxutil::CWXError for another.
    wxBitmap* GetStyledText(wxString const& text, int style, int maxWidth);

private:
    static int const ColourCount = 6;

    // A new bitmap of the skin file, or null.
    wxBitmap* LoadFile(wxString const& name);

    graphics::CSkinCache m_cache;
    wxImageList* m_pSmallItemImages;
    wxIcon* m_pIcon;
    wxColour m_Colours[ColourCount];
    bool m_bColourSet[ColourCount];
    zuvo::P<graphics::CArtProvider> m_files;
};

} // namespace slv

#endif
