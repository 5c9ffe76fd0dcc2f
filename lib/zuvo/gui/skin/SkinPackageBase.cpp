#include "zuvo/gui/skin/SkinPackageBase.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include <tinyxml.h>

#include "zuvo/core/Errors.h"
#include "zuvo/io/Stream.h"
#include "zuvo/io/StreamManager.h"
#include "zuvo/values/StringLocalizer.h"
#include "zuvo/core/URI.h"
#include "zuvo/text/Values.h"

namespace zuvo {
namespace gui {
namespace skin {

namespace {

String fromUTF8(char const* text) {
    return toUTF8StringObject(reinterpret_cast<unsigned char const*>(text), -1);
}

String lineOf(TiXmlElement* element) { return CInt::toString(element->Row()); }

String nameOf(TiXmlElement* element) { return fromUTF8(element->Value()); }

// The localised text of the key with the placeholders filled one after the
// other, each in the text the one before produced.
[[noreturn]] void throwParseError(char const* key, char const* defaultText,
                                  std::initializer_list<std::pair<char const*, String> > values) {
    P<IStringLocalizer> localizer = IStringLocalizer::getGlobalInstance();
    String text = localizer->getLocalString(String(key), String(defaultText));
    for (auto const& value : values) text = text.cloneReplace(String(value.first), value.second);
    throw CParseError(text);
}

} // namespace

CSkinPackageBase::CSkinPackageBase() {}

CSkinPackageBase::~CSkinPackageBase() {}

void CSkinPackageBase::throwUnexpectedElementError(TiXmlElement* element) const {
    throwParseError("zuvo.gui.skin.CSkinPackageBase.xmlUnexpectedElement",
                    "Unexpected XML element in %FILE%, line %LINE%: %NAME%",
                    {{"%FILE%", m_sParseFile}, {"%LINE%", lineOf(element)}, {"%NAME%", nameOf(element)}});
}

void CSkinPackageBase::throwSyntaxError(int line) const {
    throwParseError("zuvo.gui.skin.CSkinPackageBase.xmlSyntaxError", "XML syntax error in %FILE%, line %LINE%",
                    {{"%FILE%", m_sParseFile}, {"%LINE%", CInt::toString(line)}});
}

void CSkinPackageBase::throwObjectAlreadyDefinedError(TiXmlElement* element, String const& id) const {
    throwParseError("zuvo.gui.skin.CSkinPackageBase.xmlObjectDefinedTwice",
                    "XML error in %FILE%, line %LINE%: an object of type '%TYPE%' with the id '%ID%' has "
                    "already been defined.",
                    {{"%FILE%", m_sParseFile}, {"%LINE%", lineOf(element)}, {"%TYPE%", nameOf(element)},
                     {"%ID%", id}});
}

void CSkinPackageBase::throwMissingElementError(TiXmlElement* parent, char const* name) const {
    throwParseError("zuvo.gui.skin.CSkinPackageBase.xmlMissingElement",
                    "XML error in %FILE%, line %LINE%: element %NAME% not defined",
                    {{"%FILE%", m_sParseFile}, {"%LINE%", lineOf(parent)}, {"%NAME%", fromUTF8(name)}});
}

void CSkinPackageBase::throwMissingAttributeError(TiXmlElement* element, char const* name) const {
    throwParseError("zuvo.gui.skin.CSkinPackageBase.xmlMissingAttribute",
                    "Missing XML attribute in %FILE%, line %LINE%, element %ELEMENT%: %NAME%",
                    {{"%FILE%", m_sParseFile}, {"%LINE%", lineOf(element)}, {"%ELEMENT%", nameOf(element)},
                     {"%NAME%", fromUTF8(name)}});
}

void CSkinPackageBase::throwInvalidAttributeError(TiXmlElement* element, char const* name) const {
    throwParseError("zuvo.gui.skin.CSkinPackageBase.xmlInvalidAttribute",
                    "Invalid XML attribute in %FILE%, line %LINE%, element %ELEMENT%: %NAME%",
                    {{"%FILE%", m_sParseFile}, {"%LINE%", lineOf(element)}, {"%ELEMENT%", nameOf(element)},
                     {"%NAME%", fromUTF8(name)}});
}

CColor CSkinPackageBase::parseColorAttribute(TiXmlElement* element, char const* name) const {
    char const* value = element->Attribute(name);
    if (!value) throwMissingAttributeError(element, name);
    try {
        return CColor::parseHTMLString(fromUTF8(value));
    } catch (CException const&) {
    }
    throwInvalidAttributeError(element, name);
}

bool CSkinPackageBase::parseBoolAttribute(TiXmlElement* element, char const* name) const {
    char const* value = element->Attribute(name);
    if (!value) throwMissingAttributeError(element, name);
    try {
        return CBool::parse(fromUTF8(value));
    } catch (CException const&) {
    }
    throwInvalidAttributeError(element, name);
}

double CSkinPackageBase::parseDoubleAttribute(TiXmlElement* element, char const* name) const {
    char const* value = element->Attribute(name);
    if (!value) throwMissingAttributeError(element, name);
    try {
        return CDouble::parse(toStringObject(value, -1));
    } catch (...) {
    }
    throwInvalidAttributeError(element, name);
}

int CSkinPackageBase::parseIntAttribute(TiXmlElement* element, char const* name) const {
    char const* value = element->Attribute(name);
    if (!value) throwMissingAttributeError(element, name);
    // What "%d" accepts, read with a range check.
    char* end = nullptr;
    errno = 0;
    long const number = std::strtol(value, &end, 10);
    if (end == value || errno == ERANGE || number < INT_MIN || number > INT_MAX) {
        throwInvalidAttributeError(element, name);
    }
    return static_cast<int>(number);
}

String CSkinPackageBase::readDescriptionFile(IURI const& uri) {
    P<IStreamManager> manager = IStreamManager::getGlobalInstance();
    P<IInStream> stream = manager->createInStream(uri, IStreamFactory::InShareRead);
    long long const length = stream->getLength();
    if (length < 0 || static_cast<unsigned long long>(length) > MaxDescriptionBytes) {
        stream->close();
        throw CFileCorruptedError(&uri);
    }
    size_t const count = static_cast<size_t>(length);
    std::vector<char> buffer(count + 1, '\0');
    if (count > 0) stream->read(buffer.data(), static_cast<int>(count));
    stream->close();
    return toLatin1StringObject(buffer.data(), static_cast<int>(count));
}

} // namespace skin
} // namespace gui
} // namespace zuvo
