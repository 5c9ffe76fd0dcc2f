// What the tests of the container windows share: a linked frame over a window
// system with every fake core, and small readers of window state.
#ifndef TESTS_ZUVO_GUI_CONTAINERS_CONTAINERTESTS_H
#define TESTS_ZUVO_GUI_CONTAINERS_CONTAINERTESTS_H

#include <string>
#include <vector>

#include "zuvo/gui/controls/ControlTests.h"
#include "zuvo/gui/support/FakeContainerCores.h"
#include "zuvo/gui/support/RecordingDraw.h"

namespace gui_test {

// A linked frame "F" over the cores of every control and container; the log
// starts empty.
struct SContainerFrame : SControlFrame {
    SContainerFrame() : containers(ui) {}

    SFakeContainers containers;
};

// The reference count of an object known by an interface.
inline int refCount(IBase const* object) {
    return dynamic_cast<CReferencable const&>(*object).getRefCount();
}

// "x,y" of a window's position, "w x h" of its size.
inline std::string positionOf(IWindow const* window) {
    return pointText(window->getPosition());
}

// "w[!]xh[!]": a layout size with its final flags.
inline std::string layoutText(CLayoutSize const& size) {
    return std::to_string(size.width) + (size.widthFinal ? "!" : "") + "x" + std::to_string(size.height) +
           (size.heightFinal ? "!" : "");
}

// The children of a window, in order.
inline std::vector<IWindow*> childrenOf(IWindow* window) {
    std::vector<IWindow*> out;
    P<IEnum> walk = window->getChildrenEnum();
    while (walk->hasMore()) {
        P<IBase> next = walk->next();
        out.push_back(cast<IWindow>(next.get()));
    }
    return out;
}

} // namespace gui_test

#endif
