#include "zuvo/gui/drawing/Color.h"

#include "zuvo/core/Errors.h"
#include "zuvo/values/StringLocalizer.h"
#include "zuvo/text/Values.h"

namespace zuvo {
namespace gui {

// Constant-initialised: ready before any code of the program runs.
const CColor CColor::White(255, 255, 255);
const CColor CColor::Black(0, 0, 0);
const CColor CColor::Red(255, 0, 0);
const CColor CColor::Green(0, 255, 0);
const CColor CColor::Blue(0, 0, 255);
const CColor CColor::Yellow(255, 255, 0);
const CColor CColor::Magenta(255, 0, 255);
const CColor CColor::Cyan(0, 255, 255);
const CColor CColor::LightGray(192, 192, 192);
const CColor CColor::DarkGray(128, 128, 128);

namespace {

[[noreturn]] void throwColorError() {
    throw CParseError(IStringLocalizer::getGlobalInstance()->getLocalString(String("zuvo.CColor.parseError"),
                                                                            String("Error parsing color value.")));
}

} // namespace

CColor CColor::parseHTMLString(String const& text) {
    if (text->getLength() != 7) throwColorError();
    if (text->getCharAt(0) != '#') throwColorError();
    int digits = 0;
    uint32_t n = static_cast<uint32_t>(CInt::parsePrefixUnsigned(String(text->slice(1, 7)), &digits, 16));
    if (digits < 6) throwColorError();
    // 0xRRGGBB to red in the lowest byte.
    return CColor(((n & 0xFF) << 16) | (n & 0xFF00) | ((n >> 16) & 0xFF));
}

CColor CColor::parsePrefixHTMLString(String const& text, int* consumed) {
    if (text->getLength() < 7) throwColorError();
    CColor color = parseHTMLString(String(text->slice(0, 7)));
    if (consumed) *consumed = 7;
    return color;
}

} // namespace gui
} // namespace zuvo
