// A font of no back-end: fixed metrics, no derived fonts. A back-end's core
// window refuses it.
#ifndef TESTS_ZUVO_GUI_SUPPORT_FAKEFONT_H
#define TESTS_ZUVO_GUI_SUPPORT_FAKEFONT_H

#include <typeinfo>

#include "zuvo/Errors.h"
#include "zuvo/gui/Font.h"

namespace gui_test {

class CFakeFont : public zuvo::CObject, public virtual zuvo::gui::IFont {
public:
    explicit CFakeFont(int ascent = 10, int descent = 3) : m_ascent(ascent), m_descent(descent) {}

    zuvo::String getName() const override { return zuvo::String("Fake"); }
    int getStyle() const override { return 0; }
    int getAntiAlias() const override { return -1; }
    int getHeight() const override { return m_ascent + m_descent; }
    int getAscent() const override { return m_ascent; }
    int getDescent() const override { return m_descent; }
    int getLeading() const override { return 0; }
    zuvo::PT<zuvo::gui::IFont> createDerivedFont(int, int, zuvo::TConstOptArg<zuvo::IValueList>) override {
        throw zuvo::CMethodNotImplementedError(zuvo::String("createDerivedFont"), nullptr, &typeid(*this));
    }

private:
    int m_ascent;
    int m_descent;
};

} // namespace gui_test

#endif
