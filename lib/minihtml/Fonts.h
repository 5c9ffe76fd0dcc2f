// Font descriptions and font records of the HTML renderer.
#ifndef MINIHTML_FONTS_H
#define MINIHTML_FONTS_H

#include "zuvo/core/Object.h"
#include "zuvo/core/String.h"

namespace zuvo {
namespace gui {
class IFont;
}
} // namespace zuvo

namespace minihtml {

// A face name, a pixel height and four style flags.
class ZUVO_API CFontInfo : public zuvo::CObject {
public:
    CFontInfo();
    CFontInfo(CFontInfo const& other);
    CFontInfo& operator=(CFontInfo const& other);
    ~CFontInfo() override;

    bool operator==(CFontInfo const& other) const;
    bool operator!=(CFontInfo const& other) const { return !(*this == other); }

    // 1 bold, 2 italic, 4 underline, 8 strike-out.
    int getStyle() const;
    // Takes name, height and flags from a toolkit font.
    void initFromFont(zuvo::gui::IFont* font);

    zuvo::String faceName;
    int height;
    bool bold;
    bool italic;
    bool underline;
    bool strikeOut;
};

// A toolkit font with its description and metrics; a link of the parser's
// font list.
class ZUVO_API CFont : public zuvo::CObject {
public:
    CFont();
    ~CFont() override;
    CFont(CFont const&) = delete;
    CFont& operator=(CFont const&) = delete;

    zuvo::P<CFontInfo> fontInfo;
    zuvo::P<zuvo::gui::IFont> toolkitFont;
    int ascent;
    // The toolkit font's descent plus 1.
    int descent;
    zuvo::P<CFont> next;
};

} // namespace minihtml

#endif
