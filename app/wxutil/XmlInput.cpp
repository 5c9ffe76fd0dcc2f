#include "wxutil/XmlInput.h"

#include <string>

#include <wx/mstream.h>

#include "wxutil/FileInput.h"

namespace wxutil {

XmlLoad LoadXml(wxXmlDocument& document, char const* data, size_t size, int flags, zuvo::SXmlLimits const& limits) {
    switch (zuvo::checkXmlText(data, size, zuvo::XmlReader::Expat, limits)) {
    case zuvo::XmlTextFault::TooLarge:
        return XmlLoad::TooLarge;
    case zuvo::XmlTextFault::TooDeep:
        return XmlLoad::TooDeep;
    case zuvo::XmlTextFault::InternalSubset:
        return XmlLoad::InternalSubset;
    case zuvo::XmlTextFault::None:
        break;
    }
    wxMemoryInputStream input(data, size);
    return document.Load(input, "UTF-8", flags) ? XmlLoad::Loaded : XmlLoad::NotWellFormed;
}

XmlLoad LoadXmlFile(wxXmlDocument& document, wxString const& path, int flags, zuvo::SXmlLimits const& limits) {
    std::string bytes;
    bool tooLarge = false;
    if (!ReadWholeFile(path, bytes, limits.maxBytes, tooLarge))
        return tooLarge ? XmlLoad::TooLarge : XmlLoad::Unreadable;
    return LoadXml(document, bytes.data(), bytes.size(), flags, limits);
}

wxString XmlLoadProblem(XmlLoad result, zuvo::SXmlLimits const& limits) {
    switch (result) {
    case XmlLoad::Loaded:
        return wxString();
    case XmlLoad::NotWellFormed:
        return "is no well-formed XML";
    case XmlLoad::TooLarge:
        if (limits.maxBytes % (1024 * 1024) == 0)
            return wxString::Format("is larger than %llu MiB",
                                    static_cast<unsigned long long>(limits.maxBytes / (1024 * 1024)));
        return wxString::Format("is larger than %llu bytes", static_cast<unsigned long long>(limits.maxBytes));
    case XmlLoad::TooDeep:
        return wxString::Format("is nested more than %d levels deep", limits.maxDepth);
    case XmlLoad::InternalSubset:
        return "has a document type with an internal subset";
    case XmlLoad::Unreadable:
        break;
    }
    return "cannot be read";
}

bool XmlRefused(XmlLoad result) {
    return result == XmlLoad::TooLarge || result == XmlLoad::TooDeep || result == XmlLoad::InternalSubset;
}

} // namespace wxutil
