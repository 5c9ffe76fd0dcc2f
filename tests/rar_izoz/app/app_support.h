// Helpers of the application object tests: a font factory that records what
// it is asked and hands out stand-in fonts, and windows without a display.
#ifndef RAR_IZOZ_TESTS_APP_SUPPORT_H
#define RAR_IZOZ_TESTS_APP_SUPPORT_H

#include <string>
#include <vector>

#include "rar_izoz/support.h"
#include "zuvo/gui/drawing/Font.h"

namespace apptest {

using izoztest::str;
using izoztest::utf8;

class CStandInFont : public zuvo::CObject, public virtual zuvo::gui::IFont {
public:
    CStandInFont(zuvo::String const& name, int height, int style, int antiAlias)
        : m_name(name), m_height(height), m_style(style), m_antiAlias(antiAlias) {}
    zuvo::String getName() const override { return m_name; }
    int getStyle() const override { return m_style; }
    int getAntiAlias() const override { return m_antiAlias; }
    int getHeight() const override { return m_height; }
    int getAscent() const override { return m_height; }
    int getDescent() const override { return 0; }
    int getLeading() const override { return 0; }
    zuvo::PT<zuvo::gui::IFont> createDerivedFont(int height, int style, zuvo::TConstOptArg<zuvo::IValueList>) override {
        return zuvo::newObj<CStandInFont>(m_name, height, style, m_antiAlias);
    }

private:
    zuvo::String m_name;
    int m_height;
    int m_style;
    int m_antiAlias;
};

struct SFontCall {
    std::string name;
    int height;
    int style;
    int antiAlias;
};

class CRecordingFontFactory : public zuvo::CObject, public virtual zuvo::gui::IFontFactory {
public:
    zuvo::PT<zuvo::gui::IFont> createFont(zuvo::String const& name, int height, int style, int antiAlias,
                                          zuvo::TConstOptArg<zuvo::IValueList>) override {
        calls.push_back({utf8(name), height, style, antiAlias});
        return zuvo::newObj<CStandInFont>(name, height, style, antiAlias);
    }
    bool isFontInstalled(zuvo::String const&) override { return true; }

    std::vector<SFontCall> calls;
};

inline CRecordingFontFactory& recordingFonts() {
    return dynamic_cast<CRecordingFontFactory&>(*zuvo::gui::IFontFactory::getGlobalInstance());
}

} // namespace apptest

#endif
