// Key codes of the framework and the keyboard service.
//
// A key code is 0 for no key, the character of the key when positive (8
// Backspace, 9 Tab, 27 Escape, 32 Space, the digits 48 to 57, the letters as
// the lower-case codes 97 to 122) and a special key when negative (-1 Enter,
// -2 Control, -3 Shift, -4 Alt, -5 Pause, -6 PageDown, -7 PageUp, -8 End,
// -9 Home, -10 to -13 the arrows left, right, up, down, -14 Insert, -15 Delete,
// -31 to -54 the function keys F1 to F24).
#ifndef ZUVO_KEYBOARD_H
#define ZUVO_KEYBOARD_H

#include "zuvo/core/Global.h"
#include "zuvo/core/String.h"

namespace zuvo {

class ZUVO_API IKeyboardManager : public virtual IBase {
public:
    // Whether the key is held down.
    virtual bool isKeyDownEventBased(int key) const = 0;
    // Whether isKeyDownNow can ask the keyboard's state at this moment.
    virtual bool canCheckCurrentKeyState() const = 0;
    // Whether the key is held down at this moment.
    virtual bool isKeyDownNow(int key) const = 0;
    // The key's name: the empty text for 0, a one-character text for a
    // character key without a name, the null string for an unknown special key.
    virtual String keyToString(int key) const = 0;
    // The code of a name, without regard to case; a single character gives
    // its own code; anything else 0.
    virtual int stringToKey(String const& name) const = 0;

    ZUVO_DECLARE_GLOBAL_INSTANCE(IKeyboardManager)
};

ZUVO_API PT<IKeyboardManager> createGlobalKeyboardManager();

} // namespace zuvo

#endif
