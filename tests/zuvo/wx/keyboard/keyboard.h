#ifndef KEYBOARDTEST_KEYBOARD_H
#define KEYBOARDTEST_KEYBOARD_H

namespace keyboardtest {

// Whether wxWidgets runs on a display.
bool hasDisplay();

} // namespace keyboardtest

#endif
