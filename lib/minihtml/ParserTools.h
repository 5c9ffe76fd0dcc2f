// Small readers the parser's handlers share. Internal to the parser.
#ifndef MINIHTML_PARSERTOOLS_H
#define MINIHTML_PARSERTOOLS_H

#include <cstddef>

#include "zuvo/core/String.h"

class TiXmlElement;

namespace minihtml {
namespace parser_tools {

// Bytes as UTF-8; a byte that starts no valid sequence is a Latin-1
// character of its own. Null gives the null string.
zuvo::String decodeText(char const* bytes, size_t count);
zuvo::String decodeText(char const* text);

// Reads a decimal integer at the start of the text as "%d" does (white space,
// sign, digits), saturating at +-2^62; false when no digit comes.
bool readLeadingInt(char const* text, long long& value, char const** end = nullptr);
// The same as atoi: 0 when no digit comes.
long long readAtoi(char const* text);
// The integer attribute, read as readLeadingInt; false when absent or no number.
bool queryInt(TiXmlElement* element, char const* name, long long& value);

int clampInt(long long value, long long low, long long high);
// Element names compared ignoring ASCII case, whole texts.
bool isName(char const* name, char const* wanted);

} // namespace parser_tools
} // namespace minihtml

#endif
