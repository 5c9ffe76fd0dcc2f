#include "graphics/render/SkinManager.h"

#include <wx/bitmap.h>

#include "wxutil/WXString.h"

namespace graphics {

wxString const BITMAP_22X22_CLICK_IMAGE = "22x22_ClickImage.png";
wxString const BITMAP_22X22_CLICK_TEXT = "22x22_ClickText.png";
wxString const BITMAP_22X22_CLICK_TABLE = "22x22_ClickTable.png";
wxString const BITMAP_16X16_OPEN = "16x16_Open.png";
wxString const BITMAP_16X16_NEW = "16x16_New.png";
wxString const BITMAP_16X16_SAVE = "16x16_Save.png";
wxString const BITMAP_16X16_SAVEAS = "16x16_Save As.png";
wxString const BITMAP_16X16_EXIT = "16x16_Exit.png";
wxString const BITMAP_16X16_ABOUT = "16x16_About.png";
wxString const BITMAP_16X16_HELP = "16x16_Help.png";
wxString const BITMAP_16X16_UNDO = "16x16_Undo.png";
wxString const BITMAP_16X16_REDO = "16x16_Redo.png";
wxString const BITMAP_16X16_DELETE = "16x16_Remove (Delete).png";
wxString const BITMAP_16X16_CUT = "16x16_Cut.png";
wxString const BITMAP_16X16_COPY = "16x16_Copy.png";
wxString const BITMAP_16X16_PASTE = "16x16_Paste from Clipboard.png";
wxString const BITMAP_16X16_FIT = "16x16_Fit.png";
wxString const BITMAP_16X16_CENTER = "16x16_center.png";
wxString const BITMAP_16X16_CENTER_VERT = "16x16_Center Vertical.png";
wxString const BITMAP_16X16_CENTER_HOR = "16x16_Center Horizontal.png";
wxString const BITMAP_16X16_TOFRONT = "16_16_frontbutton.png";
wxString const BITMAP_16X16_TOBACK = "16x16_backbutton.png";
wxString const BITMAP_16X16_TEXT = "16x16_TextButton.png";
wxString const BITMAP_16X16_RECTANGLE = "16x16_Rectangle.png";
wxString const BITMAP_16X16_SHAPE = "16x16_Shape.png";
wxString const BITMAP_16X16_IMAGE = "16x16_imagebutton.png";
wxString const BITMAP_16X16_TABLE = "16x16_Table.png";
wxString const BITMAP_16X16_ROTATE_LEFT = "16x16_RotateLeft.png";
wxString const BITMAP_16X16_ROTATE_RIGHT = "16x16_RotateRight.png";
wxString const BITMAP_16X16_BOLD = "16x16_bold.png";
wxString const BITMAP_16X16_ITALIC = "16x16_italic.png";
wxString const BITMAP_16X16_UNDERLINE = "16x16_underline.png";
wxString const BITMAP_16X16_ALIGN_LEFT = "16x16_align_left.png";
wxString const BITMAP_16X16_ALIGN_CENTER = "16x16_align_center.png";
wxString const BITMAP_16X16_ALIGN_RIGHT = "16x16_align_right.png";
wxString const BITMAP_16X16_INDENT_LESS = "16x16_indent_less.png";
wxString const BITMAP_16X16_INDENT_MORE = "16x16_indent_more.png";
wxString const BITMAP_16X16_FONT = "16x16_font.png";
wxString const BITMAP_16X16_ZOOM_PLUS = "16x16_Zoom_Plus.png";
wxString const BITMAP_16X16_ZOOM_MINUS = "16x16_Zoom_Minus.png";
wxString const BITMAP_16X16_MIRROR_X = "16x16_mirror_x.png";
wxString const BITMAP_16X16_MIRROR_Y = "16x16_mirror_y.png";
wxString const BITMAP_16X16_SYMBOL = "16x16_Symbol.png";
wxString const BITMAP_16X16_URL = "16x16_url.png";
wxString const BITMAP_16X16_IMPORT = "16x16_Import.png";
wxString const BITMAP_16X16_INSERT_COL = "16x16_insert_col.png";
wxString const BITMAP_16X16_INSERT_ROW = "16x16_insert_row.png";
wxString const BITMAP_16X16_ADD_ROW = "16x16_add_row.png";
wxString const BITMAP_16X16_DELETE_ROW = "16x16_delete_row.png";
wxString const BITMAP_16X16_DELETE_COL = "16x16_delete_col.png";
wxString const BITMAP_16X16_CLEAR_CONTENT = "16x16_clear_content.png";
wxString const BITMAP_16X16_BACKGROUND = "16x16_background.png";
wxString const BITMAP_16X16_UP = "16x16_up.png";
wxString const BITMAP_16X16_DOWN = "16x16_Down.png";
wxString const BITMAP_16X16_DUPLICATE = "16x16_duplicate.png";
wxString const BITMAP_16X16_ZOOM_ALL = "16x16_Zoom_All.png";
wxString const BITMAP_16X16_ZOOM_SELECTION = "16x16_Zoom_Selection.png";
wxString const BITMAP_16X16_PRINT = "16x16_print.png";
wxString const BITMAP_BUTTON_NORMAL = "button_normal.png";
wxString const BITMAP_BUTTON_PRESSED = "button_pressed.png";
wxString const BITMAP_BUTTON_HOVER = "button_hover.png";
wxString const BITMAP_BUTTON_SHINE = "button_shine.png";
wxString const BITMAP_ADD_TEXT = "TextButton.png";
wxString const BITMAP_ADD_TABLE = "TableButton.png";
wxString const BITMAP_ADD_IMAGE = "imagebutton.png";
wxString const BITMAP_LOAD_BACKGROUND = "BackgroundButton.png";
wxString const BITMAP_SHAPE = "ShapeButton.png";
wxString const BITMAP_CAPTURE = "capture.png";
wxString const BITMAP_ARROWS_BOTTOM = "arrows_bottom.png";
wxString const BITMAP_ARROWS_LEFT = "arrows_left.png";
wxString const BITMAP_ARROWS_RIGHT = "arrows_right.png";
wxString const BITMAP_ARROWS_TOP = "arrows_top.png";
wxString const BITMAP_KEY_ALT = "KEY_ALT";
wxString const BITMAP_KEY_ESC = "KEY_ESC";
wxString const BITMAP_KEY_CONTROL = "KEY_CONTROL";
wxString const BITMAP_KEY_SHIFT = "KEY_SHIFT";

ZUVO_DEFINE_CLASS_GLOBAL_INSTANCE(CSkinManager)

CSkinManager::CSkinManager() : m_artProvider(zuvo::newObj<CArtProvider>()) {
    CreateStyles();
    GetBitmapForKey(WXK_ALT, wxutil::_wx("graphics.Keyname.Alt", "Alt"), BITMAP_KEY_ALT);
    GetBitmapForKey(WXK_ESCAPE, wxutil::_wx("graphics.Keyname.Esc", "Esc"), BITMAP_KEY_ESC);
    GetBitmapForKey(WXK_CONTROL, wxutil::_wx("graphics.Keyname.Ctrl", "Ctrl"), BITMAP_KEY_CONTROL);
    GetBitmapForKey(WXK_SHIFT, wxutil::_wx("graphics.Keyname.Shift", "Shift"), BITMAP_KEY_SHIFT);
}

CSkinManager::~CSkinManager() = default;

void CSkinManager::SetSkinPath(wxFileName const& folder) {
    if (!m_artProvider.isNull()) m_artProvider->SetSkinPath(folder);
}

wxFileName CSkinManager::GetSkinPath() {
    return m_artProvider.isNull() ? wxFileName() : m_artProvider->GetSkinPath();
}

void CSkinManager::SetArtProvider(IArtProvider* provider) {
    m_artProvider = provider;
}

zuvo::P<IArtProvider> CSkinManager::GetArtProvider() {
    return m_artProvider;
}

wxBitmap* CSkinManager::Cached(wxString const& key) const {
    return m_cache.Find(key);
}

void CSkinManager::Store(wxString const& key, wxBitmap* bitmap) {
    m_cache.Store(key, bitmap);
}

wxBitmap* CSkinManager::GetBitmap(wxString const& name, bool flag) {
    return m_cache.GetBitmap(name, flag, [this, &name, flag]() -> wxBitmap* {
        return m_artProvider.isNull() ? nullptr : m_artProvider->GetBitmap(name, flag);
    });
}

wxBitmap* CSkinManager::GetBitmap(wxString const& name, int width, int height, bool flag) {
    return m_cache.GetBitmap(name, width, height, [this, &name, flag]() -> wxBitmap* {
        return m_artProvider.isNull() ? nullptr : m_artProvider->GetBitmap(name, flag);
    });
}

wxBitmap* CSkinManager::GetBitmapForScrollingHint(SideType side) {
    switch (side) {
    case SideTypeLeft: return GetBitmap(BITMAP_ARROWS_LEFT, true);
    case SideTypeTop: return GetBitmap(BITMAP_ARROWS_TOP, true);
    case SideTypeRight: return GetBitmap(BITMAP_ARROWS_RIGHT, true);
    case SideTypeBottom: return GetBitmap(BITMAP_ARROWS_BOTTOM, true);
    }
    return nullptr;
}

wxBitmap* CSkinManager::GetSmallBitmapForArrangeType(ArrangeType type) {
    switch (type) {
    case ArrangeTypeCenter: return GetBitmap(BITMAP_16X16_CENTER, true);
    case ArrangeTypeCenterVertical: return GetBitmap(BITMAP_16X16_CENTER_VERT, true);
    case ArrangeTypeCenterHorizontal: return GetBitmap(BITMAP_16X16_CENTER_HOR, true);
    case ArrangeTypeFitTo: return GetBitmap(BITMAP_16X16_FIT, true);
    default: return nullptr;
    }
}

wxString CSkinManager::GetBitmapEffectText(wxString const& name) {
    return CSkinCache::GetBitmapEffectText(name);
}

wxCursor* CSkinManager::GetStockCursor(int id) {
    return m_cache.GetStockCursor(id);
}

wxColour CSkinManager::GetColour(int index) {
    switch (index) {
    case 0: return wxColour(191, 191, 191);
    case 1: return wxColour(128, 128, 128);
    default: return wxColour(0, 0, 0);
    }
}

wxBitmap* CSkinManager::GetBitmapForKey(wxKeyCode, wxString const& text, wxString const& name) {
    return m_cache.GetBitmapForKey(text, name);
}

} // namespace graphics
