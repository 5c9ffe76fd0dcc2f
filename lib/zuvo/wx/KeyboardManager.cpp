#include "zuvo/wx/KeyboardManager.h"

#include <wx/app.h>
#include <wx/defs.h>
#include <wx/utils.h>

namespace zuvo {

ZUVO_DEFINE_GLOBAL_INSTANCE(IKeyboardManager, createGlobalKeyboardManager)

namespace wx {

namespace {

struct SKeyRow {
    int key;
    int wxKey;
    char const* name;
};

// The named keys. The wxWidgets codes are those of the key events; their
// numbers are fixed, so the table states them and checks them below.
const SKeyRow g_KeyTable[] = {
    {8, WXK_BACK, "Backspace"},
    {9, WXK_TAB, "Tab"},
    {27, WXK_ESCAPE, "Escape"},
    {32, WXK_SPACE, "Space"},
    {-1, WXK_RETURN, "Enter"},
    {-2, WXK_CONTROL, "Control"},
    {-3, WXK_SHIFT, "Shift"},
    {-4, WXK_ALT, "Alt"},
    {-5, WXK_PAUSE, "Pause"},
    {-6, WXK_PAGEDOWN, "PageDown"},
    {-7, WXK_PAGEUP, "PageUp"},
    {-8, WXK_END, "End"},
    {-9, WXK_HOME, "Home"},
    {-10, WXK_LEFT, "LeftArrow"},
    {-11, WXK_RIGHT, "RightArrow"},
    {-12, WXK_UP, "UpArrow"},
    {-13, WXK_DOWN, "DownArrow"},
    {-14, WXK_INSERT, "Insert"},
    {-15, WXK_DELETE, "Delete"},
    {-31, WXK_F1, "F1"},
    {-32, WXK_F2, "F2"},
    {-33, WXK_F3, "F3"},
    {-34, WXK_F4, "F4"},
    {-35, WXK_F5, "F5"},
    {-36, WXK_F6, "F6"},
    {-37, WXK_F7, "F7"},
    {-38, WXK_F8, "F8"},
    {-39, WXK_F9, "F9"},
    {-40, WXK_F10, "F10"},
    {-41, WXK_F11, "F11"},
    {-42, WXK_F12, "F12"},
    {-43, WXK_F13, "F13"},
    {-44, WXK_F14, "F14"},
    {-45, WXK_F15, "F15"},
    {-46, WXK_F16, "F16"},
    {-47, WXK_F17, "F17"},
    {-48, WXK_F18, "F18"},
    {-49, WXK_F19, "F19"},
    {-50, WXK_F20, "F20"},
    {-51, WXK_F21, "F21"},
    {-52, WXK_F22, "F22"},
    {-53, WXK_F23, "F23"},
    {-54, WXK_F24, "F24"},
    {0, 0, nullptr},
};

static_assert(WXK_BACK == 8 && WXK_TAB == 9 && WXK_ESCAPE == 27 && WXK_SPACE == 32, "character keys");
static_assert(WXK_RETURN == 13 && WXK_DELETE == 127, "Enter and Delete");
static_assert(WXK_CONTROL == 308 && WXK_SHIFT == 306 && WXK_ALT == 307, "modifier keys");
static_assert(WXK_PAUSE == 310 && WXK_PAGEDOWN == 367 && WXK_PAGEUP == 366, "page keys");
static_assert(WXK_END == 312 && WXK_HOME == 313 && WXK_INSERT == 322, "cursor block");
static_assert(WXK_LEFT == 314 && WXK_RIGHT == 316 && WXK_UP == 315 && WXK_DOWN == 317, "arrows");
static_assert(WXK_F1 == 340 && WXK_F12 == 351 && WXK_F24 == 363, "function keys");
static_assert(WXK_F24 - WXK_F1 == 23, "the function keys are consecutive");

bool isModifier(int wxKey) {
    return wxKey == WXK_CONTROL || wxKey == WXK_SHIFT || wxKey == WXK_ALT;
}

// wxWidgets reads the key state from the display: on X11 for every key, on
// other displays only for the modifiers (it asserts for others), and without
// a display not at all. The display exists once a GUI application object has
// started; before that even asking for it fails.
bool queryKeyState(int wxKey) {
    wxAppConsole* app = wxAppConsole::GetInstance();
    if (!app || !app->IsGUI()) return false;
    wxDisplayInfo display = wxGetDisplayInfo();
    if (display.type == wxDisplayX11 && display.dpy) return wxGetKeyState(static_cast<wxKeyCode>(wxKey));
    if (display.type == wxDisplayWayland && isModifier(wxKey)) {
        return wxGetKeyState(static_cast<wxKeyCode>(wxKey));
    }
    return false;
}

} // namespace

CKeyboardManager::CKeyboardManager()
    : m_wxKeyToKey(0, 0.8, 2.0), m_keyToWxKey(0, 0.8, 2.0), m_nameToKey(0, 0.8, 2.0),
      m_keyToName(0, 0.8, 2.0) {
    for (SKeyRow const* row = g_KeyTable; row->key != 0; ++row) {
        m_keyToWxKey.set(row->key, row->wxKey);
        m_wxKeyToKey.set(row->wxKey, row->key);
        String name(row->name);
        m_keyToName.set(row->key, name);
        m_nameToKey.set(String(name->toLower()), row->key);
    }
    for (int c = '0'; c <= '9'; ++c) {
        m_keyToWxKey.set(c, c);
        m_wxKeyToKey.set(c, c);
    }
    for (int c = 'a'; c <= 'z'; ++c) {
        m_keyToWxKey.set(c, c - 32);
        m_wxKeyToKey.set(c - 32, c);
    }
}

CKeyboardManager::~CKeyboardManager() {}

bool CKeyboardManager::isKeyDownEventBased(int key) const {
    return isKeyDownNow(key);
}

bool CKeyboardManager::canCheckCurrentKeyState() const {
    return true;
}

bool CKeyboardManager::isKeyDownNow(int key) const {
    int const* wxKey = m_keyToWxKey.find(key);
    if (!wxKey) return false;
    return queryKeyState(*wxKey);
}

int CKeyboardManager::wxKeyToKey(int wxKey) const {
    int const* key = m_wxKeyToKey.find(wxKey);
    return key ? *key : 0;
}

int CKeyboardManager::keyTowxKey(int key) const {
    int const* wxKey = m_keyToWxKey.find(key);
    return wxKey ? *wxKey : 0;
}

String CKeyboardManager::keyToString(int key) const {
    if (key == 0) return String();
    if (String const* name = m_keyToName.find(key)) return *name;
    if (key > 0) {
        unsigned int character = static_cast<unsigned int>(key);
        return toUTF32StringObject(&character, 1);
    }
    return String(nil);
}

int CKeyboardManager::stringToKey(String const& name) const {
    if (name->isNull()) return 0;
    if (int const* key = m_nameToKey.find(String(name->toLower()))) return *key;
    if (name->getLength() == 1) return static_cast<int>(name->getCharAt(0));
    return 0;
}

} // namespace wx
} // namespace zuvo
