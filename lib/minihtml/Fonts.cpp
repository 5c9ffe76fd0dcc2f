/*
 * Copies, compares and converts font descriptions, and lets a font record drop what it holds.
 * getStyle and initFromFont use the same four style bits in opposite directions, so a change to
 * one needs the same change in the other.
 */
#include "minihtml/Fonts.h"

#include "zuvo/gui/drawing/Font.h"

namespace minihtml {

CFontInfo::CFontInfo() : faceName(""), height(0), bold(false), italic(false), underline(false), strikeOut(false) {}

// The object base is built fresh instead of copied; the descriptive fields alone pass over.
CFontInfo::CFontInfo(CFontInfo const& other)
    : zuvo::CObject(), faceName(other.faceName), height(other.height), bold(other.bold),
      italic(other.italic), underline(other.underline), strikeOut(other.strikeOut) {}

CFontInfo& CFontInfo::operator=(CFontInfo const& other) {
    faceName = other.faceName;
    height = other.height;
    bold = other.bold;
    italic = other.italic;
    underline = other.underline;
    strikeOut = other.strikeOut;
    return *this;
}

CFontInfo::~CFontInfo() {}

bool CFontInfo::operator==(CFontInfo const& other) const {
    return faceName == other.faceName && height == other.height && bold == other.bold &&
           italic == other.italic && underline == other.underline && strikeOut == other.strikeOut;
}

// Bold with underline gives 1 | 4 = 5, and initFromFont reads 5 back as those two flags.
int CFontInfo::getStyle() const {
    return (bold ? 1 : 0) | (italic ? 2 : 0) | (underline ? 4 : 0) | (strikeOut ? 8 : 0);
}

// The font is read without a null test, so the caller must pass one.
void CFontInfo::initFromFont(zuvo::gui::IFont* font) {
    faceName = font->getName();
    height = font->getHeight();
    int const style = font->getStyle();
    bold = (style & 1) != 0;
    italic = (style & 2) != 0;
    underline = (style & 4) != 0;
    strikeOut = (style & 8) != 0;
}

CFont::CFont() : fontInfo(zuvo::newObj<CFontInfo>()), ascent(0), descent(0) {}

CFont::~CFont() {
    next = nullptr;
    toolkitFont = nullptr;
    fontInfo = nullptr;
}

} // namespace minihtml
