// The keyboard service over wxWidgets, with the conversion between the
// framework's key codes and those of wxWidgets' key events.
#ifndef ZUVO_WX_KEYBOARDMANAGER_H
#define ZUVO_WX_KEYBOARDMANAGER_H

#include "zuvo/services/Keyboard.h"
#include "zuvo/containers/SimpleHashTable.h"

namespace zuvo {
namespace wx {

class ZUVO_API IWXKeyboardManager : public virtual IKeyboardManager {
public:
    // The framework's code of a wxWidgets key code; 0 when there is none.
    virtual int wxKeyToKey(int wxKey) const = 0;
    // The wxWidgets key code of a framework key code; 0 when there is none.
    virtual int keyTowxKey(int key) const = 0;
};

// The tables are filled once by the constructor and only read afterwards, so
// the conversions need no lock. Key states are asked on the GUI thread.
class ZUVO_API CKeyboardManager : public CObject, public virtual IWXKeyboardManager {
public:
    CKeyboardManager();
    ~CKeyboardManager() override;
    CKeyboardManager(CKeyboardManager const&) = delete;
    CKeyboardManager& operator=(CKeyboardManager const&) = delete;

    // Both ask wxWidgets only for keys that have a wxWidgets code, and only
    // where it can answer: on an X11 display every such key, on another
    // display Control, Shift and Alt; without a running GUI application or a
    // display the answer is false.
    bool isKeyDownEventBased(int key) const override;
    // Always true.
    bool canCheckCurrentKeyState() const override;
    bool isKeyDownNow(int key) const override;
    int wxKeyToKey(int wxKey) const override;
    int keyTowxKey(int key) const override;
    String keyToString(int key) const override;
    int stringToKey(String const& name) const override;

private:
    TSimpleHashTable<int, int> m_wxKeyToKey;
    TSimpleHashTable<int, int> m_keyToWxKey;
    TSimpleHashTable<String, int> m_nameToKey;
    TSimpleHashTable<int, String> m_keyToName;
};

} // namespace wx
} // namespace zuvo

#endif
