#include "wxutil/XmlInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include <wx/mstream.h>

namespace wxutil {

namespace {

// The whole file, or false when it cannot be read or is larger than the limit.
bool ReadFile(wxString const& path, std::string& bytes, size_t limit, bool& tooLarge) {
    tooLarge = false;
    wxCharBuffer const name = path.fn_str();
    if (name.data() == nullptr) return false;
    int const fd = ::open(name.data(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = true;
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<unsigned long long>(info.st_size) > limit) {
        tooLarge = true;
        ok = false;
    }
    char buffer[65536];
    while (ok) {
        ssize_t const count = ::read(fd, buffer, sizeof(buffer));
        if (count < 0) {
            if (errno == EINTR) continue;
            ok = false;
        } else if (count == 0) {
            break;
        } else if (bytes.size() + static_cast<size_t>(count) > limit) {
            tooLarge = true;
            ok = false;
        } else {
            bytes.append(buffer, static_cast<size_t>(count));
        }
    }
    ::close(fd);
    return ok;
}

} // namespace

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
    if (!ReadFile(path, bytes, limits.maxBytes, tooLarge)) return tooLarge ? XmlLoad::TooLarge : XmlLoad::Unreadable;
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
