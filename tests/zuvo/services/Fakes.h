// Stand-ins for the clock, the keyboard and the system service, and string
// helpers, for the tests of the framework's services.
#ifndef TESTS_ZUVO_SERVICES_FAKES_H
#define TESTS_ZUVO_SERVICES_FAKES_H

#include <atomic>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "zuvo/services/Keyboard.h"
#include "zuvo/services/System.h"
#include "zuvo/services/TimeManager.h"
#include "zuvo/core/URI.h"

namespace services_test {

using namespace zuvo;

inline std::string utf8(String const& text) {
    if (text->isNull()) return "<null>";
    String z = toUTF8N(text);
    return std::string(reinterpret_cast<char const*>(z->getData()), static_cast<size_t>(z->getDataBytes()));
}

// A string from UTF-8 text; null gives the null string.
inline String str(char const* text) {
    return text ? toStringObjectFromUTF8(text, static_cast<int>(std::strlen(text))) : String(nil);
}

// The time that the clock tells; tests set it.
struct FakeTime {
    static inline std::atomic<long long> now{1000000};
};

class CFakeClock : public CObject, public virtual ITimeManager {
public:
    long long getTimeMillis() const override { return FakeTime::now.load(); }
};

// The keys that the keyboard reports down; tests set them.
struct FakeKeys {
    static inline std::mutex mutex;
    static inline std::set<int> down;
    static inline int queries = 0;

    static void set(std::set<int> const& keys) {
        std::lock_guard<std::mutex> lock(mutex);
        down = keys;
    }
};

class CFakeKeyboard : public CObject, public virtual IKeyboardManager {
public:
    bool isKeyDownEventBased(int key) const override {
        std::lock_guard<std::mutex> lock(FakeKeys::mutex);
        ++FakeKeys::queries;
        return FakeKeys::down.count(key) != 0;
    }
    bool canCheckCurrentKeyState() const override { return false; }
    bool isKeyDownNow(int key) const override { return isKeyDownEventBased(key); }
    String keyToString(int) const override { return String(nil); }
    int stringToKey(String const&) const override { return 0; }
};

// Renders a file URI as its path.
class CFakeSystem : public CObject, public virtual ISystem {
public:
    void signalExit() override {}
    bool isExitSignalled() const override { return false; }
    String uriToNativePath(IURI const& uri, bool otherSchemesAsText) const override {
        if (uri.isEmpty()) return String();
        if (!uri.hasScheme() || uri.hasScheme(String("file"))) return uri.getPath();
        return otherSchemesAsText ? uri.toString() : String();
    }
};

inline PT<ITimeManager> createFakeClock() {
    return newObj<CFakeClock>();
}

inline PT<IKeyboardManager> createFakeKeyboard() {
    return newObj<CFakeKeyboard>();
}

inline PT<ISystem> createFakeSystem() {
    return newObj<CFakeSystem>();
}

} // namespace services_test

#endif
