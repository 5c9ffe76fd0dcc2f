// The markup steps that come before the XML reader. Internal to the parser.
#ifndef MINIHTML_PARSERPREPROCESS_H
#define MINIHTML_PARSERPREPROCESS_H

#include <string>

namespace minihtml {
namespace preprocess {

// The text with HTML's character references written as XML reads them: the
// HTML 4 names and hexadecimal references as decimal references (a reference
// to no character as U+FFFD), XML's own five names as written, and an
// ampersand that begins no reference as "&amp;". Comments, CDATA sections,
// processing instructions and declarations stay as they are.
std::string xmlReferences(char const* text);

// The text with every run of white space between two pieces of markup inside
// an html element written as a CDATA section, which the XML reader keeps (it
// drops a text of white space only). With xhtml, also: every unquoted
// attribute value (up to a blank, ">" or "/>") in double quotes, and HTML's empty elements (br, hr, img,
// area and the others) closed with "/" where written without "/" and without
// an end tag of their own (an img that holds its animation keeps its end
// tag); an end tag of such an element that closes nothing is dropped.
std::string xmlStructure(std::string const& text, bool xhtml);

} // namespace preprocess
} // namespace minihtml

#endif
