// A window system without a back-end: fixed screen answers, no fonts, cursors
// or drawing surfaces. Tests fill its store with the fake core factory.
#ifndef TESTS_ZUVO_GUI_SUPPORT_FAKEWINDOWSYSTEM_H
#define TESTS_ZUVO_GUI_SUPPORT_FAKEWINDOWSYSTEM_H

#include <string>
#include <typeinfo>

#include "zuvo/core/Errors.h"
#include "zuvo/values/MultiFormatData.h"
#include "zuvo/gui/drawing/Font.h"
#include "zuvo/gui/drawing/MouseCursor.h"
#include "zuvo/gui/window/WindowSystem.h"

namespace gui_test {

using namespace zuvo;
using namespace zuvo::gui;

class CFakeWindowSystem : public CWindowSystemBase {
public:
    explicit CFakeWindowSystem(std::string const& name = "fake") : name(name) {}

    PT<IMouseCursor> getDefaultMouseCursor(int) override { return nullptr; }
    PT<IFont> getDefaultFont() override { return nullptr; }
    PT<IBase> createDragDropOperation(IMultiFormatData*, int, int) override {
        throw CMethodNotImplementedError(String("createDragDropOperation"), nullptr, &typeid(*this));
    }
    CSize getScreenSize() override { return screenSize; }
    CPoint getMousePosition() override { return mousePosition; }
    CRect getDesktopArea() override { return desktopArea; }
    PT<IImageDraw> createImageDraw(CSize const&) override {
        throw CMethodNotImplementedError(String("createImageDraw"), nullptr, &typeid(*this));
    }

    using CWindowSystemBase::getMutex;

    // Names the window system in the logs of the cores it makes.
    std::string name;
    CSize screenSize = CSize(1280, 1024);
    CPoint mousePosition = CPoint(0, 0);
    CRect desktopArea = CRect(0, 0, 1280, 1000);
};

} // namespace gui_test

#endif
