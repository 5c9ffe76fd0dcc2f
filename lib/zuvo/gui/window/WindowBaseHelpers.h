// What the window's source files share: the error for a missing argument.
#ifndef ZUVO_GUI_WINDOWBASEHELPERS_H
#define ZUVO_GUI_WINDOWBASEHELPERS_H

#include "zuvo/core/Errors.h"
#include "zuvo/gui/window/WindowBase.h"

namespace zuvo {
namespace gui {

namespace {

[[noreturn]] inline void throwNullArgument(char const* argument, char const* method, CWindow const* window) {
    throw CInvalidArgError(String(argument), String(method), static_cast<IBase const*>(window),
                           &typeid(CWindow));
}

} // namespace

} // namespace gui
} // namespace zuvo

#endif
