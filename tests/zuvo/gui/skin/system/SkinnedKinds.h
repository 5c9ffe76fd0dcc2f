// The widget kinds that the skinned window system makes itself, in the order
// of its table: the factory's name, a check of the skinned factory's class
// and the default skin id of the kind.
#ifndef TESTS_ZUVO_GUI_SKIN_SYSTEM_SKINNEDKINDS_H
#define TESTS_ZUVO_GUI_SKIN_SYSTEM_SKINNEDKINDS_H

#include <string>
#include <vector>

#include "zuvo/gui/skin/CoreButton.h"
#include "zuvo/gui/skin/CoreCheckFields.h"
#include "zuvo/gui/skin/CoreSliderBar.h"
#include "zuvo/gui/skin/CoreTabView.h"
#include "zuvo/gui/skin/CoreTextFields.h"

namespace skinsystest {

struct SkinnedKind {
    char const* name;
    bool (*isSkinnedFactory)(zuvo::IBase* object);
    char const* skinID;
};

template <class F> bool isA(zuvo::IBase* object) { return dynamic_cast<F*>(object) != nullptr; }

inline std::vector<SkinnedKind> skinnedKinds() {
    namespace skin = zuvo::gui::skin;
    return {
        {"zuvo.gui.CoreTextFieldFactory", &isA<skin::CCoreTextFieldFactory>, "textfield"},
        {"zuvo.gui.CoreTextAreaFactory", &isA<skin::CCoreTextAreaFactory>, "textarea"},
        {"zuvo.gui.CoreButtonFactory", &isA<skin::CCoreButtonFactory>, "button"},
        {"zuvo.gui.CoreSliderBarFactory", &isA<skin::CCoreSliderBarFactory>, "sliderbar"},
        {"zuvo.gui.CoreTabViewFactory", &isA<skin::CCoreTabViewFactory>, "tabview"},
        {"zuvo.gui.CoreCheckBoxFactory", &isA<skin::CCoreCheckBoxFactory>, "checkbox"},
        {"zuvo.gui.CoreSelectFieldFactory", &isA<skin::CCoreSelectFieldFactory>, "selectfield"},
    };
}

} // namespace skinsystest

#endif
