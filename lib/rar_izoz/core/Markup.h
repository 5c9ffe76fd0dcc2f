// Window texts with a small mark-up: "br" for a line break, "b"/"strong",
// "i", "u" and "s"/"strike" for bold, italic, underlined and struck-out
// stretches, drawn with fonts derived from the font of the window's skin.
#ifndef RAR_IZOZ_MARKUP_H
#define RAR_IZOZ_MARKUP_H

#include <utility>
#include <vector>

#include "zuvo/core/String.h"

class TiXmlElement;

namespace zuvo {
namespace gui {
class CColor;
class IWindow;
} // namespace gui
} // namespace zuvo

namespace rar_izoz {

class CConfigManager;

// Sets the text's plain form on the window and a font for each marked
// stretch. A text that is not well-formed mark-up is set as it is, without
// styles; so is every text when the window has no font to derive from. The
// configuration is not read. A null window is left alone.
ZUVO_API void windowSetTextIfNotNULL(zuvo::gui::IWindow* window, zuvo::String const& text, CConfigManager* config);

// Walks the element's children: appends their text and line breaks to
// `plainText`, advances `position` (in characters) and adds a (start, length)
// run with its style code for each text node whose code is above 0.
ZUVO_API void parseXml(TiXmlElement* element, std::vector<std::pair<int, int>>& runs, std::vector<int>& styles,
                       int& position, int style, zuvo::String& plainText);

ZUVO_API void windowSetEnabledIfNotNULL(zuvo::gui::IWindow* window, bool enabled);
ZUVO_API void windowSetTextColorIfNotNULL(zuvo::gui::IWindow* window, zuvo::gui::CColor const& color);

} // namespace rar_izoz

#endif
