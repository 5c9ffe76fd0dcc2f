// Text helpers shared by the GUI builder's sources (not exported).
#ifndef ZUVO_GUI_GUIBUILDERTEXT_H
#define ZUVO_GUI_GUIBUILDERTEXT_H

#include <string>

#include "zuvo/core/String.h"

class TiXmlDocument;
class TiXmlElement;

namespace zuvo {
namespace gui {
namespace builder_text {

// The localised text of the key, the default text when there is none.
String local(char const* key, char const* defaultText);
// A string from UTF-8 bytes; null for a null pointer.
String fromUTF8(char const* text);
// The UTF-8 bytes of a string; empty for the null string.
std::string utf8(String const& text);
// The decimal row, "?" for 0.
String lineText(int row);
// The document's name as text; empty for none.
String documentName(TiXmlDocument const* document);
String elementLine(TiXmlElement const* element);

} // namespace builder_text
} // namespace gui
} // namespace zuvo

#endif
