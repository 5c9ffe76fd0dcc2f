// A font of no back-end for tests: every character the same width, fixed
// metrics, no derived fonts. A back-end's core window refuses it.
#ifndef TESTS_ZUVO_GUI_SUPPORT_FAKEFONT_H
#define TESTS_ZUVO_GUI_SUPPORT_FAKEFONT_H

#include <string>
#include <typeinfo>

#include "zuvo/core/Errors.h"
#include "zuvo/core/String.h"
#include "zuvo/gui/drawing/Font.h"

namespace gui_test {

class CFakeFont : public zuvo::CObject, public virtual zuvo::gui::IFont {
public:
    explicit CFakeFont(int charWidth = 6, int ascent = 10, int descent = 3, int leading = 0,
                       std::string name = "font")
        : charWidth(charWidth), ascent(ascent), descent(descent), leading(leading), name(std::move(name)) {}

    zuvo::String getName() const override { return zuvo::toStringObjectFromUTF8(name.c_str(), -1); }
    int getStyle() const override { return 0; }
    int getAntiAlias() const override { return -1; }
    int getHeight() const override { return ascent + descent; }
    int getAscent() const override { return ascent; }
    int getDescent() const override { return descent; }
    int getLeading() const override { return leading; }
    zuvo::PT<zuvo::gui::IFont> createDerivedFont(int, int, zuvo::TConstOptArg<zuvo::IValueList>) override {
        throw zuvo::CMethodNotImplementedError(zuvo::String("createDerivedFont"), nullptr, &typeid(*this));
    }

    // The text's width in this font.
    int measure(zuvo::String const& text) const { return charWidth * text->getLength(); }
    // The height of a line: ascent plus descent.
    int height() const { return ascent + descent; }

    int charWidth;
    int ascent;
    int descent;
    int leading;
    std::string name;
};

// The name of a fake font, "-" for none or another kind.
inline std::string fontName(zuvo::gui::IFont const* font) {
    CFakeFont const* fake = dynamic_cast<CFakeFont const*>(font);
    return fake ? fake->name : std::string("-");
}

} // namespace gui_test

#endif
