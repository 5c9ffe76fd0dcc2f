// What the package reader asks of the process while the skin tests run: a
// window system whose default font is "default" of height 13, and a font
// factory that records what it was asked for.
#ifndef TESTS_ZUVO_GUI_SKIN_PACKAGEFAKES_H
#define TESTS_ZUVO_GUI_SKIN_PACKAGEFAKES_H

#include <string>
#include <vector>

#include "zuvo/gui/drawing/Font.h"
#include "zuvo/gui/support/FakeFont.h"
#include "zuvo/gui/support/FakeWindowSystem.h"

namespace skintest {

struct SFontRequest {
    std::string name;
    int height;
    int style;
    int antiAlias;
};

class CRecordingFontFactory : public zuvo::CObject, public virtual zuvo::gui::IFontFactory {
public:
    zuvo::PT<zuvo::gui::IFont> createFont(zuvo::String const& name, int height, int style, int antiAlias,
                                          zuvo::TConstOptArg<zuvo::IValueList>) override {
        zuvo::String bytes = zuvo::toUTF8N(name);
        std::string text(reinterpret_cast<char const*>(bytes->getData()), static_cast<size_t>(bytes->getDataBytes()));
        requests.push_back(SFontRequest{text, height, style, antiAlias});
        return zuvo::newObj<gui_test::CFakeFont>(6, height, 0, 0, text);
    }
    bool isFontInstalled(zuvo::String const&) override { return true; }

    std::vector<SFontRequest> requests;
};

class CDefaultFontWindowSystem : public gui_test::CFakeWindowSystem {
public:
    zuvo::PT<zuvo::gui::IFont> getDefaultFont() override {
        return zuvo::newObj<gui_test::CFakeFont>(6, 10, 3, 0, "default");
    }
};

inline zuvo::P<CRecordingFontFactory>& recordingFontFactory() {
    static zuvo::P<CRecordingFontFactory> factory = zuvo::newObj<CRecordingFontFactory>();
    return factory;
}

// For the creation functions of the global instances.
inline zuvo::PT<zuvo::gui::IFontFactory> createRecordingFontFactory() {
    return zuvo::PT<zuvo::gui::IFontFactory>(recordingFontFactory());
}

inline zuvo::PT<zuvo::gui::IWindowSystem> createDefaultFontWindowSystem() {
    return zuvo::newObj<CDefaultFontWindowSystem>();
}

}  // namespace skintest

#endif
