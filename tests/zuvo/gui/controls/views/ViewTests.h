// What the tests of the text fields, sliders, scroll content panels and cell
// view parts share: a linked frame over a window system with all fake cores.
#ifndef TESTS_ZUVO_GUI_CONTROLS3_VIEWTESTS_H
#define TESTS_ZUVO_GUI_CONTROLS3_VIEWTESTS_H

#include "zuvo/gui/controls/ControlTests.h"
#include "zuvo/gui/support/FakeViewCores.h"

namespace gui_test {

// A linked frame "F" over the cores of every control; the log starts empty.
struct SViewFrame : SControlFrame {
    SViewFrame() : view(ui) {}

    SFakeViewControls view;
};

// The reference count of an object known by an interface.
inline int refCount(IBase const* object) {
    return dynamic_cast<CReferencable const&>(*object).getRefCount();
}

} // namespace gui_test

#endif
