// Fonts of the toolkit.
#ifndef ZUVO_GUI_FONT_H
#define ZUVO_GUI_FONT_H

#include "zuvo/core/Global.h"
#include "zuvo/core/String.h"

namespace zuvo {

class IValueList;

namespace gui {

// A font made by a back-end. Windows keep it and hand it to their core window
// without looking inside; null stands for the back-end's default font.
//
// Style bits: 1 bold, 2 italic, 4 underline, 8 strike-out. Anti-aliasing: 1 on,
// 0 off, -1 not specified. Metrics are pixels, fixed when the font is made.
class ZUVO_API IFont : public virtual IBase {
public:
    // The face name.
    virtual String getName() const = 0;
    virtual int getStyle() const = 0;
    virtual int getAntiAlias() const = 0;
    virtual int getHeight() const = 0;
    // Above and below the baseline.
    virtual int getAscent() const = 0;
    virtual int getDescent() const = 0;
    // Extra spacing between lines.
    virtual int getLeading() const = 0;
    // A new font made from this one; a back-end that cannot derive fonts throws
    // CMethodNotImplementedError.
    virtual PT<IFont> createDerivedFont(int height, int style, TConstOptArg<IValueList> options) = 0;
};

// Makes fonts by face name, pixel height and style bits, and tells which faces
// the system has.
class ZUVO_API IFontFactory : public virtual IBase {
public:
    // The anti-aliasing mode and the options may go unused by a back-end.
    virtual PT<IFont> createFont(String const& name, int height, int style, int antiAlias,
                                 TConstOptArg<IValueList> options) = 0;
    // Whether a face of exactly this name (letter case included) is installed.
    virtual bool isFontInstalled(String const& name) = 0;

    ZUVO_DECLARE_GLOBAL_INSTANCE(IFontFactory)
};

// The back-end's factory (the wxWidgets one).
ZUVO_API PT<IFontFactory> createGlobalFontFactory();

} // namespace gui
} // namespace zuvo

#endif
