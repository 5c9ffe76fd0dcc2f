// What the two readers of a skin package's "skin.xml" share: their error
// reports, their attribute readers and the reading of the file.
#ifndef ZUVO_GUI_SKIN_SKINPACKAGEBASE_H
#define ZUVO_GUI_SKIN_SKINPACKAGEBASE_H

#include <cstddef>

#include "zuvo/core/String.h"
#include "zuvo/gui/drawing/Color.h"

class TiXmlElement;

namespace zuvo {

class IURI;

namespace gui {
namespace skin {

// Every failure is a CParseError with a localised text naming the parse file
// and the line of the element concerned (TinyXML's row, counted from 1).
// Names given as char const* are UTF-8.
class ZUVO_API CSkinPackageBase : public CObject {
public:
    // The largest description file read.
    static const size_t MaxDescriptionBytes = 16u * 1024u * 1024u;

    CSkinPackageBase();
    ~CSkinPackageBase() override;

    [[noreturn]] void throwUnexpectedElementError(TiXmlElement* element) const;
    // Prints the line as given.
    [[noreturn]] void throwSyntaxError(int line) const;
    [[noreturn]] void throwObjectAlreadyDefinedError(TiXmlElement* element, String const& id) const;
    [[noreturn]] void throwMissingElementError(TiXmlElement* parent, char const* name) const;
    [[noreturn]] void throwMissingAttributeError(TiXmlElement* element, char const* name) const;
    [[noreturn]] void throwInvalidAttributeError(TiXmlElement* element, char const* name) const;

    // Each reader raises the missing-attribute error for an absent attribute
    // and the invalid-attribute error for a malformed one.
    // "#" and six hexadecimal digits.
    CColor parseColorAttribute(TiXmlElement* element, char const* name) const;
    // "true" or "false" in any case, nothing around it.
    bool parseBoolAttribute(TiXmlElement* element, char const* name) const;
    // One number spanning the whole value.
    double parseDoubleAttribute(TiXmlElement* element, char const* name) const;
    // A decimal integer after optional white space and sign; what follows the
    // digits is ignored; a value beyond int is invalid.
    int parseIntAttribute(TiXmlElement* element, char const* name) const;

    String const& getParseFile() const { return m_sParseFile; }

    // The whole file at the URI through the stream manager, each byte taken as
    // one Latin-1 character. A length that is unknown or above
    // MaxDescriptionBytes is refused with CFileCorruptedError before anything
    // is allocated or read; the stream manager's and the stream's errors pass
    // unchanged.
    static String readDescriptionFile(IURI const& uri);

protected:
    String m_sParseFile;
};

} // namespace skin
} // namespace gui
} // namespace zuvo

#endif
