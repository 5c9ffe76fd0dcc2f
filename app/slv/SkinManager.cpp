/*
 * Answers requests for the skin's pictures, icon, cursors, colours and text bitmaps. A picture
 * request goes to m_cache together with a callback to LoadFile, which reads the file from the skin
 * folder through m_files. The folder is one value for the whole process and is looked up again at
 * each load, but the constructor reads the small pictures and "skin.xml" once. SetAppSkinPath
 * therefore has to run before the first call of CSkinManager::Get, or the manager starts with
 * transparent item pictures and the default colours.
 */
#include "slv/SkinManager.h"

#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/log.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/xml/xml.h>

#include "graphics/text/XmlProperty.h"
#include "wxutil/WXString.h"
#include "wxutil/XmlInput.h"
#include "zuvo/values/StringLocalizer.h"

namespace slv {

// A const at namespace scope would be local to this source file; the extern declarations in the
// header give these names external linkage. They are built during static initialisation, so the
// initialiser of a global in another source file cannot count on them.
wxString const ICO_MAIN = "main.ico";
wxString const BITMAP_SPLASH_FRAME = "Splash.png";
wxString const BITMAP_HEADERWINDOW_TITLE = "title.png";
wxString const BITMAP_HEADERWINDOW_TITLE_FIXED = "title_fixed.png";
wxString const BITMAP_POPUP_TITLE = "PopupTitle.png";
wxString const BITMAP_THUMB_EMPTY = "theme_empty_thumb.PNG";
wxString const BITMAP_TEMPLATE_BACKGROUND = "template_background.png";
wxString const BITMAP_DVD_CASE = "dvdbutton.png";
wxString const BITMAP_DVD_BOOKLET = "BookletButton.png";
wxString const BITMAP_SLIM_CASE = "SlimCase.png";
wxString const BITMAP_JEWEL_CASE = "JewelCaseButton.png";
wxString const BITMAP_BLURAY_CASE = "blue_ray_button.png";
wxString const BITMAP_DISC = "DiscButton.png";
wxString const BITMAP_24X24_SAVE = "24x24_Save.png";
wxString const BITMAP_24X24_NEW = "24x24_Save As.png";
wxString const BITMAP_24X24_OPEN = "24x24_Open.png";
wxString const BITMAP_24X24_MAINMENU = "24x24_MainMenu.png";
wxString const BITMAP_24X24_FREEDB = "24x24_FreeDB.png";
wxString const BITMAP_SAVE_TEMPLATE = "24x24_SaveTemplate.png";
wxString const BITMAP_16X16_OPEN = "16x16_Open.png";
wxString const BITMAP_16X16_NEW = "16x16_New.png";
wxString const BITMAP_16X16_SAVE = "16x16_Save.png";
wxString const BITMAP_16X16_SAVEAS = "16x16_Save As.png";
wxString const BITMAP_16X16_EXIT = "16x16_Exit.png";
wxString const BITMAP_16X16_ABOUT = "16x16_About.png";
wxString const BITMAP_16X16_DELETE = "16x16_Remove (Delete).png";
wxString const BITMAP_16X16_IMPORT = "16x16_Import.png";
wxString const BITMAP_16X16_DVDCASE = "16x16_dvdcase.png";
wxString const BITMAP_16X16_BOOKLET = "16x16_Booklet.png";
wxString const BITMAP_16X16_SLIMCASE = "16x16_SlimCase.png";
wxString const BITMAP_16X16_JEWELCASE = "16x16_JewelCaseButton.png";
wxString const BITMAP_16X16_DISC = "16x16_Disc.png";
wxString const BITMAP_16X16_BLURAY = "16x16_blue_ray_button.png";
wxString const BITMAP_16X16_ROTATE_LEFT = "16x16_RotateLeft.png";
wxString const BITMAP_16X16_ROTATE_RIGHT = "16x16_RotateRight.png";
wxString const BITMAP_16X16_MIRROR_X = "16x16_mirror_x.png";
wxString const BITMAP_16X16_MIRROR_Y = "16x16_mirror_y.png";
wxString const BITMAP_16X16_BACKGROUND = "16x16_background.png";
wxString const BITMAP_16X16_UP = "16x16_up.png";
wxString const BITMAP_16X16_DOWN = "16x16_Down.png";
wxString const BITMAP_16X16_READONLY = "16x16_Readonly.png";
wxString const BITMAP_16X16_NOT_READONLY = "16x16_NotReadonly.png";
wxString const BITMAP_KEY_ALT = "KEY_ALT";
wxString const BITMAP_KEY_CONTROL = "KEY_CONTROL";
wxString const BITMAP_KEY_SHIFT = "KEY_SHIFT";

namespace {

// Being local to the function, the path is built on first use, whatever the order of static
// initialisation. The reference lets SetAppSkinPath assign to it.
wxFileName& SkinPath() {
    static wxFileName path;
    return path;
}

// Side of the small item-type pictures.
int const SmallSize = 16;

// Indexed like m_Colours: 0/1 editor gradient, 2/3 view gradient, 4/5 greys. The array takes its
// size from this list, so a change of ColourCount needs a matching entry here, or GetColour reads
// past the end. LoadSkinFile sets only 0 to 3, so 4 and 5 come from here whatever the skin says.
wxColour const DefaultColours[] = {wxColour(218, 235, 253), wxColour(173, 206, 237), wxColour(218, 235, 253),
                                   wxColour(173, 206, 237), wxColour(161, 161, 161), wxColour(224, 224, 224)};

// The label of a key cap in the current language.
wxString KeyLabel(char const* key, char const* defaultText) {
    // Only the constructor asks for labels, so its key caps are in the language in force when the
    // manager is made.
    zuvo::P<zuvo::IStringLocalizer> localizer = zuvo::IStringLocalizer::getGlobalInstance();
    return wxutil::toWXString(localizer->getLocalString(zuvo::String(key), zuvo::String(defaultText)));
}

// What the image list holds for a small picture: the picture at 16 × 16, or
// a transparent image where there is none, so that each item type keeps its
// index.
wxBitmap SmallImage(wxBitmap const* bitmap) {
    if (bitmap != nullptr && bitmap->IsOk()) {
        // Each picture in the list has to have the list's size. A 16 × 16 picture goes in as it
        // is; another is stretched without regard to its proportions, so 32 × 16 also becomes 16 ×
        // 16.
        if (bitmap->GetWidth() == SmallSize && bitmap->GetHeight() == SmallSize) return *bitmap;
        return wxBitmap(bitmap->ConvertToImage().Scale(SmallSize, SmallSize, wxIMAGE_QUALITY_HIGH));
    }
    wxImage empty(SmallSize, SmallSize, true);
    // Creates the alpha channel, which has to exist before single pixels can be given a value. Its
    // contents are undefined until the loop has set each pixel to 0.
    empty.SetAlpha();
    for (int y = 0; y < SmallSize; ++y) {
        for (int x = 0; x < SmallSize; ++x) empty.SetAlpha(x, y, 0);
    }
    return wxBitmap(empty);
}

// The file of that name in the skin folder; false while no folder is set.
bool SkinFile(wxString const& name, wxFileName& file) {
    wxString const folder = GetAppSkinPath().GetFullPath();
    if (folder.empty()) return false;
    // DirName takes the whole text as a folder, even without a closing separator. With
    // "/skins/default" and "main.ico" the result is "/skins/default/main.ico"; otherwise "default"
    // could pass for a file name and be replaced.
    file = wxFileName::DirName(folder);
    file.SetFullName(name);
    return true;
}

// Reads a gradient element's two colours into start and end.
void ReadGradient(wxXmlNode* root, wxString const& name, wxColour& start, wxColour& end, bool& startSet,
                  bool& endSet) {
    // Without the element the colours and both flags stay as they were, so GetColour goes on
    // giving the default or the colour of an earlier load.
    wxXmlNode* gradient = graphics::FindXmlChild(root, name);
    if (gradient == nullptr) return;
    // A missing attribute or a text that is no colour leaves an invalid colour.
    start = wxColour(gradient->GetAttribute("start", wxEmptyString));
    end = wxColour(gradient->GetAttribute("end", wxEmptyString));
    // Both flags are set even if only one attribute was usable. With start="#102030" and no end,
    // start becomes (16, 32, 48), while end is invalid and still hides its default.
    startSet = endSet = true;
}

} // namespace

wxFileName GetAppSkinPath() {
    return SkinPath();
}

// Later file loads use the new folder. The image list of an existing manager is not rebuilt, and
// its colours stay until LoadSkinFile is called again.
void SetAppSkinPath(wxFileName const& folder) {
    SkinPath() = folder;
}

ZUVO_DEFINE_CLASS_GLOBAL_INSTANCE(CSkinManager)

CSkinManager* CSkinManager::Get() {
    return getGlobalInstance().get();
}

// The member initialisers make m_files before the body runs, which the picture loading in the body
// depends on. Nothing in here may go through Get(), as GetBasicStyle and CreateRichTextBuffer do,
// because the global instance is still being made.
CSkinManager::CSkinManager()
    : m_pSmallItemImages(nullptr), m_pIcon(nullptr), m_files(zuvo::newObj<graphics::CArtProvider>()) {
    // The flags have no value of their own at first, and LoadSkinFile sets them only to true, so
    // they are cleared before it runs.
    for (bool& set : m_bColourSet) set = false;
    m_pSmallItemImages = new wxImageList(SmallSize, SmallSize, true, 1);
    // The first Add gets index 0, so index and ItemType agree as long as ItemTypeDVDCase is 0. A
    // type without a picture still adds a transparent one; leaving it out would shift all that
    // follow.
    for (int type = ItemTypeDVDCase; type <= ItemTypeBluRayCase; ++type)
        m_pSmallItemImages->Add(SmallImage(GetSmallBitmapForItemType(static_cast<ItemType>(type))));
    CreateStyles();
    // The returned pointers are dropped on purpose: the call is made to put the key caps into
    // m_cache under their names.
    GetBitmapForKey(WXK_ALT, KeyLabel("slv.Keyname.Alt", "Alt"), BITMAP_KEY_ALT);
    GetBitmapForKey(WXK_CONTROL, KeyLabel("slv.Keyname.Ctrl", "Ctrl"), BITMAP_KEY_CONTROL);
    GetBitmapForKey(WXK_SHIFT, KeyLabel("slv.Keyname.Shift", "Shift"), BITMAP_KEY_SHIFT);
    wxFileName skinFile;
    // Without a folder or a "skin.xml" the flags stay false and GetColour answers from
    // DefaultColours.
    if (SkinFile("skin.xml", skinFile) && skinFile.FileExists()) LoadSkinFile(skinFile);
}

CSkinManager::~CSkinManager() {
    // Windows that were given this list do not own it, so it is freed here, once. m_pIcon is null
    // if GetIcon was never called, which delete accepts.
    delete m_pSmallItemImages;
    delete m_pIcon;
}

wxBitmap* CSkinManager::LoadFile(wxString const& name) {
    wxFileName folder = GetAppSkinPath();
    if (folder.GetFullPath().empty()) return nullptr;
    // The folder is handed over before each load, so a change through SetAppSkinPath takes effect
    // without telling the manager.
    m_files->SetSkinPath(folder);
    return m_files->GetBitmap(name, true);
}

wxBitmap* CSkinManager::GetBitmap(wxString const& name, bool flag) {
    // The callback holds name by reference, so it is good only for the length of this call and
    // must not be stored.
    return m_cache.GetBitmap(name, flag, [this, &name] { return LoadFile(name); });
}

wxBitmap* CSkinManager::GetBitmap(wxString const& name, int width, int height, bool) {
    // LoadFile knows nothing of the wanted size; width and height go to m_cache, which does the
    // scaling.
    return m_cache.GetBitmap(name, width, height, [this, &name] { return LoadFile(name); });
}

wxIcon* CSkinManager::GetIcon() {
    if (m_pIcon == nullptr) {
        // The icon object is stored before the load is tried. That is why a failed load leaves an
        // invalid icon instead of null, and why the file is not read again.
        m_pIcon = new wxIcon();
        wxFileName file;
        if (SkinFile(ICO_MAIN, file) && file.FileExists()) {
            // Keeps wxWidgets' own error messages about a broken icon file from reaching the user;
            // it works until the end of this block.
            wxLogNull quiet;
            m_pIcon->LoadFile(file.GetFullPath(), wxBITMAP_TYPE_ICO, -1, -1);
        }
    }
    return m_pIcon;
}

wxCursor* CSkinManager::GetStockCursor(int id) {
    return m_cache.GetStockCursor(id);
}

wxColour CSkinManager::GetColour(int index) {
    if (index < 0 || index >= ColourCount) return wxColour(0, 0, 0);
    // Without a skin file, index 1 gives (173, 206, 237) from the defaults; index 6 was already
    // answered with black above.
    return m_bColourSet[index] ? m_Colours[index] : DefaultColours[index];
}

wxBitmap* CSkinManager::GetSmallBitmapForTargetType(TargetType type) {
    switch (type) {
    case TargetTypeDVDCase: return GetBitmap(BITMAP_16X16_DVDCASE, true);
    case TargetTypeBooklet: return GetBitmap(BITMAP_16X16_BOOKLET, true);
    case TargetTypeSlimCase: return GetBitmap(BITMAP_16X16_SLIMCASE, true);
    case TargetTypeJewelCase: return GetBitmap(BITMAP_16X16_JEWELCASE, true);
    case TargetTypeBluRayCase: return GetBitmap(BITMAP_16X16_BLURAY, true);
    case TargetTypeDisc: return GetBitmap(BITMAP_16X16_DISC, true);
    }
    // Reached only by a value that is none of the enumerators. With no default label in the
    // switch, the compiler can warn when a new target type has no case.
    return nullptr;
}

wxBitmap* CSkinManager::GetSmallBitmapForItemType(ItemType type) {
    switch (type) {
    case ItemTypeDVDCase: return GetBitmap(BITMAP_16X16_DVDCASE, true);
    case ItemTypeBooklet: return GetBitmap(BITMAP_16X16_BOOKLET, true);
    case ItemTypeSlimCase: return GetBitmap(BITMAP_16X16_SLIMCASE, true);
    // Front and back of a jewel case are two item types that share one picture, whereas TargetType
    // has a single value for both.
    case ItemTypeJewelCaseFront:
    case ItemTypeJewelCaseBack: return GetBitmap(BITMAP_16X16_JEWELCASE, true);
    case ItemTypeDisc: return GetBitmap(BITMAP_16X16_DISC, true);
    case ItemTypeBluRayCase: return GetBitmap(BITMAP_16X16_BLURAY, true);
    }
    return nullptr;
}

wxBitmap* CSkinManager::GetLargeBitmapForItemType(ItemType type) {
    switch (type) {
    case ItemTypeDVDCase: return GetBitmap(BITMAP_DVD_CASE, true);
    case ItemTypeBooklet: return GetBitmap(BITMAP_DVD_BOOKLET, true);
    case ItemTypeSlimCase: return GetBitmap(BITMAP_SLIM_CASE, true);
    case ItemTypeJewelCaseFront:
    case ItemTypeJewelCaseBack: return GetBitmap(BITMAP_JEWEL_CASE, true);
    case ItemTypeDisc: return GetBitmap(BITMAP_DISC, true);
    case ItemTypeBluRayCase: return GetBitmap(BITMAP_BLURAY_CASE, true);
    }
    return nullptr;
}

wxBitmap* CSkinManager::GetBackgroundBitmapForItemType(ItemType type, wxString const& name) {
    return GetBitmap(ItemTypeToXml(type) + "," + name + ".png", true);
}

wxBitmap* CSkinManager::GetSmallBitmapForLanguage(wxString language) {
    return GetBitmap(language + ".png", true);
}

wxBitmap* CSkinManager::GetBitmapForKey(wxKeyCode, wxString const& label, wxString name) {
    return m_cache.GetBitmapForKey(label, name);
}

wxImageList* CSkinManager::GetSmallItemImages() {
    return m_pSmallItemImages;
}

void CSkinManager::SetMenuImages(wxMenuItem*, wxString const&) {}

void CSkinManager::LoadSkinFile(wxFileName file) {
    wxXmlDocument document;
    // Any result but Loaded ends here, before a colour is touched. Loading a second file replaces
    // only the gradients it names.
    if (wxutil::LoadXmlFile(document, file.GetFullPath()) != wxutil::XmlLoad::Loaded) return;
    wxXmlNode* root = document.GetRoot();
    if (root == nullptr) return;
    ReadGradient(root, "view-gradient", m_Colours[2], m_Colours[3], m_bColourSet[2], m_bColourSet[3]);
    ReadGradient(root, "editor-gradient", m_Colours[0], m_Colours[1], m_bColourSet[0], m_bColourSet[1]);
}

wxRichTextStyleSheet* CSkinManager::GetStyleSheet() const {
    return m_cache.GetStyleSheet();
}

void CSkinManager::CreateStyles() {
    m_cache.CreateStyles();
}

wxRichTextAttr CSkinManager::GetBasicStyle() {
    // Takes the style sheet of the global instance, not of this object, and the first such call
    // may create that instance.
    return graphics::CSkinCache::GetBasicStyle(Get()->GetStyleSheet());
}

wxRichTextBuffer* CSkinManager::CreateRichTextBuffer(wxRichTextBuffer const* source) {
    return graphics::CSkinCache::CreateRichTextBuffer(source, Get()->GetStyleSheet());
}

wxString CSkinManager::GetBitmapEffectText(wxString const& name) {
    return graphics::CSkinCache::GetBitmapEffectText(name);
}

wxBitmap* CSkinManager::GetShadowedText(wxString const& text, wxFont const& font, wxColour const& textColour,
                                        wxColour const& shadowColour, int maxWidth) {
    return m_cache.GetShadowedText(text, font, textColour, shadowColour, maxWidth);
}

wxBitmap* CSkinManager::GetStyledText(wxString const& text, int style, int maxWidth) {
    return m_cache.GetStyledText(text, style, maxWidth);
}

} // namespace slv
