#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "keyboard.h"
#include "zuvo/wx/KeyboardManager.h"

extern char** environ;

using namespace zuvo;

namespace {

std::string utf8(String const& text) {
    String bytes = toUTF8N(text);
    return std::string(reinterpret_cast<char const*>(bytes->getData()), static_cast<size_t>(bytes->getDataBytes()));
}

String str(std::string const& text) {
    return toStringObjectFromUTF8(text.data(), static_cast<int>(text.size()));
}

IKeyboardManager* keyboard() {
    return IKeyboardManager::getGlobalInstance().get();
}

wx::IWXKeyboardManager* wxKeyboard() {
    return cast<wx::IWXKeyboardManager>(IKeyboardManager::getGlobalInstance().get());
}

// ---------------------------------------------------------------- names

TEST(KeyboardManager, NamesKeys) {
    struct SCase {
        int key;
        char const* name;
    };
    SCase const cases[] = {
        {-6, "PageDown"}, {-7, "PageUp"}, {-31, "F1"}, {-42, "F12"}, {-54, "F24"}, {-1, "Enter"},
        {-2, "Control"},  {-15, "Delete"}, {8, "Backspace"}, {9, "Tab"}, {27, "Escape"}, {32, "Space"},
        // Character keys without a name are their character.
        {97, "a"}, {65, "A"}, {43, "+"}, {48, "0"}, {0xe9, "\xc3\xa9"},
        {0, ""},
    };
    for (SCase const& c : cases) {
        String name = keyboard()->keyToString(c.key);
        EXPECT_FALSE(name->isNull()) << c.key;
        EXPECT_EQ(c.name, utf8(name)) << c.key;
    }
    // Unknown special keys have no name at all.
    for (int key : {-16, -20, -30, -55, -1000}) EXPECT_TRUE(keyboard()->keyToString(key)->isNull()) << key;
}

TEST(KeyboardManager, ReadsNamesWithoutRegardToCase) {
    struct SCase {
        char const* name;
        int key;
    };
    SCase const cases[] = {
        {"PageDown", -6}, {"pagedown", -6}, {"PAGEDOWN", -6}, {"f24", -54}, {"F1", -31}, {"control", -2},
        {"SPACE", 32}, {"enter", -1}, {"leftarrow", -10},
        // One character is its own code, in the case given.
        {"a", 97}, {"A", 65}, {"+", 43}, {"\xc3\xa9", 0xe9},
        // Anything else is no key.
        {"", 0}, {"Ctrl", 0}, {"ab", 0}, {"F25", 0}, {"Page Down", 0},
    };
    for (SCase const& c : cases) EXPECT_EQ(c.key, keyboard()->stringToKey(str(c.name))) << c.name;
    EXPECT_EQ(0, keyboard()->stringToKey(String(nil)));
}

TEST(KeyboardManager, EveryNameReadsBackAsItsKey) {
    int named = 0;
    for (int key = -60; key <= 130; ++key) {
        String name = keyboard()->keyToString(key);
        if (name->isNull() || key == 0) continue;
        ++named;
        EXPECT_EQ(key, keyboard()->stringToKey(name)) << utf8(name);
    }
    // The 15 special keys, the 24 function keys and the characters 1 to 130.
    EXPECT_EQ(15 + 24 + 130, named);
}

// ---------------------------------------------------------------- wxWidgets codes

TEST(KeyboardManager, ConvertsToAndFromWxWidgetsCodes) {
    struct SCase {
        int key;
        int wxKey;
    };
    SCase const cases[] = {
        {-1, 13}, {-2, 308}, {-3, 306}, {-4, 307}, {-6, 367}, {-7, 366}, {-10, 314}, {-12, 315},
        {-15, 127}, {-31, 340}, {-54, 363}, {8, 8}, {32, 32}, {48, 48}, {57, 57}, {97, 65}, {122, 90},
    };
    for (SCase const& c : cases) {
        EXPECT_EQ(c.wxKey, wxKeyboard()->keyTowxKey(c.key)) << c.key;
        EXPECT_EQ(c.key, wxKeyboard()->wxKeyToKey(c.wxKey)) << c.wxKey;
    }
    // Keys without a wxWidgets code, and wxWidgets codes without a key.
    for (int key : {0, 65, 90, 43, -20, -100}) EXPECT_EQ(0, wxKeyboard()->keyTowxKey(key)) << key;
    for (int wxKey : {0, 97, 324, 364, 311, 1000}) EXPECT_EQ(0, wxKeyboard()->wxKeyToKey(wxKey)) << wxKey;
}

TEST(KeyboardManager, EveryConversionHasOneAnswer) {
    int converted = 0;
    for (int key = -100; key <= 400; ++key) {
        int wxKey = wxKeyboard()->keyTowxKey(key);
        if (wxKey == 0) continue;
        ++converted;
        EXPECT_EQ(key, wxKeyboard()->wxKeyToKey(wxKey)) << key;
    }
    // The key table, the digits and the letters.
    EXPECT_EQ(43 + 10 + 26, converted);
}

TEST(KeyboardManager, KeysWithoutWxWidgetsCodeAreNeverDown) {
    EXPECT_TRUE(keyboard()->canCheckCurrentKeyState());
    for (int key : {43, -20, 0, 65}) {
        EXPECT_FALSE(keyboard()->isKeyDownNow(key)) << key;
        EXPECT_FALSE(keyboard()->isKeyDownEventBased(key)) << key;
    }
}

// ---------------------------------------------------------------- key state

TEST(KeyboardState, KeysNotHeldAreUp) {
    // With a display wxWidgets is asked; without one the answer is false at once.
    // None of these keys is one that the next test holds while this may run.
    for (int key : {-2, -4, -1, 98, 54}) {
        EXPECT_FALSE(keyboard()->isKeyDownNow(key)) << key;
        EXPECT_FALSE(keyboard()->isKeyDownEventBased(key)) << key;
    }
}

bool runXdotool(std::vector<std::string> const& arguments) {
    std::vector<std::string> all{"xdotool"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string const& a : all) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Its own output would only clutter the test's.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child;
    int started = posix_spawnp(&child, "xdotool", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return false;
    int status = 0;
    if (waitpid(child, &status, 0) < 0) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Holds a key on the display and lets it go at the end.
class CHeldKey {
public:
    explicit CHeldKey(char const* name) : m_name(name), m_held(runXdotool({"keydown", name})) {}
    ~CHeldKey() {
        if (m_held) runXdotool({"keyup", m_name});
    }
    bool isHeld() const { return m_held; }
    bool release() {
        m_held = !runXdotool({"keyup", m_name});
        return !m_held;
    }

private:
    char const* m_name;
    bool m_held;
};

// The display may take a moment to show a key event from another client.
bool becomes(int key, bool down) {
    for (int i = 0; i < 200; ++i) {
        if (keyboard()->isKeyDownNow(key) == down) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(KeyboardState, FollowsTheKeysHeldOnTheDisplay) {
    if (!keyboardtest::hasDisplay()) GTEST_SKIP() << "wxWidgets has no display";
    if (!runXdotool({"version"})) GTEST_SKIP() << "xdotool is missing";
    struct SCase {
        char const* keyName;
        int key;
    };
    // A modifier, a letter and a digit: wxWidgets asks the display differently.
    for (SCase c : {SCase{"Shift_L", -3}, SCase{"a", 97}, SCase{"5", 53}}) {
        SCOPED_TRACE(c.keyName);
        ASSERT_TRUE(becomes(c.key, false));
        CHeldKey held(c.keyName);
        ASSERT_TRUE(held.isHeld());
        EXPECT_TRUE(becomes(c.key, true));
        EXPECT_TRUE(keyboard()->isKeyDownEventBased(c.key));
        EXPECT_FALSE(keyboard()->isKeyDownNow(43));
        ASSERT_TRUE(held.release());
        EXPECT_TRUE(becomes(c.key, false));
    }
}

} // namespace
