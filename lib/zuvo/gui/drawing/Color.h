// The colour value of the GUI toolkit.
#ifndef ZUVO_GUI_COLOR_H
#define ZUVO_GUI_COLOR_H

#include <cstdint>

#include "zuvo/core/String.h"

namespace zuvo {
namespace gui {

// Red, green and blue in one value: red + green * 256 + blue * 65536. No
// opacity: drawing with opacity takes it beside the colour.
class ZUVO_API CColor {
public:
    constexpr CColor() : m_value(0) {}
    constexpr explicit CColor(uint32_t value) : m_value(value) {}
    constexpr CColor(int red, int green, int blue)
        : m_value(static_cast<uint32_t>(red & 0xFF) | (static_cast<uint32_t>(green & 0xFF) << 8) |
                  (static_cast<uint32_t>(blue & 0xFF) << 16)) {}

    constexpr uint32_t getValue() const { return m_value; }
    constexpr int getRed() const { return static_cast<int>(m_value & 0xFF); }
    constexpr int getGreen() const { return static_cast<int>((m_value >> 8) & 0xFF); }
    constexpr int getBlue() const { return static_cast<int>((m_value >> 16) & 0xFF); }

    constexpr bool operator==(CColor const& other) const { return m_value == other.m_value; }
    constexpr bool operator!=(CColor const& other) const { return m_value != other.m_value; }

    // Exactly "#" and six hexadecimal digits (either case), red, green, blue.
    // Anything else throws CParseError "Error parsing color value.", except a
    // text whose first digit is none, which gets the integer parser's error.
    static CColor parseHTMLString(String const& text);
    // The colour in the first seven characters of a text that may go on;
    // consumed (may be null) receives 7 on success only.
    static CColor parsePrefixHTMLString(String const& text, int* consumed);

    static const CColor White;
    static const CColor Black;
    static const CColor Red;
    static const CColor Green;
    static const CColor Blue;
    static const CColor Yellow;
    static const CColor Magenta;
    static const CColor Cyan;
    static const CColor LightGray;
    static const CColor DarkGray;

private:
    uint32_t m_value;
};

} // namespace gui
} // namespace zuvo

#endif
