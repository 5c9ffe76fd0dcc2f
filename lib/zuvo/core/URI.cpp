// The URI value: construction, parsing, composition, getters and text form.
#include "zuvo/core/URI.h"

#include <typeinfo>

#include "zuvo/core/CharEncoding.h"
#include "zuvo/core/Exception.h"
#include "zuvo/text/Values.h"

namespace zuvo {

namespace {

// The escape sets of composed parts: what stays besides the unreserved characters.
wchar_t const UserInfoChars[] = L";:,&=+$";
wchar_t const PathChars[] = L";:,/@&=+$";
wchar_t const QueryChars[] = L";:,/?@&=+$";

// The index of the first character of the set at or after start, or -1.
int findAnyOf(String const& text, wchar_t const* set, int start) {
    return text->findAnyOf(IString__TParams<wchar_t>(set), start, nullptr);
}

String append(String const& text, char const* piece) {
    return text->cloneAppend(piece);
}

[[noreturn]] void notImplemented(char const* method, IURI const& uri) {
    throw CMethodNotImplementedError(String(method), nullptr, &typeid(uri));
}

} // namespace

// ---------------------------------------------------------------- the interface's defaults

bool IURI::isRelative() const {
    notImplemented("isRelative", *this);
}

bool IURI::isHierarchical() const {
    notImplemented("isHierarchical", *this);
}

bool IURI::isFolder() const {
    notImplemented("isFolder", *this);
}

String IURI::getScheme() const {
    notImplemented("getScheme", *this);
}

String IURI::getSchemeSpecificPart() const {
    notImplemented("getSchemeSpecificPart", *this);
}

String IURI::getEscapedSchemeSpecificPart() const {
    notImplemented("getEscapedSchemeSpecificPart", *this);
}

bool IURI::hasAuthority() const {
    notImplemented("hasAuthority", *this);
}

String IURI::getAuthority() const {
    notImplemented("getAuthority", *this);
}

String IURI::getEscapedAuthority() const {
    notImplemented("getEscapedAuthority", *this);
}

bool IURI::hasUserInfo() const {
    notImplemented("hasUserInfo", *this);
}

String IURI::getUserInfo() const {
    notImplemented("getUserInfo", *this);
}

String IURI::getEscapedUserInfo() const {
    notImplemented("getEscapedUserInfo", *this);
}

bool IURI::hasPort() const {
    notImplemented("hasPort", *this);
}

String IURI::getPort() const {
    notImplemented("getPort", *this);
}

int IURI::getPortNumber() const {
    notImplemented("getPortNumber", *this);
}

String IURI::getEscapedPath() const {
    notImplemented("getEscapedPath", *this);
}

bool IURI::hasFilename() const {
    notImplemented("hasFilename", *this);
}

String IURI::getFilename() const {
    notImplemented("getFilename", *this);
}

String IURI::getEscapedFilename() const {
    notImplemented("getEscapedFilename", *this);
}

bool IURI::hasItemName() const {
    notImplemented("hasItemName", *this);
}

String IURI::getItemName() const {
    notImplemented("getItemName", *this);
}

String IURI::getEscapedItemName() const {
    notImplemented("getEscapedItemName", *this);
}

bool IURI::hasFileExtension() const {
    notImplemented("hasFileExtension", *this);
}

bool IURI::hasFileExtension(String const&) const {
    notImplemented("hasFileExtension", *this);
}

String IURI::getFileExtension() const {
    notImplemented("getFileExtension", *this);
}

String IURI::getEscapedFileExtension() const {
    notImplemented("getEscapedFileExtension", *this);
}

bool IURI::hasParentFolder() const {
    notImplemented("hasParentFolder", *this);
}

String IURI::getParentFolder() const {
    notImplemented("getParentFolder", *this);
}

String IURI::getEscapedParentFolder() const {
    notImplemented("getEscapedParentFolder", *this);
}

PT<IURI> IURI::getParentFolderURI() const {
    notImplemented("getParentFolderURI", *this);
}

bool IURI::hasQuery() const {
    notImplemented("hasQuery", *this);
}

String IURI::getQuery() const {
    notImplemented("getQuery", *this);
}

String IURI::getEscapedQuery() const {
    notImplemented("getEscapedQuery", *this);
}

String IURI::getQueryParam(String const&) const {
    notImplemented("getQueryParam", *this);
}

bool IURI::hasFragment() const {
    notImplemented("hasFragment", *this);
}

String IURI::getFragment() const {
    notImplemented("getFragment", *this);
}

String IURI::getEscapedFragment() const {
    notImplemented("getEscapedFragment", *this);
}

void IURI::makeAbsolute(IURI const&) {
    notImplemented("makeAbsolute", *this);
}

String IURI::toASCIIString() const {
    notImplemented("toASCIIString", *this);
}

// ---------------------------------------------------------------- CURI

String CURI::appendText(String const& text, String const& piece) {
    if (piece->isNull()) return text;
    int const id = text->getEncodingID();
    bool const holdsAll = id == CUTF8CharEncoding::ID || id == CUTF16CharEncoding::ID || id == CUTF32CharEncoding::ID;
    if (!holdsAll && piece->getEncodingID() != id) return toUTF8N(text)->cloneAppend(*piece);
    return text->cloneAppend(*piece);
}

// "//" authority, path, "?" query, "#" fragment, each when present.
String CURI::joinSchemeSpecificPart() const {
    String result;
    if (!escapedAuthority->isNull()) result = appendText(append(result, "//"), escapedAuthority);
    result = appendText(result, escapedPath);
    if (!escapedQuery->isNull()) result = appendText(append(result, "?"), escapedQuery);
    if (!escapedFragment->isNull()) result = appendText(append(result, "#"), escapedFragment);
    return result;
}

bool CURI::protectEscapedPath() {
    if (escapedPath->isNull() || !escapedAuthority->isNull()) return false;
    if (escapedPath->startsWith("//", 0)) {
        escapedPath = escapedPath->clonePrepend("/.");
        return true;
    }
    if (scheme->isNull()) {
        int slash = escapedPath->find(static_cast<unsigned int>('/'), 0);
        String first = escapedPath->slice(0, slash);
        if (first->find(static_cast<unsigned int>(':'), 0) >= 0) {
            String rest = slash >= 0 ? String(escapedPath->slice(slash, -1)) : String();
            escapedPath = appendText(first.cloneReplace(":", "%3a"), rest);
        }
    }
    return false;
}

// ---------------------------------------------------------------- construction and assignment

CURI::CURI() {}

CURI::CURI(String const& text) {
    parse(unescapeUnicodeCharsOnly(text));
}

CURI::CURI(String const& schemePart, String const& pathPart, String const& hostPart, String const& portPart,
           String const& userInfoPart, String const& queryPart, String const& fragmentPart) {
    scheme = schemePart;
    relative = schemePart->isNull();
    hierarchical = true;
    if (!userInfoPart->isNull()) escapedUserInfo = escape(userInfoPart, UserInfoChars);
    host = hostPart;
    port = portPart;
    portNumber = portPart->isNull() ? -1 : CInt::parseUnsigned(portPart, 10);
    if (!escapedUserInfo->isNull() || !host->isNull() || !port->isNull()) {
        String text;
        if (!escapedUserInfo->isNull()) text = append(appendText(text, escapedUserInfo), "@");
        text = appendText(text, host);
        if (!port->isNull()) text = appendText(append(text, ":"), port);
        escapedAuthority = text;
    }
    bool protectedPath = false;
    if (!pathPart->isNull()) {
        String text = pathPart;
        if (!host->isNull() && !text->startsWith("/", 0)) text = text->clonePrepend("/");
        escapedPath = escape(text, PathChars);
        normalizePath(escapedPath);
        protectedPath = protectEscapedPath();
        extractEscapedPathElements();
    }
    if (!queryPart->isNull()) escapedQuery = escape(queryPart, QueryChars);
    if (!fragmentPart->isNull()) escapedFragment = escape(fragmentPart, QueryChars);
    escapedSchemeSpecificPart = joinSchemeSpecificPart();
    unescape();
    // As parsing the text form gives it: without the "/." in front.
    if (protectedPath) normalizePath(path);
}

CURI::CURI(CURI const& other) : IBase(), IURI(), CObject() {
    assign(other);
}

CURI::CURI(IURI const& other) {
    assign(other);
}

CURI::~CURI() {}

CURI& CURI::operator=(CURI const& other) {
    assign(other);
    return *this;
}

CURI& CURI::operator=(IURI const& other) {
    assign(other);
    return *this;
}

void CURI::assign(IURI const& other) {
    scheme = other.getScheme();
    escapedSchemeSpecificPart = other.getEscapedSchemeSpecificPart();
    schemeSpecificPart = other.getSchemeSpecificPart();
    escapedAuthority = other.getEscapedAuthority();
    authority = other.getAuthority();
    escapedUserInfo = other.getEscapedUserInfo();
    userInfo = other.getUserInfo();
    host = other.getHost();
    port = other.getPort();
    portNumber = other.getPortNumber();
    escapedPath = other.getEscapedPath();
    path = other.getPath();
    escapedFilename = other.getEscapedFilename();
    filename = other.getFilename();
    escapedItemName = other.getEscapedItemName();
    itemName = other.getItemName();
    escapedFileExtension = other.getEscapedFileExtension();
    fileExtension = other.getFileExtension();
    escapedParentFolder = other.getEscapedParentFolder();
    parentFolder = other.getParentFolder();
    escapedQuery = other.getEscapedQuery();
    query = other.getQuery();
    escapedFragment = other.getEscapedFragment();
    fragment = other.getFragment();
    relative = other.isRelative();
    hierarchical = other.isHierarchical();
}

PT<IURI> CURI::clone() const {
    return newObj<CURI>(*this);
}

// ---------------------------------------------------------------- parsing

void CURI::parse(String const& text) {
    int delimiter = findAnyOf(text, L":/?#", 0);
    if (delimiter >= 0 && text->getCharAt(delimiter) == ':') {
        scheme = text->slice(0, delimiter);
        escapedSchemeSpecificPart = text->slice(delimiter + 1, -1);
        relative = false;
    } else {
        escapedSchemeSpecificPart = text;
        relative = true;
    }
    parseSchemeSpecificPart(escapedSchemeSpecificPart);
    unescape();
    if (!path->isNull()) {
        // The unescaped path is normalised; the escaped one stays as written.
        normalizePath(path);
        extractEscapedPathElements();
        unescapePathElements();
    }
}

void CURI::parseSchemeSpecificPart(String const& part) {
    bool slashFirst = part->startsWith("/", 0);
    if (!slashFirst && !relative) {
        hierarchical = false;
        escapedPath = part;
        return;
    }
    hierarchical = true;
    int pos = 0;   // -1: no position left
    if (part->startsWith("//", 0)) {
        pos = findAnyOf(part, L"/?#", 2);
        escapedAuthority = part->slice(2, pos);
        parseAuthority(escapedAuthority);
    }
    unsigned int c = pos >= 0 ? part->getCharAtLax(pos) : 0;
    if (c == '/' || (relative && !slashFirst)) {
        int end = findAnyOf(part, L"?#", pos);
        String text = part->slice(pos, end);
        if (!text->isEmpty()) escapedPath = text;
        pos = end;
        c = pos >= 0 ? part->getCharAtLax(pos) : 0;
    }
    if (c == '?') {
        int end = part->find(static_cast<unsigned int>('#'), pos + 1);
        escapedQuery = part->slice(pos + 1, end);
        pos = end;
        c = pos >= 0 ? part->getCharAtLax(pos) : 0;
    }
    if (c == '#') escapedFragment = part->slice(pos + 1, -1);
}

void CURI::parseAuthority(String const& text) {
    escapedUserInfo = String(nil);
    host = String(nil);
    port = String(nil);
    portNumber = -1;
    // Without an authority there is no host either.
    if (text->isNull()) return;
    int hostStart = 0;
    int at = text->find(static_cast<unsigned int>('@'), 0);
    if (at >= 0) {
        escapedUserInfo = text->slice(0, at);
        hostStart = at + 1;
    }
    // A "]" closes a bracketed IPv6 literal, whose colons belong to the host.
    int last = text->reverseFindAnyOf(IString__TParams<wchar_t>(L":]"), -1, nullptr);
    if (last >= hostStart && text->getCharAt(last) == ':') {
        host = text->slice(hostStart, last);
        port = text->slice(last + 1, -1);
        portNumber = CInt::parseUnsigned(port, 10);
    } else {
        host = text->slice(hostStart, -1);
    }
}

// ---------------------------------------------------------------- tests and getters

bool CURI::isEmpty() const {
    return scheme->isNull() && userInfo->isNull() && host->isNull() && port->isNull() && query->isNull() &&
           fragment->isNull() && path->isEmpty();
}

bool CURI::isRelative() const {
    return relative;
}

bool CURI::isHierarchical() const {
    return hierarchical;
}

bool CURI::isFolder() const {
    return !path->isNull() && path->endsWith("/");
}

bool CURI::hasScheme(String const& name) const {
    return !scheme->isNull() && scheme->equalsNoCase(*name, 0, -1);
}

bool CURI::hasScheme() const {
    return !scheme->isNull();
}

String CURI::getScheme() const {
    return scheme;
}

String CURI::getSchemeSpecificPart() const {
    return schemeSpecificPart;
}

String CURI::getEscapedSchemeSpecificPart() const {
    return escapedSchemeSpecificPart;
}

bool CURI::hasAuthority() const {
    return !authority->isNull();
}

String CURI::getAuthority() const {
    return authority;
}

String CURI::getEscapedAuthority() const {
    return escapedAuthority;
}

bool CURI::hasUserInfo() const {
    return !userInfo->isNull();
}

String CURI::getUserInfo() const {
    return userInfo;
}

String CURI::getEscapedUserInfo() const {
    return escapedUserInfo;
}

bool CURI::hasHost() const {
    return !host->isNull();
}

String CURI::getHost() const {
    return host;
}

bool CURI::hasPort() const {
    return !port->isNull();
}

String CURI::getPort() const {
    return port;
}

int CURI::getPortNumber() const {
    return portNumber;
}

bool CURI::hasPath() const {
    return !path->isNull();
}

String CURI::getPath() const {
    return path;
}

String CURI::getEscapedPath() const {
    return escapedPath;
}

bool CURI::hasFilename() const {
    return !filename->isNull();
}

String CURI::getFilename() const {
    return filename;
}

String CURI::getEscapedFilename() const {
    return escapedFilename;
}

bool CURI::hasItemName() const {
    return !itemName->isNull();
}

String CURI::getItemName() const {
    return itemName;
}

String CURI::getEscapedItemName() const {
    return escapedItemName;
}

bool CURI::hasFileExtension() const {
    return !fileExtension->isNull();
}

bool CURI::hasFileExtension(String const& extension) const {
    if (fileExtension->isNull()) return extension->getLength() == 0;
    return fileExtension->equalsNoCase(*extension, 0, -1);
}

String CURI::getFileExtension() const {
    return fileExtension;
}

String CURI::getEscapedFileExtension() const {
    return escapedFileExtension;
}

bool CURI::hasParentFolder() const {
    return !parentFolder->isNull();
}

String CURI::getParentFolder() const {
    return parentFolder;
}

String CURI::getEscapedParentFolder() const {
    return escapedParentFolder;
}

PT<IURI> CURI::getParentFolderURI() const {
    if (parentFolder->isNull()) return PT<IURI>();
    return newObj<CURI>(scheme, parentFolder, host, port, userInfo, String(nil), String(nil));
}

bool CURI::hasQuery() const {
    return !query->isNull();
}

String CURI::getQuery() const {
    return query;
}

String CURI::getEscapedQuery() const {
    return escapedQuery;
}

// The value is looked up in the escaped query, so escaped "&" and "=" in values
// stay part of the value, and it is unescaped once.
String CURI::getQueryParam(String const& name) const {
    return getQueryParam(escapedQuery, name);
}

String CURI::getQueryParam(String const& text, String const& name) {
    int nameLength = name->getLength();
    int pos = 0;
    for (;;) {
        if (text->startsWithNoCase(*name, pos) && text->getCharAtLax(pos + nameLength) == '=') {
            int start = pos + nameLength + 1;
            return unescape(String(text->slice(start, text->find(static_cast<unsigned int>('&'), start))), 0);
        }
        int separator = text->find(static_cast<unsigned int>('&'), pos);
        if (separator < 0) return String(nil);
        pos = separator + 1;
    }
}

bool CURI::hasFragment() const {
    return !fragment->isNull();
}

String CURI::getFragment() const {
    return fragment;
}

String CURI::getEscapedFragment() const {
    return escapedFragment;
}

// ---------------------------------------------------------------- text form

// The escaped parts as stored: a parsed URI gives back its text, path as written.
String CURI::toStringImpl() const {
    String rest = joinSchemeSpecificPart();
    if (scheme->isNull()) return rest;
    return appendText(append(scheme, ":"), rest);
}

String CURI::toASCIIString() const {
    return escapeUnicodeCharsOnly(toString());
}

} // namespace zuvo
